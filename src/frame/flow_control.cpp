#include "frame/flow_control.hpp"

#include "firmware/wire/flow_control.hpp"
#include "frame/handler.hpp"

namespace voka {

std::optional<FlowControl> current_flow_control(Node& port) {
    // A get of either direction caches both.
    const auto tx = read_property(port, "TxFlowControl");
    if (!tx) return std::nullopt;
    return FlowControl{.tx = *tx == "Enabled", .rx = cached(port, "RxFlowControl") == "Enabled"};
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
    const auto flow = current_flow_control(port);
    return flow ? write_flow_control(port, *flow, mc_type) : kFailed;
}

}  // namespace voka
