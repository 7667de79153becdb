// An iSCSI function's IPv6 addresses and default gateway. VX2 and VX3 have none.
#include "iscsi/handlers.hpp"
#include "iscsi/network/interface.hpp"
#include "iscsi/network/network.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

/// One of the three addresses that a client can see and configure.
struct AddressSlot {
    const char* address_type;  ///< as ConfigureIPv6Address names it
    const char* property;
    u8 ip_type;
    unsigned which;  ///< its place among the interface's addresses of that type
};

constexpr AddressSlot kLinkLocal{"0", "InitiatorLinkLocalAddress", kIpTypeV6LinkLocal, 0};
constexpr AddressSlot kRoutable1{"1", "InitiatorRoutableAddress1", kIpTypeV6Routable, 0};
constexpr AddressSlot kRoutable2{"2", "InitiatorRoutableAddress2", kIpTypeV6Routable, 1};
constexpr AddressSlot kSlots[] = {kLinkLocal, kRoutable1, kRoutable2};

constexpr char kAutoAssign[] = "AutoAssign";
constexpr char kDhcp[] = "DHCP";

/// The first that is set names the state.
constexpr Named kStates[] = {
    {kConfiguredAutomatically, kAutoAssign}, {kConfiguredByDhcp, kDhcp}, {kConfiguredStatically, "Static"}};

bool lacks_ipv6(Node& node) {
    return is_vx(get_vx_type(node));
}

/// Zeros for an empty slot; nothing, with the last status 98 or 99, when the interface cannot be read.
std::optional<Ipv6> VOKA_get_IPv6configuration_properties(const Function& function, const AddressSlot& slot) {
    const auto interface = Interface::find(function);
    const auto information = interface ? interface->information(slot.ip_type) : std::nullopt;
    if (!information) return std::nullopt;

    const std::size_t count = std::min<std::size_t>(information->ip_address_count, information->ip_address.size());
    unsigned seen = 0;
    for (const IP_ADDRESS_SUBNET_FORMAT& address : std::span(information->ip_address).first(count)) {
        if (address.IPType == slot.ip_type && seen++ == slot.which) return address.IPAddress;
    }
    return Ipv6{};
}

/// An address that cannot be read shows as none; the read's status stays for the client to see.
Status answer_address(Node& property, Value& value, const AddressSlot& slot) {
    const auto address = VOKA_get_IPv6configuration_properties(iscsi_function(property), slot);
    return answer(property, value, ipv6_text(address.value_or(Ipv6{})));
}

/// The address that a property reads as now; zeros where there is none.
std::optional<Ipv6> read_address(Node& ipv6, std::string_view name) {
    const auto text = read_property(ipv6, name);
    if (!text) return std::nullopt;
    return parse_ipv6(*text).value_or(Ipv6{});
}

/// Deletes the address that a slot shows. Gives what it deleted (zeros for none), or nothing when that failed.
std::optional<Ipv6> VOKA_delete_ipv6_address(const Interface& interface, Node& ipv6, const AddressSlot& slot) {
    const auto shown = read_property(ipv6, slot.property);
    if (!shown) return std::nullopt;
    const auto address = parse_ipv6(*shown);
    if (!address) {
        voka_set_last_status(VOKA_STATUS_INVALID_VALUE, "Invalid Value.");
        return Ipv6{};
    }
    if (all_zero(*address) || interface.modify_address(kDeleteEntry, slot.ip_type, *address)) return *address;
    log_info("%s:ioctl_modify_ip_entry failed\n", __func__);
    return std::nullopt;
}

void put_back_address(const Interface& interface, const AddressSlot& slot, const Ipv6& old) {
    if (!all_zero(old)) interface.modify_address(kAddEntry, slot.ip_type, old);
}

/// Gives back the address that a change took from a slot. The firmware lists addresses in the order that they were
/// added, and the second routable address has moved up into the first one's place meanwhile, so it goes again and
/// comes back behind.
void put_back_address_in_place(const Interface& interface, const AddressSlot& slot, const Ipv6& old) {
    if (all_zero(old) || slot.property != kRoutable1.property) return put_back_address(interface, slot, old);
    const Ipv6 second = VOKA_get_IPv6configuration_properties(interface.function, kRoutable1).value_or(Ipv6{});
    const bool moves = !all_zero(second) && interface.modify_address(kDeleteEntry, slot.ip_type, second);
    put_back_address(interface, slot, old);
    if (moves) put_back_address(interface, kRoutable2, second);
}

Status modify_gateway(const Function& function, u32 action, const Ipv6& gateway) {
    return modify_default_gateway(function, action, ip_address_format(gateway, kIpTypeV6));
}

/// Gives the gateway that it deleted (zeros for none), or nothing when that failed.
std::optional<Ipv6> VOKA_delete_IPv6Gateway(const Function& function, Node& ipv6) {
    const auto gateway = read_address(ipv6, "DefaultIPv6Gateway");
    if (!gateway || all_zero(*gateway)) return gateway;
    if (modify_gateway(function, kDeleteEntry, *gateway) != kSuccess) return std::nullopt;
    return gateway;
}

/// Deletes the gateway before another change, which a failure stops.
std::optional<Ipv6> delete_gateway_before(const char* change, const Function& function, Node& ipv6) {
    const auto gateway = VOKA_delete_IPv6Gateway(function, ipv6);
    if (!gateway) log_error("%s:Deleteing Gateway Address failed.\n", change);
    return gateway;
}

void put_back_gateway(const Function& function, const Ipv6& old) {
    if (!all_zero(old)) modify_gateway(function, kAddEntry, old);
}

/// The interface that an action configures; nothing, with the last status 291, on a chip without IPv6.
std::optional<Interface> configurable_interface(Node& ipv6) {
    if (!lacks_ipv6(ipv6)) return Interface::remembered(ipv6);
    record(VOKA_STATUS_OPERATION_NOT_SUPPORTED);
    return std::nullopt;
}

/// Whether the interface is given its routable addresses (either way that AutoAssignEnable starts), as IPv6State
/// shows. A state that cannot be read counts as not, and leaves the last status as it was.
bool assigns_automatically(Node& ipv6) {
    const KeptStatus before;
    const auto state = read_property(ipv6, "IPv6State");
    before.put_back();
    return state == kAutoAssign || state == kDhcp;
}

Status read_state(Node& property) {
    const Function function = iscsi_function(property);
    const auto interface = Interface::find(function);
    if (!interface) return kFailed;

    GET_IF_INFO_PARAMS_V1 payload{};
    store(writable_bytes_of(payload), 0, InterfaceAddresses{interface->handle(), kIpTypeV6});
    const Status status = ioctl_get_if_info_params_v1(function, payload);
    if (status == VOKA_STATUS_INVALID_REQUEST) {
        property.set_value(kNotAvailable);
        return kSuccess;
    }
    if (status != kSuccess) return fail(VOKA_STATUS_GET_INTERFACE_INFO);

    const auto is_set = [&](const Named& state) { return (payload.config_states & state.code) != 0; };
    if (const auto* state = std::ranges::find_if(kStates, is_set); state != std::end(kStates)) {
        property.set_value(state->name);
    }
    return kSuccess;
}

}  // namespace

void read_routable_addresses(const Function& function, Node& tcpip) {
    for (const AddressSlot& slot : {kRoutable1, kRoutable2}) {
        const Ipv6 address = VOKA_get_IPv6configuration_properties(function, slot).value_or(Ipv6{});
        set_prop_val(subgroup(tcpip, "IPv6Configuration"), slot.property, ipv6_text(address));
    }
}

Status handle_IPv6State(Node& property, Value& value, Operation) {
    if (lacks_ipv6(property)) return answer(property, value, kNotAvailable);
    const Status status = read_state(property);
    answer_cached(property, value);
    return status;
}

Status handle_InitiatorLinkLocalAddress(Node& property, Value& value, Operation) {
    return lacks_ipv6(property) ? answer(property, value, kNotAvailable) : answer_address(property, value, kLinkLocal);
}

Status handle_InitiatorRoutableAddress(Node& property, Value& value, Operation) {
    return answer_address(property, value, property.name() == kRoutable1.property ? kRoutable1 : kRoutable2);
}

Status handle_DefaultIPv6Gateway(Node& property, Value& value, Operation operation) {
    if (lacks_ipv6(property)) return answer(property, value, kNotAvailable);
    const Function function = iscsi_function(property);
    if (operation == Operation::get) {
        const auto gateway = read_default_gateway(function, kIpTypeV6);
        return gateway ? answer(property, value, ipv6_text(*gateway)) : kFailed;
    }

    const auto gateway = parse_ipv6(value);
    if (!gateway || all_zero(*gateway)) return fail(VOKA_STATUS_API_INVALID_VALUE);
    const auto old = delete_gateway_before(__func__, function, property.parent());
    if (!old) return kFailed;
    if (modify_gateway(function, kAddEntry, *gateway) == kSuccess) return kSuccess;
    return put_back_after_refusal([&] { put_back_gateway(function, *old); });
}

Status do_DeleteDefaultIPv6Gateway(Call& call) {
    const auto interface = configurable_interface(call.context);
    return interface && VOKA_delete_IPv6Gateway(interface->function, call.context) ? kSuccess : kFailed;
}

Status do_AutoAssignEnable(Call& call) {
    const auto interface = configurable_interface(call.context);
    if (!interface) return kFailed;
    const auto gateway = delete_gateway_before(__func__, interface->function, call.context);
    if (!gateway) return kFailed;

    // The second first: without the first, it would take its place. An address that stays does not hinder assignment.
    const Ipv6 second = VOKA_delete_ipv6_address(*interface, call.context, kRoutable2).value_or(Ipv6{});
    const Ipv6 first = VOKA_delete_ipv6_address(*interface, call.context, kRoutable1).value_or(Ipv6{});

    // The firmware has one request for both values of Type.
    if (interface->start_assignment(kIpTypeV6Automatic) == kSuccess) return kSuccess;
    log_error("%s:Failed to AutoAssignEnabled\n", __func__);
    return put_back_after_refusal(*interface, [&] {
        put_back_address(*interface, kRoutable1, first);
        put_back_address(*interface, kRoutable2, second);
        put_back_gateway(interface->function, *gateway);
    });
}

Status do_AutoAssignDisable(Call& call) {
    const auto interface = configurable_interface(call.context);
    return interface ? interface->release_assignment(kIpTypeV6Automatic) : kFailed;
}

Status do_ConfigureIPv6Address(Call& call) {
    const auto interface = configurable_interface(call.context);
    if (!interface) return kFailed;
    const auto* slot = std::ranges::find(kSlots, call["AddressType"], &AddressSlot::address_type);
    const auto address = parse_ipv6(call["IPAddress"]);
    if (slot == std::end(kSlots) || !address) return fail(VOKA_STATUS_API_INVALID_VALUE);
    const std::string text = ipv6_text(*address);

    const auto old = VOKA_delete_ipv6_address(*interface, call.context, *slot);
    if (!old) {
        log_error("%s:Failed to delete ipaddress %s with iptype %d\n", __func__, text.c_str(), slot->ip_type);
        return kFailed;
    }
    if (all_zero(*address)) {
        log_error("%s:IPv6address = %s.So returning success\n", __func__, text.c_str());
        return kSuccess;
    }
    const auto put_back_old = [&] { put_back_address_in_place(*interface, *slot, *old); };
    const bool routable = slot->ip_type == kIpTypeV6Routable;
    const bool was_assigning = routable && assigns_automatically(call.context);
    if (routable && interface->release_assignment(kIpTypeV6Automatic) != kSuccess) {
        return put_back_after_refusal(*interface, put_back_old);
    }

    // The release ended the assignment, and the addresses that it had given went with it.
    const auto put_back_all = [&] {
        if (was_assigning) interface->start_assignment(kIpTypeV6Automatic);
        put_back_old();
    };
    const auto verdict = interface->modify_address(kAddEntry, slot->ip_type, *address);
    if (!verdict) {
        log_error("%s:ioctl_modify_ip_entry failed\n", __func__);
        return put_back_after_refusal(*interface, put_back_all);
    }
    if (*verdict == kAddressAccepted) return set_prop_val(call.context, slot->property, text);
    if (*verdict == kAddressIsDuplicate) return fail(VOKA_STATUS_IPADDR_DUP_DETECTED);
    // The firmware did not take the address, which leaves the interface as bare as a refused command does.
    log_error("%s: ioctl_modify_ip_entry succeded,but the status of the given IP is %d\n", __func__,
              static_cast<int>(*verdict));
    fail(VOKA_STATUS_CANNOT_MODIFY_IP_RECORD);
    return put_back_after_refusal(*interface, put_back_all);
}

}  // namespace voka
