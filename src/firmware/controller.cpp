#include "firmware/controller.hpp"

#include "base/log.hpp"
#include "firmware/catalogue.hpp"

namespace voka {
namespace {

/// What a read of a function that has left the bus gives; no PCI function has this vendor.
constexpr unsigned kNoVendor = 0xffff;

bool describes_no_adapter(const MGMT_CONTROLLER_ATTRIBUTES& attributes) {
    return attributes.hba_attribs.phy_port >= kMaxPorts || attributes.pci_vendor_id == kNoVendor;
}

}  // namespace

Status fetch_adapter_attribs(const Mailbox& mailbox, MGMT_CONTROLLER_ATTRIBUTES& attributes) {
    const Status status = ioctl_fetch_controller_attribs(mailbox, attributes);
    return status == kSuccess && describes_no_adapter(attributes) ? kFailed : status;
}

Status VOKA_get_cntr_attribs(const Mailbox& mailbox, MGMT_CONTROLLER_ATTRIBUTES& attributes) {
    attributes = {};
    const Status status = fetch_adapter_attribs(mailbox, attributes);
    if (status == kSuccess) return kSuccess;

    attributes = {};
    log_error("%s: ioctl_fetch_controller_attribs failed with status = %d\n", __func__, status);
    return fail(VOKA_STATUS_CNTR_ATTRIBS_FAILED);
}

}  // namespace voka
