// An iSCSI function's IPv4 address, DHCP, VLAN and default gateway, and ping. The firmware holds all of them.
#include "iscsi/handlers.hpp"
#include "iscsi/network/interface.hpp"
#include "iscsi/network/network.hpp"
#include "iscsi/session/boot.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

constexpr char kNoAddress[] = "0.0.0.0";

// States that the firmware gives an address that it took, worth a line in the log.
constexpr u32 kNotedAddressStates[] = {11, 13};

void cache_vlan(Node& tcpip, u32 tag) {
    const bool enabled = tag != kVlanOff;
    set_prop_val(tcpip, "VLANEnabled", true_false(enabled));
    set_prop_val(tcpip, "VLANId", enabled ? decimal(bits(tag, 0, kVlanIdWidth)) : "");
    set_prop_val(tcpip, "Priority", enabled ? decimal(bits(tag, kVlanPriorityBit, kVlanPriorityWidth)) : "");
}

Status cache_interface(const Interface& interface, Node& tcpip) {
    const auto information = interface.information(kIpTypeV4);
    if (!information) {
        log_error("ioctl_get_if_info_params failed\n");
        return kFailed;
    }

    const auto first = information->ip_address_count != 0 ? information->ip_address[0] : IP_ADDRESS_SUBNET_FORMAT{};
    set_prop_val(tcpip, "InitiatorIPAddress", ipv4_text(ipv4_of(first.IPAddress)));
    set_prop_val(tcpip, "InitiatorSubnetMask", ipv4_text(ipv4_of(first.SubNetMask)));
    set_prop_val(tcpip, "DHCPEnabled", true_false(information->dhcp_state != 0));
    cache_vlan(tcpip, information->vlan_priority);
    return kSuccess;
}

/// Reads the whole group anew. Returns 1 when that fails, and with the last status `refusal` while DHCP is on.
Status require_static_addressing(Node& tcpip, Status refusal) {
    const auto dhcp = read_property(tcpip, "DHCPEnabled");
    if (!dhcp) return kFailed;
    return *dhcp == "True" ? fail(refusal) : kSuccess;
}

/// Zeros are how a client takes the address off the interface.
std::optional<Ipv4> address_or_none(std::string_view text, AddressType type) {
    return text == kNoAddress ? Ipv4{} : validateIPAddress(text, type);
}

struct Ipv4Address {
    Ipv4 address;
    Ipv4 mask;
};

/// The address that a change takes off the interface first, as the group last read it; none without a usable one.
std::optional<Ipv4Address> configured_address(Node& tcpip) {
    const auto address = validateIPAddress(cached(tcpip, "InitiatorIPAddress"), AddressType::host);
    const auto mask = validateIPAddress(cached(tcpip, "InitiatorSubnetMask"), AddressType::nonzero);
    if (!address || !mask) return std::nullopt;
    return Ipv4Address{*address, *mask};
}

Status delete_address(const Interface& interface, Node& tcpip, const std::optional<Ipv4Address>& old) {
    return old ? VOKA_delete_ip_from_firmware(interface.function, tcpip, old->address, old->mask) : kSuccess;
}

void put_back_address(const Interface& interface, const std::optional<Ipv4Address>& old) {
    if (old) interface.modify_address(kAddEntry, kIpTypeV4, ip_bytes(old->address), ip_bytes(old->mask));
}

Status delete_gateway(const Function& function, const Ipv4& gateway) {
    return modify_default_gateway(function, kDeleteEntry, {.IPType = kIpTypeV4, .IPAddress = ip_bytes(gateway)});
}

Status add_gateway(const Function& function, const Ipv4& gateway) {
    return modify_default_gateway(function, kAddEntry, ip_address_format(ip_bytes(gateway), kIpTypeV4));
}

/// The gateway that a property shows; none when it shows no usable one.
std::optional<Ipv4> shown_gateway(std::string_view shown) {
    return validateIPAddress(shown, AddressType::host);
}

Status delete_gateway_if_any(const Function& function, const std::optional<Ipv4>& gateway) {
    return gateway ? delete_gateway(function, *gateway) : kSuccess;
}

void put_back_gateway(const Function& function, const std::optional<Ipv4>& old) {
    if (old) add_gateway(function, *old);
}

Status log_old_gateway_kept(Status status) {
    if (status != kSuccess) log_error("Could not DEL the old address!!\n");
    return status;
}

Status set_vlan(Node& tcpip, u32 tag) {
    const auto interface = Interface::remembered(tcpip);
    if (!interface) return kFailed;
    if (ioctl_set_vlan_params.send(interface->function, VLAN_SET_PARAMS_IN{interface->handle(), tag}) != kSuccess) {
        return fail(VOKA_STATUS_CANNOT_SET_VLAN);
    }
    return cache_interface(*interface, tcpip);
}

}  // namespace

Status get_all_interfaces(const Function& function, Node& tcpip) {
    const auto interface = Interface::find(function);
    if (!interface) {
        log_error("ioctl_get_all_if_id failed\n");
        return kFailed;
    }
    NodeHandle& kept = tcpip.handle();
    kept.vx_port_number = function.vx_port_number;
    kept.interface_handle = interface->handle();
    if (cache_interface(*interface, tcpip) == kSuccess) return kSuccess;
    log_error("get_if_info_params failed\n");
    return kFailed;
}

Status get_if_info_params(const Function& function, Node& tcpip) {
    return cache_interface({function, tcpip.handle().interface_handle}, tcpip);
}

Status VOKA_delete_ip_from_firmware(const Function& function, Node& tcpip, const Ipv4& address, const Ipv4& mask) {
    const Interface owner{function, tcpip.handle().interface_handle};
    if (owner.modify_address(kDeleteEntry, kIpTypeV4, ip_bytes(address), ip_bytes(mask))) return kSuccess;
    log_info("%s: ioctl_modify_ip_entry failed\n", __func__);
    return kFailed;
}

Status handle_tcpip_properties(Node& property, Value& value, Operation) {
    if (get_all_interfaces(iscsi_function(property), property.parent()) != kSuccess) {
        log_error("get_all_interfaces failed\n");
        return kFailed;
    }
    return answer_cached(property, value);
}

Status do_ConfigureIPAddress(Call& call) {
    Node& tcpip = call.context;
    const auto interface = Interface::remembered(tcpip);
    if (!interface || require_static_addressing(tcpip, VOKA_STATUS_ENABLED_DHCP) != kSuccess) return kFailed;
    if (check_for_boot_session(*interface->function.group) != kSuccess) return kFailed;

    const auto address = address_or_none(call["IPAddress"], AddressType::host);
    const auto mask = address_or_none(call["SubnetMask"], AddressType::subnet_mask);
    if (!address || !mask) return fail(VOKA_STATUS_API_INVALID_VALUE);
    if (cached(tcpip, "InitiatorIPAddress") == call["IPAddress"] &&
        cached(tcpip, "InitiatorSubnetMask") == call["SubnetMask"]) {
        return notice(VOKA_STATUS_ALREADY_CONFIGURED_IP);
    }

    const auto old = configured_address(tcpip);
    if (delete_address(*interface, tcpip, old) != kSuccess) return kFailed;
    const auto verdict = interface->modify_address(kAddEntry, kIpTypeV4, ip_bytes(*address), ip_bytes(*mask));
    if (!verdict) {
        log_error("%s: ioctl_modify_ip_entry failed\n", __func__);
        return put_back_after_refusal(*interface, [&] { put_back_address(*interface, old); });
    }
    if (std::ranges::find(kNotedAddressStates, *verdict) != std::end(kNotedAddressStates)) {
        log_error("%s: ioctl_modify_ip_entry succeded,but the status of the given IP is %d\n", __func__,
                  static_cast<int>(*verdict));
    }
    // The firmware keeps a duplicate address, so the action has been done.
    return *verdict == kAddressIsDuplicate ? notice(VOKA_STATUS_IPADDR_DUP_DETECTED) : kSuccess;
}

Status do_DHCPEnable(Call& call) {
    Node& tcpip = call.context;
    if (!Interface::remembered(tcpip)) return kFailed;
    if (read_property(tcpip, "DHCPEnabled") == "True") return notice(VOKA_STATUS_ALREADY_CONFIGURED_DHCP);

    // Neither a set nor a deletion updates the cached gateway, so the firmware is asked.
    const auto gateway = read_property(tcpip, "DefaultGateway");
    const auto interface = Interface::remembered(tcpip);
    if (!gateway || !interface || check_for_boot_session(*interface->function.group) != kSuccess) return kFailed;

    const auto old_address = configured_address(tcpip);
    if (delete_address(*interface, tcpip, old_address) != kSuccess) return kFailed;
    const auto put_back_address_only = [&] { put_back_address(*interface, old_address); };
    const auto old_gateway = shown_gateway(*gateway);
    if (delete_gateway_if_any(interface->function, old_gateway) != kSuccess) {
        log_error("In %s: Could not delete the old default gateway address\n", __func__);
        return put_back_after_refusal(*interface, put_back_address_only);
    }
    // The gateway goes back after the address that makes it reachable.
    const auto put_back_both = [&] {
        put_back_address_only();
        put_back_gateway(interface->function, old_gateway);
    };
    if (interface->start_assignment(kIpTypeV4Dhcp) != kSuccess) {
        log_error("%s: ioctl_config_dhcp failed\n", __func__);
        return put_back_after_refusal(*interface, put_back_both);
    }

    const auto dhcp = read_property(tcpip, "DHCPEnabled");
    if (!dhcp) return kFailed;
    if (*dhcp != "False") return kSuccess;
    // The firmware took the request but has not turned DHCP on, so the interface would be left without an address.
    fail(VOKA_STATUS_CANNOT_ENABLE_DHCP);
    return put_back_after_refusal(*interface, put_back_both);
}

Status do_DHCPDisable(Call& call) {
    Node& tcpip = call.context;
    const auto interface = Interface::remembered(tcpip);
    if (!interface || check_for_boot_session(*interface->function.group) != kSuccess) return kFailed;
    if (interface->release_assignment(kIpTypeV4Dhcp) != kSuccess) return kFailed;

    set_prop_val(tcpip, "DHCPEnabled", "False");
    set_prop_val(tcpip, "InitiatorIPAddress", kNoAddress);
    return set_prop_val(tcpip, "InitiatorSubnetMask", kNoAddress);
}

Status do_ConfigureVLAN(Call& call) {
    const auto id = call.integer("VLANId");
    const auto priority = call.integer_or("Priority", 0);
    if (!id || !priority) return kFailed;
    return set_vlan(call.context, with_bits(*id, kVlanPriorityBit, kVlanPriorityWidth, *priority));
}

Status do_VLANDisable(Call& call) {
    return set_vlan(call.context, kVlanOff);
}

Status handle_DefaultGateway(Node& property, Value& value, Operation operation) {
    const Function function = iscsi_function(property);
    const auto field = read_default_gateway(function, kIpTypeV4);
    if (!field) {
        log_error("Get Def Gateway failed!!\n");
        return kFailed;
    }
    const Ipv4 current = ipv4_of(*field);
    if (operation == Operation::get) {
        log_info("DefaultGateway = %d.%d.%d.%d\n", current[0], current[1], current[2], current[3]);
        return answer(property, value, ipv4_text(current));
    }

    if (require_static_addressing(property.parent(), VOKA_STATUS_CANNOT_SET_DEFAULT_GATEWAY) != kSuccess) {
        return kFailed;
    }
    const auto gateway = validateIPAddress(value, AddressType::host);
    if (!gateway) return fail(VOKA_STATUS_API_INVALID_VALUE);
    const bool replaces = current.front() != 0;
    if (replaces && log_old_gateway_kept(delete_gateway(function, current)) != kSuccess) return kFailed;
    if (add_gateway(function, *gateway) == kSuccess) return kSuccess;
    log_error("Could not ADD the new address!!\n");
    return put_back_after_refusal([&] {
        if (replaces) add_gateway(function, current);
    });
}

Status do_DeleteDefaultGateway(Call& call) {
    Node& tcpip = call.context;
    const auto interface = Interface::remembered(tcpip);
    if (!interface || require_static_addressing(tcpip, VOKA_STATUS_ENABLED_DHCP) != kSuccess) return kFailed;
    const auto gateway = read_property(tcpip, "DefaultGateway");
    return gateway ? log_old_gateway_kept(delete_gateway_if_any(interface->function, shown_gateway(*gateway)))
                   : kFailed;
}

Status do_Ping(Call& call) {
    log_info("%s:params[0] = %s\n", __func__, printable(call["IPAddress"]).c_str());

    auto destination = parse_ip_address(call["IPAddress"], AddressType::host);
    if (!destination) return fail(VOKA_STATUS_API_INVALID_VALUE);
    destination->SizeOfStructure = 0;
    const Status status = ioctl_ping.send(iscsi_function(call.context), *destination);
    return status == kSuccess ? kSuccess : fail(VOKA_STATUS_PING_FAILED);
}

}  // namespace voka
