// The targets and send-target portals that the saved files keep across restarts.
//
// `lhba` is a LogicalHBA. Changes return 1, with the file as it was, when a value cannot be read or the file cannot be
// written (then with the last status 319).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/saved_file.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/portal.hpp"
#include "tree/call.hpp"

namespace voka {

// ---- Targets ----

/// One portal of a target, or one persistent login to it.
struct SavedTarget {
    std::string name;
    Portal portal;
    std::string type;  ///< "Static" or "Discovered"
    LoginOptions options;
};

/// In the order of the file; nothing when it is missing or unreadable.
std::optional<std::vector<SavedTarget>> saved_targets(Node& lhba);

/// The options of the initiator that `lhba` is; or nothing, with a last status.
std::optional<LoginOptions> initiator_login_options(Node& lhba);
/// Saves a portal of a Target with the initiator's options, which the target then takes. A portal that has a line
/// already changes nothing.
[[nodiscard]] Status VOKA_add_target_into_file(Node& target, const Portal& portal);
/// Saves a persistent login with the target's options, unless it has a line already. `before` as
/// SavedFile::edit() takes it.
[[nodiscard]] Status VOKA_update_tgt_entry(Node& target, const Portal& portal, u16 qualifier,
                                           SavedFile::Before* before = nullptr);
/// The line that saves a persistent login, with no options in it; nothing when a value cannot be read.
std::optional<std::vector<std::string>> login_line(Node& target, const Portal& portal, u16 qualifier);

/// A delete takes a login's line out of the file only once the firmware has deleted the login, so that the firmware
/// never holds a login without its line; it asks first whether the file can be written at all. 1, with the file as it
/// was, when it cannot be written.
[[nodiscard]] Status remove_saved_login(Node& target, const Portal& portal, u16 qualifier);
/// The portal's own line and those of its logins. What the file was is kept, to be put back whole when a later step
/// is refused; nothing, with the file as it was, when it cannot be written.
std::optional<SavedFile::Before> take_saved_portal(Node& target, const Portal& portal);
/// Every line of the target, in the same way.
std::optional<SavedFile::Before> take_saved_target(Node& target);
/// Puts the file back as it was before the take; logs when that fails too.
void put_back_saved_lines(const SavedFile::Before& before);

// ---- Send-target portals ----

struct SavedSendTargetPortal {
    Portal portal;
    std::string mac;
    LoginOptions options;
};

/// In the order of the file; none when it is missing or unreadable.
std::vector<SavedSendTargetPortal> saved_send_target_portals(Node& lhba);

/// A new SendTargetPortal with these values, made by `origin`, or as if AddSendTargetPortal of the Discovery group had
/// made it; or null.
Node* restore_send_target_portal(Node& discovery, const SavedSendTargetPortal& saved, const Call* origin = nullptr);

// ---- Keys ----

/// What the lines of a Target, or the line of a send-target portal, begin with.
std::vector<std::string> target_key(Node& target);
/// What the line of a Target's portal, and those of its persistent logins to it, begin with.
std::vector<std::string> target_portal_key(Node& target, const Portal& portal);
/// What the line of a persistent login to a Target begins with.
std::vector<std::string> login_key(Node& target, const Portal& portal, u16 qualifier);
std::vector<std::string> send_target_portal_key(Node& discovery, const Portal& portal);

}  // namespace voka
