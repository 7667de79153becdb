// Keeping a Zephrin's boot regions in step with its boot session.
//
// Each returns 0 or 1 and records no last status. A region that is empty or malformed is never written.
#pragma once

#include "firmware/wire/session.hpp"
#include "frame/function.hpp"

namespace voka {

/// Makes the session the one boot target; with mutual CHAP, the initiator's credentials are replaced as well.
Status VOKA_add_boottarget_tlv(const Function& function, const MGMT_SESSION_INFO& info);

/// Removes the entries that the session's boot marks stand for; with mutual CHAP, the initiator's credentials as well.
Status VOKA_delete_boottarget_tlv(const Function& function, const MGMT_SESSION_INFO& info);

}  // namespace voka
