// An iSCSI function's interface: addresses, DHCP, VLAN, gateways, ping, and the route and ARP tables.

#include "sim/firmware/network.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <utility>

#include "sim/firmware/storage.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr unsigned kAdd = 1;
constexpr unsigned kDelete = 2;
constexpr unsigned kDhcp = 0x05;
constexpr unsigned kIpv6 = 0x10;
constexpr unsigned kAutomatic = 0x90;
constexpr unsigned kDuplicateAddress = 47;
constexpr std::size_t kMostRoutes = 16;  // of a whole adapter
constexpr std::size_t kMostArpEntries = 64;

// Additional statuses.
constexpr unsigned kTooManyRoutes = 22;
constexpr unsigned kRequestNotSupported = 75;

// Decides both whether a new `Network` gets a link-local address and whether version 1 of the
// interface query is answered.
bool has_ipv6(const Adapter& adapter) {
    return adapter.chip != Chip::vx2 && adapter.chip != Chip::vx3;
}

Network& network_of(const Request& request) {
    return request.function().state<Network>();
}

std::string address_at(const Image& image, std::size_t offset, unsigned type = Network::kIpv4) {
    // The text starts empty, so a failed conversion returns an empty string. Sixteen bytes are
    // read for either family, though IPv4 uses only the first four.
    char text[INET6_ADDRSTRLEN] = "";
    inet_ntop((type & kIpv6) != 0 ? AF_INET6 : AF_INET, image.bytes(offset, 16).data(), text, sizeof text);
    return text;
}

void put_address(Image& image, std::size_t offset, const std::string& address) {
    // The zeros matter: an IPv4 address fills four bytes and leaves the other twelve 0, and an
    // empty address, such as an unset gateway, is written as all zeros.
    std::array<std::uint8_t, 16> bytes{};
    inet_pton(address.find(':') != std::string::npos ? AF_INET6 : AF_INET, address.c_str(), bytes.data());
    image.put_bytes(offset, bytes);
}

/// Fails the command unless the word at `offset` is the interface's handle.
bool names_interface(Request& request, std::size_t offset) {
    if (request.payload.u32(offset) == network_of(request).interface_handle) return true;
    request.fail(kIllegalField);
    return false;
}

/// Whether another station has the address.
bool is_taken(const Request& request, const std::string& address) {
    const auto has_it = [&](const ScsiTarget& target) {
        return std::ranges::count(target.portals, address, &Portal::address) != 0;
    };
    // The first address is the gateway that DHCP hands out. The others are the portals of the
    // host's storage targets.
    return address == "192.0.2.1" || std::ranges::any_of(request.host().state<Storage>().targets, has_it);
}

/// Adds an entry that is not there, or deletes one that is.
template <typename Entry>
void edit(Request& request, unsigned action, std::vector<Entry>& entries, const Entry& entry) {
    // Entries are compared as a whole, so a delete has to give every field as it was added. Adding
    // a duplicate, deleting what is missing and any unknown action all fail and leave the list
    // unchanged.
    const auto found = std::ranges::find(entries, entry);
    if (action == kAdd && found == entries.end()) return entries.push_back(entry);
    if (action != kDelete || found == entries.end()) return request.fail(kFailed);
    entries.erase(found);
}

void get_interfaces(Request& request) {
    request.answer.put_u32(0, 1);
    request.answer.put_u32(4, network_of(request).interface_handle);
}

void get_interface(Request& request) {
    // The request has already been failed by the check, so the handlers just return.
    if (!names_interface(request, 0)) return;
    const Network& network = network_of(request);
    const unsigned type = request.payload.u32(4);
    std::size_t count = 0;
    for (const Network::Address& address : network.addresses) {
        if ((address.type & type & (Network::kIpv4 | kIpv6)) == 0) continue;  // all of the family are listed
        // The counter moves only for listed addresses, so the records stay packed: the first is at
        // 16, the second at 56.
        const std::size_t offset = 16 + 40 * count++;
        request.answer.put_u16(offset, 40);
        request.answer.put_u8(offset + 2, address.type);
        put_address(request.answer, offset + 4, address.address);
        put_address(request.answer, offset + 20, address.mask);
    }
    request.answer.put_u32(0, network.interface_handle);
    request.answer.put_u32(4, network.vlan_tag);
    request.answer.put_u32(8, count);
    // DHCP is reported only when the caller asks for exactly the IPv4 type.
    request.answer.put_u32(12, type == Network::kIpv4 && network.dhcp);
}

void get_interface_v1(Request& request) {
    if (!has_ipv6(request.adapter())) return request.fail(kIllegalRequest, kRequestNotSupported);
    get_interface(request);
    // This must come after `get_interface`, which writes a 32-bit word at the same offset.
    request.answer.put_u16(12, network_of(request).autoconfiguration ? 0x400 : 0x100);
}

void modify_address(Request& request) {
    if (!names_interface(request, 8)) return;
    if (request.payload.u32(0) != 1 || request.payload.u16(12) != 40) return request.fail(kIllegalField);
    const unsigned action = request.payload.u32(4);
    const unsigned type = request.payload.u8(14);
    // Only an IPv4 address has a mask. For other types it stays empty, whatever the payload holds
    // there.
    const Network::Address address{type, address_at(request.payload, 16, type),
                                   type == Network::kIpv4 ? address_at(request.payload, 32) : ""};
    // The answer starts as a copy of the payload, so the status word at 52 has to be set after
    // this.
    request.answer = request.payload;
    // Adding the zero address succeeds without creating an entry.
    if (action == kAdd && address.address == "0.0.0.0") return;
    // A duplicate is reported in the answer only. The command goes on and stores the address.
    if (action == kAdd && is_taken(request, address.address)) request.answer.put_u32(52, kDuplicateAddress);
    edit(request, action, network_of(request).addresses, address);
}

void set_vlan(Request& request) {
    if (names_interface(request, 0)) network_of(request).vlan_tag = request.payload.u32(4);
}

void start_assignment(Request& request) {
    if (!names_interface(request, 0)) return;
    Network& network = network_of(request);
    const unsigned unit = request.function().unit;
    if (request.payload.u32(4) == kDhcp) {
        network.dhcp = true;
        network.addresses.push_back({Network::kIpv4, printed("192.0.2.%u", 200 + unit), "255.255.255.0"});
        network.gateway = "192.0.2.1";
    } else if (request.payload.u32(4) == kAutomatic) {
        network.autoconfiguration = true;
        network.addresses.push_back({Network::kRoutable, printed("2001:db8::a%02x", unit)});
    } else {
        request.fail(kIllegalField);
    }
}

void release_assignment(Request& request) {
    if (!names_interface(request, 0)) return;
    Network& network = network_of(request);
    const unsigned type = request.payload.u32(4);
    if (type != kDhcp && type != kAutomatic) return request.fail(kIllegalField);
    // The exchange clears the flag and tells whether it was set. Releasing what was never assigned
    // therefore succeeds and leaves the addresses alone.
    if (!std::exchange(type == kDhcp ? network.dhcp : network.autoconfiguration, false)) return;

    const unsigned leased = type == kDhcp ? Network::kIpv4 : Network::kRoutable;
    // Addresses are matched by type alone, so all of that type go, however they were added.
    std::erase_if(network.addresses, [&](const Network::Address& address) { return address.type == leased; });
    if (type == kDhcp) network.gateway.clear();
}

// Only the exact IPv6 type selects the IPv6 gateway. Any other value means the IPv4 one.
std::string& gateway_of(const Request& request, unsigned type) {
    return type == kIpv6 ? network_of(request).ipv6_gateway : network_of(request).gateway;
}

void get_gateway(Request& request) {
    request.answer.put_u16(0, 24);
    request.answer.put_u8(3, request.payload.u32(0));
    put_address(request.answer, 4, gateway_of(request, request.payload.u32(0)));
}

void set_gateway(Request& request) {
    const unsigned type = request.payload.u8(7);
    const std::string given = address_at(request.payload, 8, type);
    std::string& gateway = gateway_of(request, type);
    // A gateway can be added only while none is set, and deleted only by naming it. To change it,
    // a caller has to delete the old one first.
    if (request.payload.u32(0) == kAdd && gateway.empty())
        gateway = given;
    else if (request.payload.u32(0) == kDelete && gateway == given)
        gateway.clear();
    else
        request.fail(kFailed);
}

void ping(Request& request) {
    const std::string address = address_at(request.payload, 4, request.payload.u8(3));
    // A ping is answered only while the link is up and another station has the address.
    if (!request.function().port().link_up || !is_taken(request, address)) return request.fail(kFailed);
    request.answer.put_u32(0, 64);
    request.answer.put_u32(4, 1);
}

void get_routes(Request& request) {
    std::size_t offset = 8;
    request.answer.put_u32(0, network_of(request).routes.size());
    for (const Network::RouteEntry& route : network_of(request).routes) {
        // Routes are 64 bytes each from offset 8, so the second starts at 72. `edit_routes` reads
        // its fields at 12, 28 and 52, which are these same places in a record at 8.
        put_address(request.answer, offset + 4, route.destination);
        put_address(request.answer, offset + 20, route.mask);
        put_address(request.answer, offset + 44, route.gateway);
        offset += 64;
    }
}

void edit_routes(Request& request) {
    const Image& payload = request.payload;
    std::size_t count = 0;
    // The limit is shared by the adapter's iSCSI functions, so their routes are added up. A full
    // adapter still allows deletes.
    for (Function* function : request.adapter().functions_of(Protocol::iscsi))
        count += function->state<Network>().routes.size();
    if (payload.u32(0) == kAdd && count >= kMostRoutes) return request.fail(kFailed, kTooManyRoutes);
    edit(request, payload.u32(0), network_of(request).routes,
         {address_at(payload, 12), address_at(payload, 28), address_at(payload, 52)});
}

void get_arp(Request& request) {
    std::size_t offset = 8;
    request.answer.put_u32(0, network_of(request).arp.size());
    for (const Network::ArpEntry& entry : network_of(request).arp) {
        put_address(request.answer, offset + 4, entry.address);
        request.answer.put_bytes(offset + 26, entry.mac);
        offset += 40;
    }
}

void edit_arp(Request& request) {
    auto& table = network_of(request).arp;
    // Unlike routes, ARP entries are limited per function. A full table of 64 entries at 40 bytes,
    // after the 8-byte header, fills the 2568 bytes of the read exactly.
    if (request.payload.u32(0) == kAdd && table.size() >= kMostArpEntries) return request.fail(kFailed);
    Network::ArpEntry entry{address_at(request.payload, 12), {}};
    // The offset 34 is byte 26 of a record at 8, where `get_arp` writes the address too.
    std::ranges::copy(request.payload.bytes(34, 6), entry.mac.begin());
    edit(request, request.payload.u32(0), table, entry);
}

void get_nic_configuration(Request& request) {
    constexpr unsigned k10Gb = 4;
    const bool up = request.function().port().link_up;
    request.answer.put_u32(0, 1);
    // The current speed is 0 while the link is down. The supported speed in the next word stays
    // the same.
    request.answer.put_u32(4, up ? k10Gb : 0);
    request.answer.put_u32(8, k10Gb);
    request.answer.put_u32(12, up);
    request.answer.put_u32(16, 9018);
    request.answer.put_bytes(22, request.function().mac);
}

// The interface query has two versions. Version 1 is listed for all chips, and its handler turns
// away those without IPv6.
const Commands kCommands{
    {2, 6, 0, exactly(24), ping},
    {2, 7, 0, exactly(52), get_nic_configuration},
    {2, 8, 0, exactly(2568), get_arp},
    {2, 9, 0, exactly(48), edit_arp},
    {2, 10, 0, exactly(64000), get_routes},
    {2, 11, 0, exactly(72), edit_routes},
    {2, 14, 0, exactly(8), set_vlan},
    {2, 17, 0, exactly(16), start_assignment},
    {2, 18, 0, exactly(8), release_assignment},
    {2, 21, 0, exactly(56), modify_address},
    {2, 22, 0, exactly(24), get_gateway},
    {2, 23, 0, exactly(28), set_gateway},
    {2, 24, 0, exactly(132), get_interfaces},
    {2, 25, 0, exactly(1296), get_interface},
    {2, 25, 1, exactly(1296), get_interface_v1},
};

}  // namespace

Network::Network(Function& owner)
    : interface_handle(0x1000 + owner.unit),
      addresses{{kIpv4, printed("192.0.2.%u", 100 + owner.unit), "255.255.255.0"}} {
    if (has_ipv6(owner.adapter)) addresses.push_back({kLinkLocal, printed("fe80::1%02x", owner.unit)});
}

std::string Network::address_of(unsigned type) const {
    // The type has to match exactly, and the first such address wins. Without one the result is
    // empty.
    const auto found = std::ranges::find(addresses, type, &Address::type);
    return found != addresses.end() ? found->address : "";
}

}  // namespace voka::sim
