// Keeping a Zephrin's boot regions in step with its boot session.
//
// Each returns 0 or 1 and records no last status. A region that is empty or malformed is never written.
#pragma once

#include "firmware/wire/session.hpp"
#include "frame/function.hpp"
#include "tree/node.hpp"

namespace voka {

/// Makes the session the one boot target, as the firmware's record of it says; with mutual CHAP, the initiator's
/// credentials are replaced as well. A record that cannot be read leaves its last status.
Status VOKA_add_boottarget_tlv(Node& session);

/// Removes the entries that the session's boot marks stand for; with mutual CHAP, the initiator's credentials as well.
Status VOKA_delete_boottarget_tlv(const Function& function, const MGMT_SESSION_INFO& info);

/// Removes the initiator's CHAP credentials, which only a boot target with mutual CHAP uses.
Status VOKA_delete_initiator_chap_region(const Function& function);

}  // namespace voka
