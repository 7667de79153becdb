// Setting up how a NIC function boots from the network: the method, the VLAN and a volatile MAC address.

#include "firmware/wire/network_boot.hpp"
#include "adapter/handlers.hpp"
#include "firmware/boot_config.hpp"
#include "frame/handler.hpp"

namespace voka {
namespace {

using ExecConfig = OEM_EXEC_CFG_CMD_PARAMS;

constexpr char kVolatileMacHandler[] = "handle_VolatileMACAddress";

/// Nothing, with the command's status, when the firmware does not answer; `routine` logs the failure.
std::optional<ExecConfig> query_exec_config(const Function& nic, Status& status, const char* routine) {
    ExecConfig config{};
    status = ioctl_get_oem_exec_cfg(nic, config);
    if (status == kSuccess) return config;
    log_error("%s:ioctl_get_oem_exec_cfg failed with status = %d\n", routine, status);
    return std::nullopt;
}

std::optional<ExecConfig> read_exec_config(const Function& nic, const char* routine) {
    Status status = kSuccess;
    auto config = query_exec_config(nic, status, routine);
    if (!config) record(status);  // the client hears what the transport made of the answer
    return config;
}

/// Another process may have changed the address since it was cached; the cache decides when the firmware is mute.
bool has_volatile_mac(const Function& nic, const Node& property, const Mac& mac) {
    Status status = kSuccess;
    if (const auto current = query_exec_config(nic, status, kVolatileMacHandler)) return current->mac == mac;
    const auto cached_mac = validateMACAddress(property.value());
    return cached_mac && *cached_mac == mac;
}

Status set_volatile_mac(const Function& nic, const Node& property, std::string_view text) {
    if (nic.chip() == Chip::vx2) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED);
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    const auto mac = validateMACAddress(text);
    if (!mac) return fail(VOKA_STATUS_API_INVALID_VALUE);
    if (has_volatile_mac(nic, property, *mac)) return kSuccess;

    const ExecConfig request{.flags = ExecConfig::kSetMac, .mac = *mac};
    return ioctl_set_oem_exec_cfg.send(nic, request) == kSuccess ? kSuccess : fail(VOKA_STATUS_SET_VOLATILE_MAC_FAILED);
}

/// The priority that the client asks for, else the one in force.
std::optional<int> vlan_priority(const Call& call, const Function& nic) {
    if (call.given("Priority")) return call.integer("Priority");
    if (const auto current = read_exec_config(nic, "do_NICPhysicalHBA_NetworkBootConfiguration_ConfigureVLAN")) {
        return current->vlan_prio;
    }
    record(VOKA_STATUS_CANNOT_SET_VLAN);
    return std::nullopt;
}

}  // namespace

Status do_SetNetworkBoot(Call& call) {
    const auto nic = Function::serving(call.context);
    if (!nic || nic->chip() == Chip::unrecognised) return kFailed;

    const auto enable = call.switch_of("NetworkBootState");
    const auto ibft = call.switch_of("NetworkBootMethod", "iBFT");
    if (!enable || !ibft) return kFailed;
    if (*enable && !call.given("NetworkBootMethod")) return fail(VOKA_STATUS_NTWK_BOOT_METHOD_NEEDED);
    if (*enable && *ibft && nic->chip() != Chip::pellion) return fail(VOKA_STATUS_NTWK_BOOT_NOT_SUPPORTED);

    // A function without a boot ROM shows "N/A", and so does a virtual one, whose read fails.
    Value state;
    internal_get_property(call.context, "NetworkBootState", state);
    if (state == kNotAvailable) return fail(VOKA_STATUS_NTWK_BOOT_NOT_SUPPORTED_ON_FUNC);

    auto config = read_boot_config(*nic);
    if (!config) return kFailed;
    const BootMethod chosen = *ibft ? kBootIbft : kBootPxe;
    config->boot_status = *enable ? kBootEnabled : kBootDisabled;
    config->boot_method = *enable ? chosen : kBootNone;
    if (write_boot_config(*nic, *config) != kSuccess) return kFailed;
    return set_prop_val(call.context, "NetworkBootState", call["NetworkBootState"]);
}

Status handle_vlan_properties(Node& property, Value& value, Operation) {
    if (vm_flag) value = kNotAvailable;
    const auto nic = Function::serving(property);
    if (!nic) return kFailed;
    if (nic->chip() == Chip::vx2) return vm_flag ? kSuccess : answer_cached(property, value);

    const auto config = read_exec_config(*nic, __func__);
    if (!config) return kFailed;
    set_prop_val(property.parent(), "VLANId", config->vlan_id);
    set_prop_val(property.parent(), "VLANPriority", config->vlan_prio);
    return answer_cached(property, value);
}

Status handle_VolatileMACAddress(Node& property, Value& value, Operation operation) {
    const auto nic = Function::serving(property);
    if (!nic) return kFailed;
    if (operation == Operation::set) return set_volatile_mac(*nic, property, value);
    if (nic->chip() == Chip::vx2) return answer_cached(property, value);

    if (vm_flag) value = kNotAvailable;
    const auto config = read_exec_config(*nic, kVolatileMacHandler);
    return config ? answer(property, value, mac_text(config->mac)) : kFailed;
}

Status do_NICPhysicalHBA_NetworkBootConfiguration_ConfigureVLAN(Call& call) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    const auto nic = Function::serving(call.context);
    if (!nic) return kFailed;
    if (nic->chip() == Chip::vx2) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED);

    const auto vlan = call.integer("VLANId");
    const auto priority = vlan ? vlan_priority(call, *nic) : std::nullopt;
    if (!vlan || !priority) return kFailed;

    const ExecConfig request{
        .flags = ExecConfig::kSetVlan,
        .vlan_id = static_cast<u16>(*vlan),
        .vlan_prio = static_cast<u8>(*priority),
        .vlan_flags = ExecConfig::kVlanEnabled,
    };
    return ioctl_set_oem_exec_cfg.send(*nic, request) == kSuccess ? kSuccess : fail(VOKA_STATUS_CANNOT_SET_VLAN);
}

}  // namespace voka
