// The handlers that serve the iSCSI initiator.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

// Targets, sessions and LUNs as the initiator has them.
PropertyHandler handle_TargetAlias;
GroupHandler group_Target;
GroupHandler group_Session;
GroupHandler group_LUN;

// Boot sessions.
PropertyHandler handle_boot_session;

// LUN commands.
ActionHandler do_ReScanLUNS;
ActionHandler do_StdInquiry;
ActionHandler do_SCSIWrite;

// Refresh of iSNS servers and send-target portals.
GroupHandler group_Discovery;
GroupHandler group_iSNS;

// Login options.
PropertyHandler handle_initiator_loginoptions;
PropertyHandler handle_authentication_initiator_loginoptions;
PropertyHandler handle_target_type;
PropertyHandler handle_target_loginopts;
PropertyHandler handle_authentication_target_loginopts;
PropertyHandler handle_stploginoptions;
PropertyHandler handle_authentication_stploginoptions;

// Extended timeout.
PropertyHandler handle_Target_ETO;

// Initiator and LUN properties.
PropertyHandler handle_iSCSIBIOSEnable;
PropertyHandler handle_discoveryparams;
PropertyHandler handle_iSCSIPhysicalHBA_LogicalHBA_Enabled;
PropertyHandler handle_name_params;
PropertyHandler handle_MaxBytesPerSecond;
PropertyHandler handle_MaxIosPerSecond;
PropertyHandler handle_LUNNumber;
PropertyHandler handle_lun_block_size;
PropertyHandler handle_StdInquiry_properties;

// Login and logout.
ActionHandler do_Login;
ActionHandler do_Logout;

// CHAP.
ActionHandler do_ConfigureCHAP;
ActionHandler do_DeleteCHAP;

// Erase.
ActionHandler do_EraseConfiguration;

// IPv4, DHCP and VLAN.
PropertyHandler handle_tcpip_properties;
PropertyHandler handle_DefaultGateway;
ActionHandler do_DeleteDefaultGateway;
ActionHandler do_DHCPEnable;
ActionHandler do_DHCPDisable;
ActionHandler do_ConfigureIPAddress;
ActionHandler do_ConfigureVLAN;
ActionHandler do_VLANDisable;
ActionHandler do_Ping;

// IPv6.
PropertyHandler handle_IPv6State;
PropertyHandler handle_InitiatorLinkLocalAddress;
PropertyHandler handle_InitiatorRoutableAddress;
PropertyHandler handle_DefaultIPv6Gateway;
ActionHandler do_DeleteDefaultIPv6Gateway;
ActionHandler do_AutoAssignEnable;
ActionHandler do_AutoAssignDisable;
ActionHandler do_ConfigureIPv6Address;

// Route and ARP tables.
ActionHandler do_AddRouteTableEntry;
ActionHandler do_DeleteRouteTableEntry;
ActionHandler do_RefreshRouteTableEntry;
ActionHandler do_AddARPTableEntry;
ActionHandler do_DeleteARPTableEntry;
ActionHandler do_RefreshARPTableEntry;

// Statistics and attributes.
PropertyHandler handle_NodeAttr_properties;
PropertyHandler handle_intrInstStat_properties;
PropertyHandler handle_intrLoginStat_properties;
PropertyHandler handle_session_properties;
PropertyHandler handle_SsnAttr_properties;
PropertyHandler handle_connection_properties;

// The NIC view of the port.
PropertyHandler handle_NICprop;
PropertyHandler handle_iSCSIPhysicalHBA_Network_NICConfiguration_MACAddress;
PropertyHandler handle_logical_link_status;
PropertyHandler handle_activeport;
ActionHandler do_RefreshNICConfig;

// Targets and their portals.
ActionHandler do_AddTarget;
ActionHandler do_DeleteTarget;
ActionHandler do_DeleteTargetPortal;
ActionHandler do_AddTargetPortal;

// Send-target discovery.
ActionHandler do_AddSendTargetPortal;
ActionHandler do_DeleteSendTargetPortal;
ActionHandler do_RefreshAvailableTargets;
ActionHandler do_DiscoverTargets;

// iSNS servers.
ActionHandler do_DiscoveryiSNSThruDHCP;
ActionHandler do_ConfigureiSNSServer;
ActionHandler do_DeleteiSNSServer;

}  // namespace voka
