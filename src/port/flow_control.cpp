// Whether a port sends and obeys pause frames. The firmware reads and writes both directions together.
#include "frame/flow_control.hpp"

#include "firmware/wire/flow_control.hpp"
#include "frame/handler.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

void VOKA_update_flow_control_props(Node& port, unsigned tx, unsigned rx) {
    log_debug("%s:tx_flow_control = %d,rx_flow_control = %d\n", __func__, tx, rx);
    set_prop_val(port, "TxFlowControl", enabled_disabled(tx == kFlowControlOn));
    set_prop_val(port, "RxFlowControl", enabled_disabled(rx == kFlowControlOn));
}

/// A refused command has no status of its own here: the client learns the firmware's, as the library maps it.
Status refused(Status status) {
    explain_refusal(status, VOKA_STATUS_FAILED);
    return kFailed;
}

Status read_vx3_flow_control(Node& port) {
    const auto function = Function::serving(port);
    if (!function) return kFailed;
    IOCTL_COMMON_GET_FLOW_CONTROL flow{};
    if (const Status status = ioctl_common_get_flow_control(*function, flow); status != kSuccess)
        return refused(status);
    VOKA_update_flow_control_props(port, flow.tx_flow_control, flow.rx_flow_control);
    return kSuccess;
}

Status read_flow_control(Node& port) {
    // Only the NIC driver carries the command, so a port that no NIC function serves has no flow control to show.
    const auto function = Function::nic_beside(port);
    if (!function) return fail(VOKA_STATUS_NOT_SUPPORTED);
    IOCTL_COMMON_MANAGE_FLOW_CONTROL flow{.port_number = static_cast<u8>(function->port)};
    if (const Status status = ioctl_mgmt_flow_control(*function, flow); status != kSuccess) return refused(status);
    VOKA_update_flow_control_props(port, flow.tx_flow_control(), flow.rx_flow_control());
    return kSuccess;
}

Status set_direction(Node& property, const Value& value) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    const auto enable = switch_of(property, value);
    if (!enable) return kFailed;

    // The first port's multichannel type stands for the adapter's.
    Node& port = property.parent();
    const auto mc_type = read_property(port.parent(), "ProfileManagement/ConfiguredProfile/Port0/MCType");
    // The command carries both directions, so the other one is read afresh and sent as it is.
    const bool is_tx = property.name() == "TxFlowControl";
    const auto other = mc_type ? read_flow_direction(port, is_tx ? "RxFlowControl" : "TxFlowControl") : std::nullopt;
    if (!other) return kFailed;
    const FlowControl flow =
        is_tx ? FlowControl{.tx = *enable, .rx = *other} : FlowControl{.tx = *other, .rx = *enable};
    const Status status = write_flow_control(port, flow, *mc_type);
    if (status != kSuccess) explain_refusal(status, VOKA_STATUS_FAILED);
    return status;
}

}  // namespace

Status handle_flow_control_properties(Node& property, Value& value, Operation operation) {
    Node& port = property.parent();
    const Chip chip = get_vx_type(port);
    if (chip == Chip::vx2 || chip == Chip::pellion) {
        set_prop_val(port, "TxFlowControl", kNotAvailable);
        set_prop_val(port, "RxFlowControl", kNotAvailable);
        return answer_cached(property, value);
    }
    if (operation == Operation::set) {
        return chip == Chip::vx3 ? fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED) : set_direction(property, value);
    }

    if (vm_flag) value = kNotAvailable;
    const Status status = chip == Chip::vx3 ? read_vx3_flow_control(port) : read_flow_control(port);
    return status == kSuccess ? answer_cached(property, value) : kFailed;
}

}  // namespace voka
