#include "frame/factory_mac.hpp"

#include "firmware/wire/mac.hpp"
#include "frame/handler.hpp"

namespace voka {
namespace {

Status read_from_list(const Function& function, Mac& mac) {
    NTWK_GET_MAC_LIST_PARAMS list{};
    if (ioctl_get_mac_list(function, MacRequest{.type = kFactoryMacType, .permanent = 1}, list) != kSuccess) {
        return fail(VOKA_STATUS_MAC_QUERY);
    }
    mac = list.fd_mac_address.MACAddress;
    return kSuccess;
}

}  // namespace

Node& mac_group(const Function& function) {
    return function.is_nic() ? *function.group : subgroup(*function.group, "Network/NICConfiguration");
}

Status read_seeprom_mac(const Function& function, Mac& mac, Status failure) {
    NTWK_MAC_QUERY_PARAMS query{};
    const auto address = function.pci_address();
    if (!address || address->function >= query.seeprom_mac.size()) {
        log_error("%s: pf num is invalid\n", "VOKA_update_fd_mac");
        return kFailed;
    }
    if (ioctl_get_mac_query(function, MacRequest{.type = kFactoryMacType}, query) != kSuccess) {
        return fail(failure);
    }
    mac = query.seeprom_mac[address->function].MACAddress;
    return kSuccess;
}

Status VOKA_update_fd_mac(const Function& function) {
    const Chip chip = function.chip();
    if (chip == Chip::undetermined) return kFailed;
    if (chip == Chip::ryn || chip == Chip::unrecognised) return kSuccess;

    Mac mac{};
    const Status status =
        is_vx(chip) ? read_seeprom_mac(function, mac, VOKA_STATUS_MAC_QUERY) : read_from_list(function, mac);
    if (status != kSuccess) return kFailed;
    const std::string text = mac_text(mac);
    log_info("%s:FDMACAddress = %02x-%02x-%02x-%02x-%02x-%02x\n", __func__, mac[0], mac[1], mac[2], mac[3], mac[4],
             mac[5]);
    return set_prop_val(mac_group(function), "FactoryDefaultMACAddress", text);
}

}  // namespace voka
