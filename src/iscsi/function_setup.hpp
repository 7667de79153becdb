// Filling an iSCSI function's groups from where its configuration lives.
#pragma once

#include "tree/node.hpp"

namespace voka {

/// Enables a new LogicalHBA and reads its function's network, targets, sessions and LUNs.
VOKA_PENDING Status setup_iscsi(Node& lhba);

/// Mirrors the iSNS server of the function whose iSNS group this is.
VOKA_PENDING Status get_all_isns(Node& isns);

}  // namespace voka
