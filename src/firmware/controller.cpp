#include "firmware/controller.hpp"

#include "base/log.hpp"
#include "firmware/catalogue.hpp"

namespace voka {

Status VOKA_get_cntr_attribs(const Mailbox& mailbox, MGMT_CONTROLLER_ATTRIBUTES& attributes) {
    attributes = {};
    const Status status = ioctl_fetch_controller_attribs(mailbox, attributes);
    if (status == kSuccess) return kSuccess;

    attributes = {};
    log_error("%s: ioctl_fetch_controller_attribs failed with status = %d\n", __func__, status);
    return fail(VOKA_STATUS_CNTR_ATTRIBS_FAILED);
}

}  // namespace voka
