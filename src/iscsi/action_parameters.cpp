#include "iscsi/action_parameters.hpp"

#include "frame/handler.hpp"

namespace voka {

Node* selected_instance(const Call& call, std::string_view type) {
    // The instance goes by the name that the client wrote: "01" or "0x0" names none.
    Node* instance = internal_get_node(call.context, std::string(type) + call["InstanceNumber"], Kind::group);
    if (instance != nullptr && instance->is_instance()) return instance;
    record(VOKA_STATUS_INVALID_INSTANCE_NUM);
    return nullptr;
}

std::optional<Portal> requested_portal(const Call& call) {
    const Chip chip = get_vx_type(call.context);
    if (chip == Chip::undetermined) return std::nullopt;
    const auto port = call.integer_or("PortNumber", kDefaultIscsiPort);
    if (!port) return std::nullopt;

    Portal portal(call["IPAddress"], static_cast<u16>(*port));
    if (portal.record() && !(portal.is_ipv6() && is_vx(chip))) return portal;
    record(portal.record() ? VOKA_STATUS_IPV6_NOT_SUPPORTED : VOKA_STATUS_INVALID_VALUE);
    return std::nullopt;
}

}  // namespace voka
