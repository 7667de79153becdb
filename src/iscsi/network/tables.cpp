// The route and ARP tables: one instance for each of the firmware's entries, as of the last read.
#include <set>

#include "firmware/wire/ip_tables.hpp"
#include "frame/handler.hpp"
#include "iscsi/action_parameters.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/network/network.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

constexpr char kRouteEntry[] = "RouteTableEntry";
constexpr char kArpEntry[] = "ARPTableEntry";

struct Ipv4Route {
    Ipv4 destination;
    Ipv4 mask;
    Ipv4 gateway;

    auto operator<=>(const Ipv4Route&) const = default;
};

Ipv4 cached_address(Node& entry, std::string_view name) {
    return validateIPAddress(cached(entry, name), AddressType::any).value_or(Ipv4{});
}

Ipv4Route route_of(Node& entry) {
    return {cached_address(entry, "Destination"), cached_address(entry, "SubnetMask"),
            cached_address(entry, "Gateway")};
}

std::optional<std::vector<Ipv4Route>> fetch_routes(const Function& function) {
    Buffer payload(GET_ROUTE_TABLE_PARAMS::kPayloadSize);
    if (ioctl_Fetch_Route_Table(function, payload) != kSuccess) return std::nullopt;

    const ByteView table(payload);
    const auto head = table.read_padded<GET_ROUTE_TABLE_PARAMS>();
    std::vector<Ipv4Route> routes;
    for (const auto& [subnet, next_hop] : table.records<ROUTE_TABLE_ENTRY>(sizeof head, head.route_entry_count)) {
        routes.push_back({ipv4_of(subnet.IPAddress), ipv4_of(subnet.SubNetMask), ipv4_of(next_hop.IPAddress)});
    }
    return routes;
}

Status edit_route_table(Node& table, u32 action, const Ipv4Route& route) {
    const Function function = iscsi_function(table);
    EDIT_ROUTE_TABLE_PARAMS request{.route_entry_type = action};
    request.route_entry.ip_address_subnet.IPAddress = ip_bytes(route.destination);
    request.route_entry.ip_address_subnet.SubNetMask = ip_bytes(route.mask);
    request.route_entry.next_hop.IPAddress = ip_bytes(route.gateway);
    const Status status = ioctl_Save_Route_Table.send(function, request);
    if (status == VOKA_STATUS_EXCEED_ROUTE_ENTRIES && action == kAddEntry) return fail(status);
    if (status != kSuccess) return fail(VOKA_STATUS_CANNOT_SAVE_ROUTE);
    return get_routeEntry_attribs(function, table.parent());
}

/// The first instance remembers `origin`, so that a saved configuration repeats that call.
Status rebuild_arp_table(const Function& function, Node& table, const Call* origin) {
    GET_ARP_TABLE_PARAMS payload{};
    if (ioctl_Fetch_ARP_Table(function, payload) != kSuccess) return fail(VOKA_STATUS_GET_ARP_TABLE);
    // A count that the table cannot hold is a garbled answer: the instances stay as they were.
    if (payload.arp_entry_count > payload.arp_entries.size()) return fail(VOKA_STATUS_GET_ARP_TABLE);
    if (purge_nodes_within(table, kArpEntry) != kSuccess) return kFailed;

    for (const ARP_TABLE_ENTRY& listed : std::span(payload.arp_entries).first(payload.arp_entry_count)) {
        Node* entry = initialize_ARPTableEntry(table, std::exchange(origin, nullptr));
        if (entry == nullptr) return kFailed;
        set_prop_val(*entry, "IPAddress", ipv4_text(ipv4_of(listed.ip_address.IPAddress)));
        set_prop_val(*entry, "MACAddress", mac_text(listed.mac_address.MACAddress));
    }
    return kSuccess;
}

Status edit_arp_table(const Call& call, u32 action, const Ipv4& address, const Mac& mac) {
    const Function function = iscsi_function(call.context);
    EDIT_ARP_TABLE_PARAMS request{.arp_entry_type = action};
    request.arp_entry.ip_address.IPAddress = ip_bytes(address);
    request.arp_entry.mac_address.MACAddress = mac;
    if (ioctl_Save_Arp_Table.send(function, request) != kSuccess) return fail(VOKA_STATUS_CANNOT_SAVE_ARP);
    // A repeated deletion would hit whichever entry has that number by then.
    return rebuild_arp_table(function, call.context, action == kAddEntry ? &call : nullptr);
}

}  // namespace

Status get_routeEntry_attribs(const Function& function, Node& tcpip) {
    const auto routes = fetch_routes(function);
    if (!routes) return fail(VOKA_STATUS_GET_ROUTE_TABLE);

    Node& table = subgroup(tcpip, "RouteTable");
    const std::set<Ipv4Route> listed(routes->begin(), routes->end());
    std::set<Ipv4Route> shown;
    for (Node& entry : instances(table, kRouteEntry)) {
        if (const Ipv4Route route = route_of(entry); listed.contains(route)) {
            shown.insert(route);
        } else {
            delete_node(entry);
        }
    }
    for (const Ipv4Route& route : *routes) {
        if (!shown.insert(route).second) continue;
        Node* entry = initialize_RouteTableEntry(table);
        if (entry == nullptr) return kFailed;
        set_prop_val(*entry, "Destination", ipv4_text(route.destination));
        set_prop_val(*entry, "SubnetMask", ipv4_text(route.mask));
        set_prop_val(*entry, "Gateway", ipv4_text(route.gateway));
    }
    return kSuccess;
}

Status do_RefreshRouteTableEntry(Call& call) {
    return get_routeEntry_attribs(iscsi_function(call.context), call.context.parent());
}

Status do_AddRouteTableEntry(Call& call) {
    const auto destination = validateIPAddress(call["Destination"], AddressType::host);
    const auto mask = validateIPAddress(call["SubnetMask"], AddressType::nonzero);
    const auto gateway = validateIPAddress(call["Gateway"], AddressType::host);
    if (!destination || !mask || !gateway) return fail(VOKA_STATUS_API_INVALID_VALUE);
    log_info("gateway is %d %d  %d %d\n", (*gateway)[0], (*gateway)[1], (*gateway)[2], (*gateway)[3]);
    return edit_route_table(call.context, kAddEntry, {*destination, *mask, *gateway});
}

Status do_DeleteRouteTableEntry(Call& call) {
    Node* entry = selected_instance(call, kRouteEntry);
    if (entry == nullptr) return kFailed;
    // The table's refresh would keep an instance that a link stands for, whose route the firmware no longer has.
    if (is_held_by_link(*entry)) return VOKA_STATUS_RESOURCE_BUSY;
    return edit_route_table(call.context, kDeleteEntry, route_of(*entry));
}

Status VOKA_delete_available_routes(Node& iscsi_phba) {
    Node& table = subgroup(iscsi_phba, "Network/TCPIPConfiguration/RouteTable");
    if (run_action(table, "RefreshRouteTableEntry") != kSuccess) return kFailed;

    while (const std::size_t count = table.run_of(kRouteEntry).size()) {
        log_info("%s:count = %d\n", __func__, static_cast<int>(count));
        for (Node& entry : instances(table, kRouteEntry)) {
            const bool still_listed = find_instance(table, kRouteEntry, entry.instance()) == &entry;
            if (still_listed && edit_route_table(table, kDeleteEntry, route_of(entry)) != kSuccess) return kFailed;
        }
        // The firmware may accept a deletion and keep the route.
        if (table.run_of(kRouteEntry).size() >= count) return fail(VOKA_STATUS_CANNOT_SAVE_ROUTE);
    }
    return kSuccess;
}

Status get_Arp_Entry_attribs(const Function& function, Node& tcpip) {
    return rebuild_arp_table(function, subgroup(tcpip, "ARPTable"), nullptr);
}

Status do_RefreshARPTableEntry(Call& call) {
    return get_Arp_Entry_attribs(iscsi_function(call.context), call.context.parent());
}

Status do_AddARPTableEntry(Call& call) {
    const auto address = validateIPAddress(call["IPAddress"], AddressType::host);
    const auto mac = validateMACAddress(call["MACAddress"]);
    if (!address || !mac) return fail(VOKA_STATUS_API_INVALID_VALUE);
    return edit_arp_table(call, kAddEntry, *address, *mac);
}

Status do_DeleteARPTableEntry(Call& call) {
    Node* entry = selected_instance(call, kArpEntry);
    if (entry == nullptr) return kFailed;
    if (is_held_by_link(*entry)) return VOKA_STATUS_RESOURCE_BUSY;
    const Mac mac = validateMACAddress(cached(*entry, "MACAddress")).value_or(Mac{});
    return edit_arp_table(call, kDeleteEntry, cached_address(*entry, "IPAddress"), mac);
}

}  // namespace voka
