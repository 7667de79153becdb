#include "adapter/configured_mac.hpp"

#include "firmware/wire/resources.hpp"
#include "frame/factory_mac.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

Status show_permanent_mac(Node& group, const Mac& mac) {
    return set_prop_val(group, "PermanentMACAddress", mac_text(mac));
}

// ---- A VX2 has no profiles, but one record of all its resources ----

using VxConfiguration = GET_VX_CONFIGURATION_AND_RESOURCES_PARAMS;

/// The bytes of the function's address within `configuration`; none when that has no entry for them.
std::span<u8> mac_field(VxConfiguration& configuration, const Function& function, unsigned pf_number) {
    const std::span<VX_RESOURCES> entries = configuration.entries();
    const VxPfType type = function.is_nic() ? kVxNic : kVxIscsi;
    const std::size_t offset = function.is_nic() ? kVxNicMacOffset : kVxIscsiMacOffset;
    for (std::size_t next = 1; next < entries.size(); ++next) {
        const VX_RESOURCES& entry = entries[next - 1];
        if (entry.resource_type == kVxPcieResource && entry.pf_num == pf_number && entry.pf_state == kVxFunctionOn &&
            entry.pf_type == type) {
            return writable_bytes_of(entries[next]).subspan(offset, sizeof(Mac));
        }
    }
    return {};
}

Status VOKA_get_legacy_last_configured_mac(const Function& function, unsigned pf_number, Node& parent) {
    VxConfiguration configuration{};
    if (ioctl_get_vx_conf(function, configuration) != kSuccess) return fail(VOKA_STATUS_GET_LAST_MAC);
    if (const auto mac = ByteView(mac_field(configuration, function, pf_number)).read<Mac>()) {
        show_permanent_mac(parent, *mac);
    }
    return kSuccess;
}

Status VOKA_set_legacy_last_configured_mac(const Function& function, unsigned pf_number, const Mac& mac) {
    VxConfiguration configuration{};
    if (ioctl_get_vx_conf(function, configuration) != kSuccess) return fail(VOKA_STATUS_GET_LAST_MAC);
    const std::span<u8> field = mac_field(configuration, function, pf_number);
    if (field.empty()) {
        log_error("Cannot get a resource with required pf_num\n");
        return kFailed;
    }
    store(field, 0, mac);
    return ioctl_set_vx_conf(function, configuration) == kSuccess ? kSuccess : fail(VOKA_STATUS_SET_LAST_MAC);
}

// ---- Any chip ----

Status VOKA_set_last_configured_mac(const Function& function, const Mac& mac) {
    const auto pf_number = read_function_number(subgroup(*function.group, "PCI"));
    if (!pf_number) return kFailed;
    if (function.chip() == Chip::vx2) return VOKA_set_legacy_last_configured_mac(function, *pf_number, mac);

    const auto profile = VOKA_get_profile(*function.adapter, kRunningProfile);
    if (!profile) return kFailed;
    const ResourceDescriptor* running = profile->find(descriptor_type_of(function.driver), *pf_number);
    if (running == nullptr) return fail(VOKA_STATUS_SET_LAST_MAC);

    ResourceDescriptor changed = running->for_change(function.port);
    changed.set(protocol_desc::mac_addr_valid, 1);
    changed.set_mac(mac);
    return write_descriptor(function, changed) == kSuccess ? kSuccess : fail(VOKA_STATUS_SET_LAST_MAC);
}

}  // namespace

Status VOKA_get_last_configured_mac(const Function& function, DriverType kind, Node& parent) {
    const auto pf_number = read_function_number(subgroup(*function.group, "PCI"));
    if (!pf_number) return kFailed;
    if (function.chip() == Chip::vx2) return VOKA_get_legacy_last_configured_mac(function, *pf_number, parent);

    const auto profile = VOKA_get_profile(*function.adapter, kSavedProfile);
    if (!profile) return kFailed;
    if (const auto* saved = profile->find_own(descriptor_type_of(kind), *pf_number)) {
        show_permanent_mac(parent, saved->mac());
    }
    return kSuccess;
}

Status reset_mac_address(const Function& function) {
    Mac mac{};
    if (read_seeprom_mac(function, mac, VOKA_STATUS_MAC_QUERY_SEEPROM) != kSuccess) return kFailed;
    if (VOKA_set_last_configured_mac(function, mac) != kSuccess) return kFailed;
    show_permanent_mac(mac_group(function), mac);
    return notice(VOKA_STATUS_CONFIG_STATE_CHANGED);
}

}  // namespace voka
