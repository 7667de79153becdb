// A VX3's advanced mode, and VEPA: leaving the traffic between a port's functions to the switch outside.

#include "adapter/handlers.hpp"
#include "firmware/boot_config.hpp"
#include "firmware/wire/hardware_switch.hpp"
#include "frame/handler.hpp"

namespace voka {
namespace {

SwitchPort switch_port_of(const Function& nic) {
    return {.intf_pport_id = static_cast<u16>(nic.port), .flags = SwitchPort::kPhysicalPort};
}

Status get_vepa_state(const Function& nic, Node& property, Value& value) {
    GET_HSW_CONFIG_PARAMS config{};
    const Status status = ioctl_get_hsw_config(nic, switch_port_of(nic), config);
    if (status == VOKA_STATUS_NOT_SUPPORTED) answer(property, value, kNotAvailable);
    if (status != kSuccess) {
        explain_refusal(status, VOKA_STATUS_FAILED);
        return kFailed;
    }
    return answer(property, value, enabled_disabled(config.port_fwd_type() == kForwardVepa));
}

Status set_vepa_state(const Function& nic, Node& property, std::string_view wanted) {
    const auto sriov = read_property(*nic.group, "SRIOVState");
    if (!sriov) return kFailed;
    if (!iequals(*sriov, "Enabled")) return fail(VOKA_STATUS_VEPA_NOT_SUPPORTED);

    const auto enable = switch_of(property, wanted);
    Value current;
    if (!enable || get_vepa_state(nic, property, current) != kSuccess) return kFailed;
    if (iequals(current, wanted)) return kSuccess;

    SET_HSW_CONFIG_PARAMS request{.port = switch_port_of(nic)};
    request.config.set_port_fwd_type(*enable ? kForwardVepa : kForwardInAdapter);
    const Status status = ioctl_set_hsw_config.send(nic, request);
    if (status == kSuccess) return kSuccess;
    explain_refusal(status, VOKA_STATUS_FAILED);
    return kFailed;
}

}  // namespace

Status handle_AdvancedMode(Node& property, Value& value, Operation operation) {
    const bool setting = operation == Operation::set;
    if (get_vx_type(property) != Chip::vx3) {
        return setting ? fail(VOKA_STATUS_ADVANCE_MODE_NOT_SUPPORTED) : answer(property, value, kNotAvailable);
    }
    const auto nic = Function::of_adapter(property, DriverType::nic);
    if (!nic) return fail(VOKA_STATUS_FAILED);  // no boot configuration to read or write
    if (vm_flag) return refuse_on_vm(value);

    auto config = read_boot_config(*nic);
    if (!config) return kFailed;
    if (!setting) return answer(property, value, enabled_disabled(config->native_mode != 0));

    const auto enable = switch_of(property, value);
    if (!enable) return kFailed;
    config->native_mode = *enable ? 1 : 0;
    return write_boot_config(*nic, *config) == kSuccess ? notice(VOKA_STATUS_ADVANCE_MODE_REBOOT_REQURIED) : kFailed;
}

Status handle_VEPAState(Node& property, Value& value, Operation operation) {
    if (vm_flag) return refuse_on_vm(value);
    const auto nic = Function::serving(property);
    const Chip chip = get_vx_type(property);
    if (!nic || chip == Chip::undetermined) return kFailed;

    const bool has_switch = !is_vx(chip) && chip != Chip::pellion;
    if (operation == Operation::set) {
        return has_switch ? set_vepa_state(*nic, property, value) : fail(VOKA_STATUS_VEPA_NOT_SUPPORTED);
    }
    return has_switch ? get_vepa_state(*nic, property, value) : answer(property, value, kNotAvailable);
}

}  // namespace voka
