// Taking back, or making anew, the persistent logins of sessions that are not logged in.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "host/saved_file.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/portal.hpp"
#include "iscsi/session/sessions.hpp"

namespace voka {

/// Removes a persistent login of a Target and its saved line. When the firmware refuses, the line stays and the
/// refusal is returned, with the last status 127. Returns 1, with nothing changed, when the line cannot be removed.
Status delete_persistent(Node& target, const Portal& portal, u16 qualifier, std::string_view initiator_name);

/// Removes from the firmware a persistent login whose saved line could not be written. Returns 0 or the refusal.
Status forget_unsaved_login(Node& target, const SessionKey& key);

/// A persistent login that a delete took out of the firmware.
struct ForgottenLogin {
    Node* session;
    SessionKey key;
    bool boot = false;
};

/// What a delete of a Target, or of one of its portals, took out before a later step that may still be refused.
struct ForgottenSessions {
    SavedFile::Before lines;
    std::vector<ForgottenLogin> logins;
    u32 eto = 0;  ///< the target's extended timeout, which the firmware no longer tells once the logins are gone
};

/// Before a Target, or one of its portals, is deleted: takes its saved lines out of the file, then the persistent
/// logins of its sessions (or of those to the portal), with their boot marks, out of the firmware. The sessions stay
/// in the tree. Returns what the caller hands to remember_closed_sessions() when it cannot finish the delete.
/// Nothing when nothing changed: while a session is logged in (last status 34), when the file cannot be written
/// (319), or when the firmware refuses a step (the logins already taken out are made again).
std::optional<ForgottenSessions> forget_closed_sessions(Node& target,
                                                        const std::optional<Portal>& only_portal = std::nullopt);

/// Undoes forget_closed_sessions(): makes the logins again, with their boot marks, and puts the file back as it was.
/// A login that the firmware does not make again keeps its line out, so that the file and the firmware agree. The
/// last status stays that of the refusal which called for this.
void remember_closed_sessions(Node& target, const ForgottenSessions& forgotten);

/// Makes the persistent logins of a Target's closed sessions again, so that they carry its current login options.
/// A login that the firmware refuses to make anew is made again with `previous`, the options from before the change,
/// when they are given: a session never loses its persistent login. Such a refusal leaves the last status 128.
Status VOKA_update_session_authentication(Node& target, const LoginOptions* previous = nullptr);

}  // namespace voka
