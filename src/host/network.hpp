// The host's network interfaces: their names, addresses and gateways. A fact that the host lacks stays empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace voka {

/// The interfaces in the text of /proc/net/dev, in its order.
std::vector<std::string> parse_interface_names(std::string_view statistics);

/// "ifconfig INTERFACE", in its older format ("inet addr:") or its newer ("inet ").
struct InterfaceConfig {
    bool up = false;
    int mtu = 0;
    std::string mac;  ///< with colons
    std::string ipv4;
    std::string netmask;
    std::string ipv6;  ///< the first global address, else the first of any scope

    static InterfaceConfig parse(std::string_view output);
    static InterfaceConfig of(const std::string& interface);
};

/// From "route -n": the gateway column, blanks included, of the interface's first route that has a gateway, else of
/// its last route.
std::string parse_gateway(std::string_view routes, std::string_view interface);

/// From "ip -6 route show": the next hop of the interface's first route that has one.
std::string parse_ipv6_gateway(std::string_view routes, std::string_view interface);

/// The distribution's ifcfg file for an interface.
std::string read_ifcfg(const std::string& interface, std::string_view mac);

enum class BootProtocol { none, dhcp, fixed, other };

/// The BOOTPROTO setting of an ifcfg file.
BootProtocol parse_boot_protocol(std::string_view ifcfg);

}  // namespace voka
