// The Target and TargetPortal groups of an initiator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.hpp"
#include "frame/function.hpp"
#include "iscsi/portal.hpp"
#include "tree/call.hpp"

namespace voka {

/// The function of a node that stands below an iSCSIPhysicalHBA, and so is sure to have one.
inline Function iscsi_function(Node& node) {
    return Function::serving(node).value();
}

// ---- Targets ----

/// The most targets that a VX2 or VX3 takes.
inline constexpr u32 kMaxVxTargets = 128;

enum class TargetType { configured, discovered };

/// A target's iSCSI name.
const std::string& name_of_target(Node& target);

/// The target with this name in any case, or null.
Node* find_target(Node& lhba, std::string_view name);

/// A new target with the adapter's default extended timeout and the initiator's login options.
/// Null when the name is taken, or the target cannot be made (with the last status 156 at the limit).
Node* setup_target(Node& lhba, std::string_view name, TargetType type, const Call* origin = nullptr);

/// Shows the adapter's default extended timeout as the target's. Returns 0 or 1.
Status show_default_eto(Node& target);

// ---- Portals ----

/// The target's portal with this address and port, or null.
Node* find_target_portal(Node& target, const Portal& portal);

/// A new portal, whether or not the target has one like it. Null at the limit.
Node* setup_portal(Node& target, const Portal& portal, std::string_view group_tag = "0");

/// find_target_portal(), and setup_portal() when that finds none.
Node* ensure_portal(Node& target, const Portal& portal, std::string_view group_tag = "0");

// ---- Lists of targets. They only ever add to the tree. ----

enum class Discovery { skip, perform };

/// Brings in the targets that the firmware knows.
Status get_all_targets(Node& lhba, Discovery discovery);

/// Brings in the targets of a SendTargets answer, as made by `origin`. Entries cut off by its end are left out.
Status BuildTargetInfoList(ByteView answer, Node& lhba, const Call& origin);

/// Brings in the targets and portals of the initiator's saved lines, with their login options.
Status add_target_from_file(Node& lhba);

/// Deletes the targets and portals that have no saved line; none while there is no file.
Status VOKA_sync_targets_with_file(Node& lhba);

/// The initiator's iSCSI name, read anew.
std::optional<std::string> get_initiator_name(Node& lhba);

}  // namespace voka
