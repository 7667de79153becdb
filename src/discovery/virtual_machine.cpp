#include "discovery/virtual_machine.hpp"

#include "base/log.hpp"
#include "firmware/catalogue.hpp"
#include "firmware/wire/pci_config.hpp"
#include "host/ethtool.hpp"
#include "host/pci.hpp"

namespace voka {
namespace {

constexpr u32 kStandardHeaderSize = 64;
constexpr unsigned kHliInterfaceRegister = 0x58;
constexpr u32 kHliVirtualFunction = 0x1;

bool is_refusal(Status status) {
    return status == VOKA_STATUS_NOT_SUPPORTED_FOR_VF || status == VOKA_STATUS_INSUFFICIENT_PRIVILEGE;
}

Status read_standard_header(const Function& nic) {
    IOCTL_COMMON_READ_PCI_CONFIG_SPACE_PARAMS request{};
    request.data_length = kStandardHeaderSize;
    return ioctl_read_pci_conf(nic.about_port(0), request);
}

/// The function's address is the one that its driver told at detection.
bool says_it_is_virtual(const Mailbox& nic) {
    log_debug("%s:cmd = %s\n", "VOKA_check_for_vm", DriverInfo::request_line(nic.interface).c_str());
    const auto device = nic.address ? PciDevice::open(*nic.address) : std::nullopt;
    return device && (device->read_long(kHliInterfaceRegister).value_or(0) & kHliVirtualFunction) != 0;
}

/// A Pellion has a register for it; the others give themselves away by refusing a privileged command.
bool is_virtual_function(const Function& nic) {
    switch (nic.chip()) {
    case Chip::vx3: return is_refusal(read_standard_header(nic));
    case Chip::zephrin: return is_refusal(ioctl_get_coredump_props.send(nic));
    case Chip::pellion: return says_it_is_virtual(nic);
    default: return false;
    }
}

}  // namespace

void VOKA_check_for_vm(const Function& nic) {
    if (!is_virtual_function(nic)) return;
    log_error("%s:VOKA is running on VM\n", __func__);
    vm_flag = true;
}

}  // namespace voka
