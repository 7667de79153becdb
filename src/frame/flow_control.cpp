#include "frame/flow_control.hpp"

#include "firmware/wire/flow_control.hpp"
#include "frame/handler.hpp"

namespace voka {

std::optional<bool> read_flow_direction(Node& port, std::string_view name) {
    const auto text = read_property(port, name);
    if (!text) return std::nullopt;
    return iequals(*text, "Enabled");
}

Status write_flow_control(Node& port, FlowControl flow, std::string_view mc_type) {
    using Request = IOCTL_COMMON_MANAGE_FLOW_CONTROL;
    const auto function = Function::nic_beside(port);
    if (!function) return kFailed;

    Request request{
        .directions = Request::directions_of(flow.tx ? kFlowControlOn : 0, flow.rx ? kFlowControlOn : 0),
        .flags = Request::kWrite,
        .port_number = static_cast<u8>(function->port),
    };
    if (iequals(mc_type, "NPAR")) request.flags |= Request::kLock | Request::kActive;
    return ioctl_mgmt_flow_control(*function, request);
}

Status VOKA_reset_flow_control_properties(Node& port, std::string_view mc_type) {
    // Each direction is read on its own, transmit first, just before the write. The profile save only logs what
    // this returns, so a failed read must not leave its status behind a save that succeeds.
    const KeptStatus before;
    const auto tx = read_flow_direction(port, "TxFlowControl");
    const auto rx = tx ? read_flow_direction(port, "RxFlowControl") : std::nullopt;
    if (!rx) {
        before.put_back();
        return kFailed;
    }
    return write_flow_control(port, FlowControl{.tx = *tx, .rx = *rx}, mc_type);
}

}  // namespace voka
