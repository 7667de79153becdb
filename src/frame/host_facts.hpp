// A function as the Linux host sees it. Each reader writes the cached value of the property named beside it; where the
// host does not tell, that is the fallback given. `nic` is a NIC function.
#pragma once

#include <string>
#include <string_view>

#include "frame/function.hpp"
#include "host/express_link.hpp"

namespace voka {

// ---- In the function's group ----

/// IfName
Status VOKA_update_nic_ifname(const Function& nic);
/// PortNumber, from the PHY address. Without one it stays, and the result is 1.
Status VOKA_update_nic_port_number(const Function& nic);
/// MTUSize, or 0
Status VOKA_get_nic_mtusize(const Function& nic);
/// MACAddress, or "00-00-00-00-00-00"
Status VOKA_get_nic_macaddress(const Function& nic);
/// Gives the interface another MAC address, and then shows it in MACAddress.
Status VOKA_set_nic_macaddress(const Function& nic, std::string_view mac);

/// MaxBitsPerSecond: the interface's speed in steps of `step_mbps`, or 0. When ethtool fails, the result is 1.
Status show_interface_speed(Node& nic_group, const std::string& interface, int step_mbps);

/// The interface's virtual functions, counted; nothing when the host does not tell.
std::optional<int> count_virtual_functions(const std::string& interface);
/// Adds `count` NICLogicalHBA instances, or as many as the function's group has room for.
void add_virtual_functions(Node& nic_group, int count);

// ---- In the function's CIM group ----

/// The interface's address for an IPProtocolIfType: for "IPv4" that one, for "IPv6" and "IPv4/v6" its IPv6 address,
/// for "N/A" "0.0.0.0". Empty when it has none.
std::string VOKA_get_nic_ipaddress(const Function& nic, std::string_view if_type);
/// IPProtocolIfType
Status VOKA_get_nic_iftype(const Function& nic, Node& cim);
/// SubnetMask, or "0.0.0.0"
Status VOKA_get_nic_subnetmask(const Function& nic, Node& cim);
/// GateWay, or "0.0.0.0"
Status VOKA_get_nic_gateway(const Function& nic, Node& cim);
/// IPv6GateWay, or the address of zeros
Status VOKA_get_nic_ipv6gateway(const Function& nic, Node& cim);
/// AddressOrigin, which stays when the distribution's files name a protocol that it has no word for.
Status VOKA_get_address_origin(Node& cim, const std::string& interface, std::string_view mac, std::string_view ipv4);

// ---- Elsewhere ----

/// The adapter's ActiveFirmwareVersion
Status VOKA_get_activefirmware_version(const Function& nic);
/// The adapter's FirmwareVersionOnFlash, or the active version
Status get_onflash_version(const Function& nic);
/// PHYLinkDownReason of a port's BaseT10G group, or "0"
Status VOKA_get_over_temperature(const Function& nic, Node& base_t);

/// The link of a function of either kind.
ExpressLink VOKA_get_pci_express_data(const Function& function);

}  // namespace voka
