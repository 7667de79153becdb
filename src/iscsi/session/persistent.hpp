// ISID qualifiers, and the logins that the firmware makes again after a reboot.
#pragma once

#include <optional>
#include <string_view>

#include "firmware/wire/login_options.hpp"

#include "iscsi/session/sessions.hpp"

namespace voka {

/// Whether any session of the host has this qualifier between these two names.
bool check_for_isid_existence(u16 qualifier, std::string_view target_name, std::string_view initiator_name);

/// The command for a login with the target's options. Nothing when the alias cannot be read or the portal is none.
std::optional<LOGIN_TARGET_PARAMS_IN> login_request(Node& target, const SessionKey& key, u32 session_flags);

/// Whether a login was refused for its credentials or its digests.
constexpr bool is_negotiation_failure(Status status) {
    return status == VOKA_STATUS_AUTHENTICATION_FAILURE || status == VOKA_STATUS_LOGIN_DIGEST_ERROR;
}

struct PersistentLogin {
    SessionKey key;
    bool boot = false;
    u32 eto = 0;                                ///< seconds; 0 leaves it to the firmware
    std::optional<MGMT_LOGIN_OPTIONS> options;  ///< nothing for the target's own
    u32 flags = 0;                              ///< a login made again keeps its own; 0 for a normal login
};

/// Adds the login to the firmware only. The firmware replaces one with the same target, portal, initiator and
/// qualifier. Returns 0; 1, with the last status 25, 71 or 243 where one of them is the reason; or the status of the
/// firmware's refusal, which changes nothing.
Status send_persistent_login(Node& target, const PersistentLogin& login);

/// The same for a login that was taken out of the firmware a moment ago and goes back: its session still stands in
/// the tree, and its qualifier is its own.
Status send_persistent_login_again(Node& target, const PersistentLogin& login);

/// open-iscsi keeps its own record of every login but the boot session's; the saved targets keep the others.
bool has_saved_line(const PersistentLogin& login);

/// The lowest qualifier that is free between the target's name and the login's initiator name and, where the login
/// has a saved line, under which no other initiator's login to its portal has one: make_session_persistent() takes
/// it.
u16 generate_isid_qualifier(Node& target, const PersistentLogin& login);

/// Adds the login to the saved targets and then to the firmware, whose refusal takes the line out again. Returns 0;
/// 1, with the last status 25, 71 or 243 where one of them is the reason, or with nothing sent when the line cannot be
/// saved; or the status of the firmware's refusal.
Status make_session_persistent(Node& target, const PersistentLogin& login);

}  // namespace voka
