// Filling an iSCSI function's groups from where its configuration lives.
#pragma once

#include "frame/function.hpp"
#include "tree/node.hpp"

namespace voka {

/// Enables a new LogicalHBA and reads its function's network, targets, sessions and LUNs.
Status setup_iscsi(Node& lhba);

/// Mirrors the iSNS server of the function whose iSNS group this is. A new iSNSServer records `action` of the group
/// as its creator, so that a replayed configuration runs it again; the group's ConfigureiSNSServer when none is given.
Status get_all_isns(Node& isns, Node* action = nullptr);
/// The same, asking the firmware through the domain of `function`, one of the function's LogicalHBAs.
Status get_all_isns(Node& isns, Node* action, const Function& function);

}  // namespace voka
