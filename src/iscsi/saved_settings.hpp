// The targets and send-target portals that the saved files keep across restarts.
//
// `lhba` is a LogicalHBA. Changes return 1, with the file as it was, when a value cannot be read or the file cannot be
// written. They record no last status.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "iscsi/login_options.hpp"
#include "iscsi/portal.hpp"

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

/// Saves a portal of a Target with the initiator's options, which the target then takes. A portal that has a line
/// already changes nothing.
[[nodiscard]] Status VOKA_add_target_into_file(Node& target, const Portal& portal);
/// Saves a persistent login with the target's options, unless it has a line already.
[[nodiscard]] Status VOKA_update_tgt_entry(Node& target, const Portal& portal, u16 qualifier);

[[nodiscard]] Status remove_saved_login(Node& target, const Portal& portal, u16 qualifier);
/// The portal's own line and those of its logins.
[[nodiscard]] Status remove_saved_portal(Node& target, const Portal& portal);
/// Every line of the target.
[[nodiscard]] Status remove_saved_target(Node& target);

// ---- Send-target portals ----

struct SavedSendTargetPortal {
    Portal portal;
    std::string mac;
    LoginOptions options;
};

/// In the order of the file; none when it is missing or unreadable.
std::vector<SavedSendTargetPortal> saved_send_target_portals(Node& lhba);

/// A new SendTargetPortal with these values, as if AddSendTargetPortal of the Discovery group had made it; or null.
Node* restore_send_target_portal(Node& discovery, const SavedSendTargetPortal& saved);

// ---- Keys ----

/// What the lines of a Target, or the line of a send-target portal, begin with.
std::vector<std::string> target_key(Node& target);
std::vector<std::string> send_target_portal_key(Node& discovery, const Portal& portal);

}  // namespace voka
