// Taking back, or making anew, the persistent logins of sessions that are not logged in.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "host/saved_file.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/portal.hpp"
#include "iscsi/session/persistent.hpp"
#include "iscsi/session/sessions.hpp"

namespace voka {

/// Removes a persistent login of a Target from the firmware, and then its saved line. When the firmware refuses, the
/// line stays and the refusal is returned, with the last status 127. Returns 1, with nothing changed, when the file
/// cannot be written (319). When the file could not be written after all, `again` (of login_as_held(), read before
/// the firmware changed) is made again, so that the line does not outlast its login; without it the line stays alone.
Status delete_persistent(Node& target, const Portal& portal, u16 qualifier, std::string_view initiator_name,
                         const PersistentLogin* again = nullptr);

/// The persistent login of a session as the firmware holds it: its own options with their CHAP values, its timeout and
/// its flags, so that a refusal can make it again as it was. A session without the firmware's handle has the target's
/// options and timeout. Nothing, with the last status of the read, when the firmware cannot tell.
std::optional<PersistentLogin> login_as_held(Node& session);

/// A persistent login that a delete took out of the firmware, as the firmware held it: its own options with their CHAP
/// values, its timeout and its flags, which need not be the target's present ones.
struct ForgottenLogin {
    Node* session;
    PersistentLogin login;
};

/// What a delete of a Target, or of one of its portals, took out before a later step that may still be refused.
struct ForgottenSessions {
    SavedFile::Before lines;
    std::vector<ForgottenLogin> logins;
};

/// Before a Target, or one of its portals, is deleted: takes the persistent logins of its sessions (or of those to the
/// portal), with their boot marks, out of the firmware, then its saved lines out of the file, so that a process killed
/// at any moment leaves no login without its line. The sessions stay in the tree. Returns what the caller hands to
/// remember_closed_sessions() when it cannot finish the delete. Nothing when nothing changed: while a session is
/// logged in (last status 34), when the file cannot be written (319, asked before the firmware is changed), or when
/// the firmware refuses a step (the logins already taken out are made again).
std::optional<ForgottenSessions> forget_closed_sessions(Node& target,
                                                        const std::optional<Portal>& only_portal = std::nullopt);

/// Undoes forget_closed_sessions(): puts the file back as it was, then makes the logins again as they were, with their
/// boot marks. A login that the firmware does not make again keeps its line out, so that the file and the firmware
/// agree. The last status stays that of the refusal which called for this, unless the file cannot be put back: then no
/// login is made again, for none may stand without its line, and the last status is 319.
void remember_closed_sessions(Node& target, const ForgottenSessions& forgotten);

/// The ETO that a Target's logins made again carry, 0 when it cannot be read. A read that fails leaves no status
/// behind: the action that asks goes on.
u32 eto_of(Node& target);

/// The persistent logins of a Target's closed sessions, which a change of its login options makes anew.
struct ClosedLogins {
    std::vector<PersistentLogin> logins;
    /// False when the firmware did not tell a session's state or values: its login cannot be made anew.
    bool complete = true;
};

/// The persistent logins of a Target's closed sessions, each with its own timeout and flags; none when the chip type
/// is not known, or when a closed session's values cannot be read. A session whose state the firmware does not tell
/// is passed over. Leaves no status behind: the change may yet be refused.
ClosedLogins closed_logins(Node& target);

/// Makes `logins` (of closed_logins()) again in the firmware with `now`, the Target's new login options, which their
/// saved lines already hold, at the end of the file and in this order: the firmware replaces each in place. 1 when
/// the chip type is not known or the target has no session; 0 when there is no login to make. A login that the
/// firmware refuses, and those after it, keep the old ones, their lines get back what and where they were in
/// `before`, and the last status is 128. The target's sessions then come back from the firmware, and a boot session's
/// entry goes back to flash.
Status VOKA_update_session_authentication(Node& target, std::vector<PersistentLogin> logins, const LoginOptions& now,
                                          const SavedFile::Before& before);

}  // namespace voka
