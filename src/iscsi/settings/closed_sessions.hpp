// Taking back, or making anew, the persistent logins of sessions that are not logged in.
#pragma once

#include <optional>
#include <string_view>

#include "iscsi/login_options.hpp"
#include "iscsi/portal.hpp"

namespace voka {

/// Removes a persistent login of a Target from the firmware, then its saved line. When the firmware refuses, the line
/// stays and the refusal is returned, with the last status 127. Returns 1 when the line cannot be removed.
Status delete_persistent(Node& target, const Portal& portal, u16 qualifier, std::string_view initiator_name);

/// Removes a Target's sessions, or those to one portal, with their boot marks and persistent logins. While one of them
/// is not closed nothing changes, and the result is 1 with the last status 34.
Status remove_closed_sessions(Node& target, const std::optional<Portal>& only_portal = std::nullopt);

/// Makes the persistent logins of a Target's closed sessions again, so that they carry its current login options.
/// A login that the firmware refuses to make anew is made again with `previous`, the options from before the change,
/// when they are given: a session never loses its persistent login. Such a refusal leaves the last status 128.
Status VOKA_update_session_authentication(Node& target, const LoginOptions* previous = nullptr);

}  // namespace voka
