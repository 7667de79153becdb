#include "iscsi/login_options.hpp"

#include <algorithm>

#include "base/number.hpp"
#include "base/text.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka {
namespace {

constexpr std::string_view kHexPrefix = "0x";

std::string convert_hex_to_bin(std::string_view digits) {
    std::string bytes;
    for (; digits.size() >= 2; digits.remove_prefix(2)) {
        bytes += static_cast<char>(leading_number(digits.substr(0, 2), Base::hex));
    }
    return bytes;
}

void set_name(std::span<char> field, le16& length, std::string_view name) {
    set_text(field, name);
    length = static_cast<u16>(text_of(field).size());
}

void set_secret(ChapSecret& field, le16& length, const std::string& secret) {
    const auto digits = hex_digits_of(secret);
    const std::string bytes = digits ? convert_hex_to_bin(*digits) : secret;
    const ByteView kept = text_bytes(bytes).first(field.size());
    field = {};
    store_bytes(field, 0, kept);
    length = static_cast<u16>(kept.size());
}

/// The text that gives these bytes again, and that a saved line can hold.
std::string secret_text(const ChapSecret& field, std::size_t length) {
    const ByteView bytes = ByteView(field).first(length);
    const std::string text(bytes.begin(), bytes.end());
    const bool is_plain = std::ranges::all_of(bytes, [](u8 c) { return c >= ' ' && c <= '~' && c != ','; });
    return is_plain && !hex_digits_of(text) ? text : std::string(kHexPrefix) + to_hex(bytes);
}

const char* digest_text(u8 code) {
    return code == kDigestCrc32c ? kCrc32c : kNone;
}

const char* method_text(const MGMT_AUTH_METHOD_FORMAT& authentication) {
    if (authentication.auth_method_type == kAuthMethodNone) return kNone;
    if (authentication.auth_method_type != kAuthMethodChap) return nullptr;
    if (authentication.chap.flags == kOneWayChapFlags) return kOneWayChap;
    return authentication.chap.flags == kMutualChapFlags ? kMutualChap : nullptr;
}

}  // namespace

bool LoginOptions::is_mutual_chap() const {
    return iequals(method, kMutualChap);
}

bool LoginOptions::uses_chap() const {
    return is_one_of(method, {kOneWayChap, kMutualChap});
}

void LoginOptions::set_chap(const LoginOptions& other) {
    method = other.method;
    initiator_chap_name = other.initiator_chap_name;
    initiator_secret = other.initiator_secret;
    target_chap_name = other.target_chap_name;
    target_secret = other.target_secret;
}

LoginOptions cached_login_options(Node& group) {
    LoginOptions options;
    for (const auto& [path, member] : kLoginOptionFields) options.*member = cached(group, path);
    return options;
}

void cache_login_options(Node& group, const LoginOptions& options) {
    for (const auto& [path, member] : kLoginOptionFields) set_prop_val(group, path, options.*member);
}

std::optional<LoginOptions> read_login_options(Node& group) {
    // Reading any one of them refreshes all nine.
    if (!read_property(group, "Authentication/AuthenticationMethod")) return std::nullopt;
    return cached_login_options(group);
}

MGMT_LOGIN_OPTIONS get_default_login_options() {
    return {
        .session = {.flags = kInitialR2TFlag | kImmediateDataFlag | kDataPduInOrderFlag | kDataSequenceInOrderFlag,
                    .first_burst_length = 8192,
                    .max_burst_length = 262144,
                    .max_connections = 1,
                    .max_outstanding_r2t = 1,
                    .default_time2wait = 2,
                    .default_time2retain = 20},
        .connection = {.max_recv_datasegment_len_ini = 65536,
                       .max_recv_datasegment_len_tgt = 65536,
                       .tcp_window_size = 16000,
                       .auth_data = {.chap = {.intr_secret = {' '}, .target_secret = {' '}}}},
    };
}

void update_chap_details(MGMT_LOGIN_OPTIONS& record, const LoginOptions& options) {
    MGMT_CHAP_FORMAT& chap = record.connection.auth_data.chap;
    if (options.uses_chap()) record.connection.auth_data.auth_method_type = kAuthMethodChap;
    if (options.is_mutual_chap()) chap.flags = kMutualChapFlags;
    set_name(chap.intr_chap_name, chap.intr_chap_name_length, options.initiator_chap_name);
    set_secret(chap.intr_secret, chap.intr_secret_length, options.initiator_secret);
    set_name(chap.target_chap_name, chap.target_chap_name_length, options.target_chap_name);
    set_secret(chap.target_secret, chap.target_secret_length, options.target_secret);
}

void update_session_flags(MGMT_LOGIN_OPTIONS& record, const LoginOptions& options) {
    u8& flags = record.session.flags;
    flags &= static_cast<u8>(~(kInitialR2TFlag | kImmediateDataFlag));
    if (iequals(options.initial_r2t, "Yes")) flags |= kInitialR2TFlag;
    if (iequals(options.immediate_data, "Yes")) flags |= kImmediateDataFlag;
}

u8 digest_code(std::string_view text) {
    return iequals(text, kCrc32c) ? kDigestCrc32c : kDigestNone;
}

MGMT_LOGIN_OPTIONS login_record(const LoginOptions& options) {
    MGMT_LOGIN_OPTIONS record = get_default_login_options();
    update_chap_details(record, options);
    update_session_flags(record, options);
    record.connection.header_digest = digest_code(options.header_digest);
    record.connection.data_digest = digest_code(options.data_digest);
    return record;
}

std::optional<MGMT_LOGIN_OPTIONS> get_login_options(Node& group) {
    const auto options = read_login_options(group);
    if (!options) return std::nullopt;
    return login_record(*options);
}

LoginOptions with_negotiated(LoginOptions options, const MGMT_CONN_LOGIN_OPTIONS& connection) {
    const MGMT_CHAP_FORMAT& chap = connection.auth_data.chap;
    options.header_digest = digest_text(connection.header_digest);
    options.data_digest = digest_text(connection.data_digest);
    if (const char* method = method_text(connection.auth_data)) options.method = method;
    options.initiator_chap_name = text_of(chap.intr_chap_name);
    options.initiator_secret = secret_text(chap.intr_secret, chap.intr_secret_length);
    options.target_chap_name = text_of(chap.target_chap_name);
    options.target_secret = secret_text(chap.target_secret, chap.target_secret_length);
    return options;
}

std::optional<std::string_view> hex_digits_of(std::string_view secret) {
    if (!iequals(secret.substr(0, kHexPrefix.size()), kHexPrefix)) return std::nullopt;
    return secret.substr(kHexPrefix.size());
}

}  // namespace voka
