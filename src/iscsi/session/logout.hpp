// Ending a session of the firmware's.
#pragma once

#include "iscsi/session/persistent.hpp"
#include "iscsi/session/sessions.hpp"

namespace voka {

/// Sends the logout, up to three times. Returns the status of the last.
Status send_logout(Node& session);

/// Takes back the persistent login of a session that has logged out, and makes `again` again when its line cannot go
/// after all. Returns 0 or 1; the log names `routine`.
Status forget_login(Node& target, const SessionKey& key, const char* routine, const PersistentLogin* again = nullptr);

/// Deletes a session's groups, if they are the firmware's, and rebuilds the target's LUNs. The session stays logged in.
Status VOKA_cleanup_sessions(Node& session);

}  // namespace voka
