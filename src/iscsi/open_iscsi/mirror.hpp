// The steps by which the tree follows open-iscsi. A refresh of many sessions takes one snapshot for all of them.
#pragma once

#include "iscsi/open_iscsi/iscsiadm.hpp"

namespace voka {

/// Fills a Session and its Connection. Of a session that does not run, only the destination is known.
Status VOKA_op_update_session_details(Node& session, const Portal& portal, const SessionSnapshot& snapshot);

/// Adds the LUNs of a Session to its target's.
Status VOKA_op_initialize_luns(Node& session, const SessionSnapshot& snapshot);

}  // namespace voka
