// Whether and how a NIC function boots from the network.

#include <limits>

#include "firmware/boot_config.hpp"
#include "firmware/wire/network_boot.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

constexpr unsigned kVxFunctionMask = 0x07;
constexpr unsigned kFunctionMask = 0xff;

/// Nothing when the firmware does not tell.
std::optional<bool> has_boot_rom(const Function& nic, Chip chip) {
    if (chip == Chip::pellion) return true;
    const auto pf_number = read_function_number(subgroup(*nic.group, "PCI"));
    if (!pf_number) {
        log_error("%s: pf_num is invalid\n", "handle_networkboot_config");
        return std::nullopt;
    }

    IOCTL_COMMON_GET_PCI_FUNCTION_MAPPING_PARAMS mapping{};
    if (ioctl_get_pci_func_mapping(nic, mapping) != kSuccess) {
        record(VOKA_STATUS_GET_BOOT_CONFIG);
        return std::nullopt;
    }
    const unsigned bit = *pf_number & (is_vx(chip) ? kVxFunctionMask : kFunctionMask);
    return bit < std::numeric_limits<u32>::digits && bits(mapping.expansion_ROM_enabled, bit) != 0;
}

}  // namespace

Status handle_AvailableNetworkBootMethods(Node& property, Value& value, Operation) {
    const Chip chip = get_vx_type(property);
    if (chip == Chip::undetermined) return kFailed;
    return answer(property, value, chip == Chip::pellion ? "PXE,iBFT" : "PXE");
}

Status handle_networkboot_config(Node& property, Value& value, Operation) {
    const Chip chip = get_vx_type(property);
    const auto nic = Function::serving(property);
    if (chip == Chip::undetermined || !nic) return kFailed;
    if (vm_flag) return refuse_on_vm(value);

    const auto config = read_boot_config(*nic);
    if (!config) return kFailed;
    if (property.name() == "NetworkBootMethod") {
        return answer(property, value, config->boot_method < kBootIbft ? "PXE" : "iBFT");
    }
    const auto bootable = has_boot_rom(*nic, chip);
    if (!bootable) return kFailed;
    return answer(property, value, *bootable ? enabled_disabled(config->boot_status == kBootEnabled) : kNotAvailable);
}

}  // namespace voka
