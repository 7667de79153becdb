#include "firmware/controller.hpp"

#include "base/log.hpp"
#include "firmware/catalogue.hpp"

namespace voka {
namespace {

/// What a read of a function that has left the bus gives; no PCI function has this vendor.
constexpr unsigned kNoVendor = 0xffff;

/// An answer that no adapter gives: it came from a function that vanished, or was damaged on the way, and every
/// number in it would mislead (a port that commands are refused for, a chip that is not there).
bool is_impossible(const MGMT_CONTROLLER_ATTRIBUTES& attributes) {
    return attributes.hba_attribs.phy_port >= kMaxPorts || attributes.pci_vendor_id == kNoVendor;
}

}  // namespace

Status VOKA_get_cntr_attribs(const Mailbox& mailbox, MGMT_CONTROLLER_ATTRIBUTES& attributes) {
    attributes = {};
    Status status = ioctl_fetch_controller_attribs(mailbox, attributes);
    if (status == kSuccess && is_impossible(attributes)) status = kFailed;
    if (status == kSuccess) return kSuccess;

    attributes = {};
    log_error("%s: ioctl_fetch_controller_attribs failed with status = %d\n", __func__, status);
    return fail(VOKA_STATUS_CNTR_ATTRIBS_FAILED);
}

}  // namespace voka
