// What the rest of the initiator asks of a function's network side.
//
// `tcpip` is the function's Network/TCPIPConfiguration group.
#pragma once

#include "firmware/wire/ip.hpp"
#include "frame/function.hpp"

namespace voka {

/// Finds the function's first interface, keeps its handle with `tcpip`, and reads it with get_if_info_params().
Status get_all_interfaces(const Function& function, Node& tcpip);

/// Whether get_all_interfaces() has ever found the interface, so that `tcpip.handle().interface_handle` names it.
inline bool has_interface(Node& tcpip) {
    return tcpip.handle().vx_port_number != 0;
}

/// Caches the IPv4 address and mask and the DHCP and VLAN state of the interface whose handle `tcpip` keeps.
Status get_if_info_params(const Function& function, Node& tcpip);

/// Takes an IPv4 address off that interface; 1 with the last status 122 when the firmware refuses.
Status VOKA_delete_ip_from_firmware(const Function& function, Node& tcpip, const Ipv4& address, const Ipv4& mask);

/// Caches both routable IPv6 addresses, and the zero address for one that is missing or unreadable.
void read_routable_addresses(const Function& function, Node& tcpip);

/// Brings the RouteTableEntry instances in line with the firmware's table. Those that still match keep their numbers.
Status get_routeEntry_attribs(const Function& function, Node& tcpip);

/// Rebuilds the ARPTableEntry instances from the firmware's table.
Status get_Arp_Entry_attribs(const Function& function, Node& tcpip);

/// Deletes every route of an iSCSIPhysicalHBA.
Status VOKA_delete_available_routes(Node& iscsi_phba);

}  // namespace voka
