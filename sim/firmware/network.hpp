#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/model/host.hpp"

namespace voka::sim {

/// The IP state of one iSCSI function: `function.state<Network>()`. Addresses are dotted, or IPv6 in the short form.
struct Network {
    static constexpr unsigned kIpv4 = 0x01;
    static constexpr unsigned kRoutable = 0x30;
    static constexpr unsigned kLinkLocal = 0x50;
    static constexpr std::uint32_t kNoVlan = 0xFFFF;

    struct Address {
        bool operator==(const Address&) const = default;
        unsigned type;
        std::string address;
        std::string mask{};  ///< of an IPv4 address
    };
    struct RouteEntry {
        bool operator==(const RouteEntry&) const = default;
        std::string destination;
        std::string mask;
        std::string gateway;
    };
    struct ArpEntry {
        bool operator==(const ArpEntry&) const = default;
        std::string address;
        Mac mac;
    };

    /// In 192.0.2.0/24 behind 192.0.2.1, with one route and one ARP entry, and a link-local address if it has IPv6.
    explicit Network(Function& owner);

    /// The first address of a type; empty without one.
    std::string address_of(unsigned type) const;
    /// What a reset of the function does to its interface: the firmware gives it a new handle, and keeps its settings.
    void renumber() { interface_handle += 0x100; }

    std::uint32_t interface_handle;
    std::vector<Address> addresses;
    std::string gateway = "192.0.2.1";  ///< empty for none
    std::string ipv6_gateway{};
    bool dhcp = false;
    bool autoconfiguration = false;
    std::uint32_t vlan_tag = kNoVlan;
    std::vector<RouteEntry> routes{{"198.51.100.0", "255.255.255.0", "192.0.2.1"}};
    std::vector<ArpEntry> arp{{"192.0.2.1", {0x02, 0x00, 0x5e, 0x00, 0x02, 0x01}}};
};

}  // namespace voka::sim
