// The network configuration of an iSCSI port.
#pragma once

#include "adapter/handlers.hpp"
#include "iscsi/handlers.hpp"
#include "port/handlers.hpp"
#include "schema/function_rows.hpp"
#include "schema/iscsi_routes.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Parameter kAutoAssignEnableParameters[] = {
    mandatory("Type", one_of("Auto,DHCP", 1, 4),
              "This parameter specifies the type of auto assignment of IPv6 address. The valid values are \"Auto\" and "
              "\"DHCP\"."),
};

inline constexpr Parameter kConfigureIpv6AddressParameters[] = {
    mandatory("AddressType", one_of("0,1,2", 1, 1),
              "This parameter specifies the AddressType and the valid values are 0 = LinkLocalIPv6, 1 = "
              "RoutableIPv6_Address1 and 2 = RoutableIPv6_Address2."),
    mandatory("IPAddress", text(1, 50), "This parameter specifies IPv6 address to configure."),
};

inline constexpr Descriptor kIpv6ConfigurationRows[] = {
    read_only("IPv6State", one_of("N/A,AutoAssign,Static", 3, 10), "N/A",
              "This property specifies the IPv6State. The value N/A indicates not supported by firmware. The value "
              "AutoAssign indicates auto address assignment and Static indicates static address assignment.",
              handle_IPv6State),
    read_only("InitiatorLinkLocalAddress", text(1, 50), "fe80::0", "The link-local IPv6 address of the port.",
              handle_InitiatorLinkLocalAddress),
    read_only("InitiatorRoutableAddress1", text(1, 50), "fe80::0", "The first routable IPv6 address of the port.",
              handle_InitiatorRoutableAddress),
    read_only("InitiatorRoutableAddress2", text(1, 50), "fe80::0", "The second routable IPv6 address of the port.",
              handle_InitiatorRoutableAddress),
    settable("DefaultIPv6Gateway", text(1, 50), "fe80::0", "The IPv6 default gateway of the port.",
             handle_DefaultIPv6Gateway),
    action("DeleteDefaultIPv6Gateway", " This command will reset the maually set IPv6 Default Gateway.",
           do_DeleteDefaultIPv6Gateway),
    action("AutoAssignEnable",
           "User must manually delete all manually assigned IPv6 addresses before enabling Auto assignment. The valid "
           "values are \"Auto\" and \"DHCP\".",
           do_AutoAssignEnable, kAutoAssignEnableParameters),
    action("AutoAssignDisable",
           "User must manually delete all manually assigned IPv6 addresses before disabling Auto assignment. ",
           do_AutoAssignDisable),
    action("ConfigureIPv6Address", " This command is used to configure IPv6 Address. ", do_ConfigureIPv6Address,
           kConfigureIpv6AddressParameters),
};
inline constexpr Descriptor kIpv6Configuration =
    group("IPv6Configuration", "This group holds the IPv6 state, addresses and gateway of the iSCSI port.",
          kIpv6ConfigurationRows);

inline constexpr Parameter kConfigureIpAddressParameters[] = {
    mandatory("IPAddress", text(0, 16), "This parameter specifies the IP address to be configured for the port."),
    mandatory("SubnetMask", text(0, 16), "This parameter specifies the Subnet mask to be configured for the port."),
};

inline constexpr Parameter kConfigureVlanParameters[] = {
    mandatory("VLANId", integer(0, 4094), "This parameter takes the value ranges from 0 to 4094 to enable VLAN."),
    kVlanPriorityParameter,
};

inline constexpr Parameter kPingParameters[] = {
    mandatory("IPAddress", ip_address(0, 0),
              "This parameter specifies the IPv4 address to which the ICMP ping request will be sent."),
};

inline constexpr Descriptor kTcpIpConfigurationRows[] = {
    kRouteTable,
    kArpTable,
    read_only("VLANId", integer(0, 4094), "0",
              "This property indicates the VLAN ID of the interface. An empty string for this property indicates VLAN "
              "is disabled."),
    read_only("Priority", integer(0, 7), "0",
              "This property indicates the VLAN priority of the interface. An empty string for this property indicates "
              "VLAN is disabled."),
    read_only("VLANEnabled", kTrueFalse, "False", "Whether a VLAN is enabled on the port (True) or not (False)."),
    read_only("InitiatorIPAddress", ip_address(0, 16), "0.0.0.0", "The IPv4 address of the port.",
              handle_tcpip_properties),
    read_only("InitiatorSubnetMask", ip_address(0, 255), "0.0.0.0", "The IPv4 subnet mask of the port.",
              handle_tcpip_properties),
    settable("DefaultGateway", ip_address(1, 64), "0.0.0.0",
             "The Default Gateway must be in the same subnet as the IPaddress of this initiator port.",
             handle_DefaultGateway),
    read_only("DHCPEnabled", kTrueFalse, "False", "Whether DHCP is enabled on the port (True) or not (False).",
              handle_tcpip_properties),
    action("DeleteDefaultGateway",
           "This command will reset the maually set Default Gateway. The command will fail if DHCP is enabled. "
           "OEMKVDHCPDisable command will reset the Default Gateway, when DHCP is enabled.",
           do_DeleteDefaultGateway),
    action("DHCPEnable",
           "This command will enable the DHCP configuration. User/VOKA must delete manually assigned IPv4 address for "
           "this interface before enabling DHCP.",
           do_DHCPEnable),
    action("DHCPDisable", "This command will diasble the DHCP configuration.", do_DHCPDisable),
    action("ConfigureIPAddress",
           " This command is used to manually configure the IPAddress. Specify the mandatory options of the IPAddress "
           "and the SubnetMask to be configured for the Port. Example: OEMKVConfigureIPAddress -OEMKVparams "
           "IPAddress=\"172.20.14.1\",SubnetMask=\"255.255.255.0\". The command will fail if DHCP is enabled. To "
           "disable DHCP, use the OEMKVDHCPDisable command.",
           do_ConfigureIPAddress, kConfigureIpAddressParameters),
    action("ConfigureVLAN", " This command is used to enable VLAN.", do_ConfigureVLAN, kConfigureVlanParameters),
    action("VLANDisable", " This command is used to disable VLAN.", do_VLANDisable),
    action("Ping", "This command will send an ICMP ping request to the specified IPv4 address.", do_Ping,
           kPingParameters),
    kIpv6Configuration,
};
inline constexpr Descriptor kTcpIpConfiguration =
    group("TCPIPConfiguration",
          "This group holds the IPv4, VLAN and IPv6 configuration of the iSCSI port, and its route and ARP tables.",
          kTcpIpConfigurationRows);

inline constexpr Descriptor kIscsiVnicRows[] = {
    read_through(kVnicEnabled, handle_iscsi_vnic_name_props), read_through(kVnicName, handle_iscsi_vnic_name_props),
    read_through(kOuterVlanId, handle_iscsi_vnic_stats),      read_through(kMinBandwidth, handle_iscsi_vnic_stats),
    read_through(kMaxBandwidth, handle_iscsi_vnic_stats),
};
inline constexpr Descriptor kIscsiVnic = group("vNIC", kVnicHelp, kIscsiVnicRows);

inline constexpr Descriptor kNicConfigurationRows[] = {
    kIscsiVnic,
    kPortSpeed,
    read_only("PortMaxSpeed", one_of("Unknown,less than 1Mb,less than 1Gb,1Gb,10Gb", 3, 13), "Unknown",
              "The highest speed of the port.", handle_NICprop),
    read_only("MaxMTUSize", integer(64, 9200), "8342", "The largest MTU for iSCSI traffic, in bytes.", handle_NICprop),
    read_through(kLogicalLinkStatus, handle_logical_link_status),
    read_only("ActivePort", one_of("Port 0,Port 1,None", 0, 26), "Port 0", "The active port of the controller.",
              handle_activeport),
    read_through(kMacAddress, handle_iSCSIPhysicalHBA_Network_NICConfiguration_MACAddress),
    set_through(kPermanentMacAddress, handle_iSCSIPhysicalHBA_Network_NICConfiguration_PermanentMACAddress),
    kFactoryDefaultMacAddress,
    action("RefreshNICConfig", "This command displays the current NIC configuration properties.", do_RefreshNICConfig),
};
inline constexpr Descriptor kNicConfiguration =
    group("NICConfiguration", "This group holds the speed, MTU, link state and MAC addresses of the iSCSI port.",
          kNicConfigurationRows);

inline constexpr Descriptor kNetworkRows[] = {
    kTcpIpConfiguration,
    kNicConfiguration,
};
inline constexpr Descriptor kNetwork =
    group("Network", "This group holds the TCP/IP and the NIC configuration of the iSCSI port.", kNetworkRows);

}  // namespace voka::schema
