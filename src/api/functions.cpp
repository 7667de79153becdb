// What the hosting process may ask of a single NIC or iSCSI function.

#include "adapter/configured_mac.hpp"
#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "frame/handler.hpp"
#include "frame/host_facts.hpp"
#include "frame/vpd.hpp"
#include "voka/backend_api.h"

using namespace voka;

namespace {

/// The function whose group `handle` is, or stands below.
std::optional<Function> function_at(node* handle) {
    if (handle == nullptr) return std::nullopt;
    const auto function = Function::serving(*node_of(handle));
    if (!function || enclosing(*node_of(handle), function->group->name()) == nullptr) return std::nullopt;
    return function;
}

Status reset_mac_of(DriverType kind, const node* context, node* action) noexcept {
    return guarded([&] {
        const auto function = function_at(action);
        return context != nullptr && function && function->driver == kind ? reset_mac_address(*function) : kFailed;
    });
}

}  // namespace

VOKA_status_t get_vpd_data(int vx_port_number, unsigned int domainid, unsigned int phba_port, node* vpd,
                           unsigned int driver_type, unsigned int pf_num) {
    return guarded([&] {
        if (vpd == nullptr || node_of(vpd)->name() != "VPD") return kFailed;
        const Mailbox mailbox = mailbox_of(driver_of_type(driver_type), vx_port_number, domainid, phba_port);
        return read_function_vpd(mailbox, pf_num, *node_of(vpd));
    });
}

VOKA_status_t VOKA_get_last_configured_mac(node* phba, node* parent, char* /*value*/, unsigned int driver_type) {
    return guarded([&] {
        const auto function = function_at(phba);
        const DriverType kind = driver_of_type(driver_type);
        if (!function || parent == nullptr || kind == DriverType::none) return kFailed;
        return VOKA_get_last_configured_mac(*function, kind, *node_of(parent));
    });
}

VOKA_status_t do_NICPhysicalHBA_ResetMACAddress(node* context, node* action, char /*params*/[][VOKA_VALUE_SIZE]) {
    return reset_mac_of(DriverType::nic, context, action);
}

VOKA_status_t do_iSCSIPhysicalHBA_Network_NICConfiguration_ResetMACAddress(node* context, node* action,
                                                                           char /*params*/[][VOKA_VALUE_SIZE]) {
    return reset_mac_of(DriverType::iscsi, context, action);
}

VOKA_status_t update_nic_ifname() {
    return guarded([] {
        for (const Function& nic : all_functions("NICPhysicalHBA")) VOKA_update_nic_ifname(nic);
        return kSuccess;
    });
}

VOKA_status_t get_nicphba_params(int vx_port_number, node* phba) {
    constexpr int kStepMbps = 10;
    return guarded([&] {
        const auto nic = function_at(phba);
        const Mailbox named = mailbox_of(DriverType::nic, vx_port_number);
        if (!nic || !nic->is_nic() || named.driver == DriverType::none) return kFailed;

        // With one function for each of the two ports, nothing is capped.
        if (read_property(*nic->adapter, "NICCIM/MaxSupportedController") == "2") {
            return set_prop_val(*nic->group, "MaxBitsPerSecond", "0");
        }
        return show_interface_speed(*nic->group, named.interface, kStepMbps);
    });
}
