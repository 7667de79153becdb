// A NIC or iSCSI function as a virtual NIC of its port.

#include "firmware/wire/vnic.hpp"

#include "frame/handler.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

Status get_vnic_name(Node& vnic) {
    const auto function = Function::serving(vnic);
    if (!function) return kFailed;

    IOCTL_COMMON_GET_FUNCTION_NAME_INFO_PARAMS info{};
    const Status status = ioctl_get_vnic_function_name(*function, info);
    // Firmware that does not know the command has no vNICs.
    if (status != kSuccess && status != VOKA_STATUS_INVALID_OPCODE) return fail(VOKA_STATUS_GET_VNIC_NAME_FAILED);

    const bool enabled = status == kSuccess && info.function_status == kVnicEnabled;
    set_prop_val(vnic, "vNICEnabled", enabled ? "true" : "False");
    return set_prop_val(vnic, "vNICName", enabled ? text_of(info.function_name) : "");
}

Status get_vnic_stats(Node& vnic) {
    const auto function = Function::serving(vnic);
    if (!function) return kFailed;

    IOCTL_COMMON_GET_PHYSICAL_FUNCTION_CONFIG_PARAMS config{};
    if (ioctl_get_vnic_function_stats(*function, config) != kSuccess) return fail(VOKA_STATUS_GET_VNIC_STATS_FAILED);
    set_prop_val(vnic, "OuterVLANID", config.vlan_id);
    set_prop_val(vnic, "MinBandwidth", config.qos_min);
    return set_prop_val(vnic, "MaxBandwidth", config.qos_max);
}

Status answer_stats(Node& property, Value& value, std::string_view vnic_enabled) {
    Node& vnic = property.parent();
    if (!iequals(vnic_enabled, "True")) {
        for (const char* name : {"OuterVLANID", "MinBandwidth", "MaxBandwidth"}) set_prop_val(vnic, name, "");
    } else if (get_vnic_stats(vnic) != kSuccess) {
        return kFailed;
    }
    return answer_cached(property, value);
}

}  // namespace

Status handle_iscsi_vnic_name_props(Node& property, Value& value, Operation) {
    return get_vnic_name(property.parent()) == kSuccess ? answer_cached(property, value) : kFailed;
}

Status handle_iscsi_vnic_stats(Node& property, Value& value, Operation) {
    // A function whose vNIC state cannot be read shows as no vNIC, and the get succeeds without that read's status.
    return answer_stats(property, value, read_passing_over(property.parent(), "vNICEnabled").value_or("False"));
}

Status handle_nic_vnic_name_props(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    const Chip chip = get_vx_type(property);
    if (chip == Chip::pellion) return fail(VOKA_STATUS_NOT_SUPPORTED_FOR_PELLION);
    if (chip == Chip::undetermined || get_vnic_name(property.parent()) != kSuccess) return kFailed;
    return answer_cached(property, value);
}

Status handle_nic_vnic_stats(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    const auto enabled = read_property(property.parent(), "vNICEnabled");
    return enabled ? answer_stats(property, value, *enabled) : kFailed;
}

}  // namespace voka
