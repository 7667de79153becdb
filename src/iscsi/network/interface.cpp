#include "iscsi/network/interface.hpp"

#include "iscsi/network/network.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {

std::optional<Interface> Interface::find(const Function& function) {
    GET_ALL_IF_ID_PARAMS interfaces{};
    if (ioctl_get_all_if_id(function, interfaces) != kSuccess) {
        record(VOKA_STATUS_GET_INTERFACE_ID);
        return std::nullopt;
    }
    return Interface{function, interfaces.if_hndl_list.front()};
}

std::optional<Interface> Interface::remembered(Node& node) {
    Node* tcpip = enclosing(node, "TCPIPConfiguration");
    if (tcpip == nullptr || !has_interface(*tcpip)) {
        record_unless_said(VOKA_STATUS_FAILED);  // not found yet: nothing can be changed on it
        return std::nullopt;
    }
    Interface interface {
        iscsi_function(node), tcpip->handle().interface_handle
    };
    interface.record_ = &tcpip->handle();
    return interface;
}

std::optional<GET_IF_INFO_PARAMS> Interface::information(u8 ip_type) const {
    GET_IF_INFO_PARAMS payload{};
    store(writable_bytes_of(payload), 0, InterfaceAddresses{handle(), ip_type});
    if (ioctl_get_if_info_params(function, payload) != kSuccess) {
        record(VOKA_STATUS_GET_INTERFACE_INFO);
        return std::nullopt;
    }
    return payload;
}

std::optional<u32> Interface::modify_address(u32 action, u8 ip_type, const IpBytes& address,
                                             const IpBytes& mask) const {
    ISCSI_IP_ADDR_RECORD_PARAMS payload{
        .record_entry_count = 1,
        .action = action,
        .interface_hndl = handle(),
        .ip_address = {.SizeOfStructure = sizeof(IP_ADDRESS_SUBNET_FORMAT),
                       .IPType = ip_type,
                       .IPAddress = address,
                       .SubNetMask = mask},
    };
    if (ioctl_modify_ip_entry(function, payload) != kSuccess) {
        record(VOKA_STATUS_CANNOT_MODIFY_IP_RECORD);
        return std::nullopt;
    }
    return payload.status;
}

Status Interface::start_assignment(u8 ip_type) const {
    const CONFIGURE_STATELESS_IP_ADDR_PARAMS_IN request{.addresses = {handle(), ip_type}, .flags = 1, .retry_count = 1};
    const Status status = ioctl_config_dhcp.send(function, request);
    if (status == kSuccess) return kSuccess;
    // The refusal says why itself, whatever a step before it that the action passes over left.
    record(reason_of_refusal(status, VOKA_STATUS_CANNOT_ENABLE_DHCP));
    return kFailed;
}

Status Interface::release_assignment(u8 ip_type) const {
    const RELEASE_STATELESS_IP_ADDR_PARAMS_IN request{handle(), ip_type};
    return ioctl_release_dhcp.send(function, request) == kSuccess ? kSuccess : fail(VOKA_STATUS_CANNOT_DISABLE_DHCP);
}

void Interface::refresh() const {
    if (record_ == nullptr) return;
    const KeptStatus before;
    if (const auto found = find(function)) record_->interface_handle = found->handle();
    before.put_back();
}

std::optional<IpBytes> read_default_gateway(const Function& function, u8 ip_type) {
    IP_ADDRESS_FORMAT gateway{};
    if (ioctl_get_default_gateway(function, le32(ip_type), gateway) != kSuccess) {
        record(VOKA_STATUS_CANNOT_GET_GATEWAY);
        return std::nullopt;
    }
    return gateway.IPAddress;
}

Status modify_default_gateway(const Function& function, u32 action, const IP_ADDRESS_FORMAT& gateway) {
    if (ioctl_set_default_gateway.send(function, MODIFY_DEFAULT_ROUTE_PARAMS_IN{action, gateway}) == kSuccess) {
        return kSuccess;
    }
    return fail(VOKA_STATUS_CANNOT_SET_GATEWAY);
}

}  // namespace voka
