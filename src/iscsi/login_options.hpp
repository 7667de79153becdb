// The login options that a user chooses: one value, for the tree, the saved files and the firmware alike.
//
// A login-option group is one with the four options and an Authentication subgroup: the initiator's, a target's, a
// session's or a send-target portal's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "firmware/wire/login_options.hpp"
#include "tree/node.hpp"

namespace voka {

inline constexpr char kNone[] = "None";  ///< no digest, or no authentication
inline constexpr char kCrc32c[] = "CRC32C";
inline constexpr char kOneWayChap[] = "One-Way CHAP";
inline constexpr char kMutualChap[] = "Mutual CHAP";

/// The texts of the properties. Secrets are in clear, as entered: never log them.
struct LoginOptions {
    std::string initial_r2t = "Yes";
    std::string immediate_data = "Yes";
    std::string header_digest = kNone;
    std::string data_digest = kNone;

    std::string method = kNone;
    std::string initiator_chap_name = "";  ///< with its secret, what the target must present in mutual CHAP
    std::string initiator_secret = "";
    std::string target_chap_name = "";  ///< with its secret, what the initiator presents
    std::string target_secret = "";

    bool is_mutual_chap() const;
    bool uses_chap() const;
    /// Takes the method, names and secrets of `other`.
    void set_chap(const LoginOptions& other);
};

struct LoginOptionField {
    std::string_view path;  ///< of the property, below a login-option group
    std::string LoginOptions::*member;
};

/// In the order of the saved lines.
inline constexpr LoginOptionField kLoginOptionFields[] = {
    {"InitialR2T", &LoginOptions::initial_r2t},
    {"ImmediateData", &LoginOptions::immediate_data},
    {"HeaderDigest", &LoginOptions::header_digest},
    {"DataDigest", &LoginOptions::data_digest},
    {"Authentication/AuthenticationMethod", &LoginOptions::method},
    {"Authentication/InitiatorCHAPName", &LoginOptions::initiator_chap_name},
    {"Authentication/InitiatorSecret", &LoginOptions::initiator_secret},
    {"Authentication/TargetCHAPName", &LoginOptions::target_chap_name},
    {"Authentication/TargetSecret", &LoginOptions::target_secret},
};

// ---- The tree ----

LoginOptions cached_login_options(Node& group);
void cache_login_options(Node& group, const LoginOptions& options);

/// The group's options, brought up to date from its saved line. Nothing when that cannot be read, or `group` is no
/// login-option group.
std::optional<LoginOptions> read_login_options(Node& group);

/// The same, and the options as last seen when they cannot be read.
inline LoginOptions current_login_options(Node& group) {
    return read_login_options(group).value_or(cached_login_options(group));
}

inline void copy_login_options(Node& destination, Node& source) {
    cache_login_options(destination, current_login_options(source));
}

// ---- The firmware ----

MGMT_LOGIN_OPTIONS get_default_login_options();

/// Fills in the CHAP names and secrets, and the method unless there is none. A secret is cut to the 16 bytes that fit.
void update_chap_details(MGMT_LOGIN_OPTIONS& record, const LoginOptions& options);
/// Sets or clears InitialR2T and ImmediateData.
void update_session_flags(MGMT_LOGIN_OPTIONS& record, const LoginOptions& options);
u8 digest_code(std::string_view text);

/// The default record with all of `options`. To leave a digest or CHAP out of a login, change a copy of the options.
MGMT_LOGIN_OPTIONS login_record(const LoginOptions& options);
/// login_record() of read_login_options().
std::optional<MGMT_LOGIN_OPTIONS> get_login_options(Node& group);

/// `options` with the digests and CHAP values of a connection. A method without a name is left as it was, and a
/// secret that is no plain text takes the "0x" form.
LoginOptions with_negotiated(LoginOptions options, const MGMT_CONN_LOGIN_OPTIONS& connection);

/// What follows the "0x" of a hexadecimal secret; nothing for a plain one.
std::optional<std::string_view> hex_digits_of(std::string_view secret);

}  // namespace voka
