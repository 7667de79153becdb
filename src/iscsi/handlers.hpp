// The handlers that serve the iSCSI initiator.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

// Targets, sessions and LUNs as the initiator has them.
VOKA_PENDING PropertyHandler handle_TargetAlias;
VOKA_PENDING GroupHandler group_Target;
VOKA_PENDING GroupHandler group_Session;
VOKA_PENDING GroupHandler group_LUN;

// Boot sessions.
VOKA_PENDING PropertyHandler handle_boot_session;

// LUN commands.
VOKA_PENDING ActionHandler do_ReScanLUNS;
VOKA_PENDING ActionHandler do_StdInquiry;
VOKA_PENDING ActionHandler do_SCSIWrite;

// Refresh of iSNS servers and send-target portals.
VOKA_PENDING GroupHandler group_Discovery;
VOKA_PENDING GroupHandler group_iSNS;

// Login options.
VOKA_PENDING PropertyHandler handle_initiator_loginoptions;
VOKA_PENDING PropertyHandler handle_authentication_initiator_loginoptions;
VOKA_PENDING PropertyHandler handle_target_type;
VOKA_PENDING PropertyHandler handle_target_loginopts;
VOKA_PENDING PropertyHandler handle_authentication_target_loginopts;
VOKA_PENDING PropertyHandler handle_stploginoptions;
VOKA_PENDING PropertyHandler handle_authentication_stploginoptions;

// Extended timeout.
VOKA_PENDING PropertyHandler handle_Target_ETO;

// Initiator and LUN properties.
VOKA_PENDING PropertyHandler handle_iSCSIBIOSEnable;
VOKA_PENDING PropertyHandler handle_discoveryparams;
VOKA_PENDING PropertyHandler handle_iSCSIPhysicalHBA_LogicalHBA_Enabled;
VOKA_PENDING PropertyHandler handle_name_params;
VOKA_PENDING PropertyHandler handle_MaxBytesPerSecond;
VOKA_PENDING PropertyHandler handle_MaxIosPerSecond;
VOKA_PENDING PropertyHandler handle_LUNNumber;
VOKA_PENDING PropertyHandler handle_lun_block_size;
VOKA_PENDING PropertyHandler handle_StdInquiry_properties;

// Login and logout.
VOKA_PENDING ActionHandler do_Login;
VOKA_PENDING ActionHandler do_Logout;

// CHAP.
VOKA_PENDING ActionHandler do_ConfigureCHAP;
VOKA_PENDING ActionHandler do_DeleteCHAP;

// Erase.
VOKA_PENDING ActionHandler do_EraseConfiguration;

// IPv4, DHCP and VLAN.
VOKA_PENDING PropertyHandler handle_tcpip_properties;
VOKA_PENDING PropertyHandler handle_DefaultGateway;
VOKA_PENDING ActionHandler do_DeleteDefaultGateway;
VOKA_PENDING ActionHandler do_DHCPEnable;
VOKA_PENDING ActionHandler do_DHCPDisable;
VOKA_PENDING ActionHandler do_ConfigureIPAddress;
VOKA_PENDING ActionHandler do_ConfigureVLAN;
VOKA_PENDING ActionHandler do_VLANDisable;
VOKA_PENDING ActionHandler do_Ping;

// IPv6.
VOKA_PENDING PropertyHandler handle_IPv6State;
VOKA_PENDING PropertyHandler handle_InitiatorLinkLocalAddress;
VOKA_PENDING PropertyHandler handle_InitiatorRoutableAddress;
VOKA_PENDING PropertyHandler handle_DefaultIPv6Gateway;
VOKA_PENDING ActionHandler do_DeleteDefaultIPv6Gateway;
VOKA_PENDING ActionHandler do_AutoAssignEnable;
VOKA_PENDING ActionHandler do_AutoAssignDisable;
VOKA_PENDING ActionHandler do_ConfigureIPv6Address;

// Route and ARP tables.
VOKA_PENDING ActionHandler do_AddRouteTableEntry;
VOKA_PENDING ActionHandler do_DeleteRouteTableEntry;
VOKA_PENDING ActionHandler do_RefreshRouteTableEntry;
VOKA_PENDING ActionHandler do_AddARPTableEntry;
VOKA_PENDING ActionHandler do_DeleteARPTableEntry;
VOKA_PENDING ActionHandler do_RefreshARPTableEntry;

// Statistics and attributes.
VOKA_PENDING PropertyHandler handle_NodeAttr_properties;
VOKA_PENDING PropertyHandler handle_intrInstStat_properties;
VOKA_PENDING PropertyHandler handle_intrLoginStat_properties;
VOKA_PENDING PropertyHandler handle_session_properties;
VOKA_PENDING PropertyHandler handle_SsnAttr_properties;
VOKA_PENDING PropertyHandler handle_connection_properties;

// The NIC view of the port.
VOKA_PENDING PropertyHandler handle_NICprop;
VOKA_PENDING PropertyHandler handle_iSCSIPhysicalHBA_Network_NICConfiguration_MACAddress;
VOKA_PENDING PropertyHandler handle_logical_link_status;
VOKA_PENDING PropertyHandler handle_activeport;
VOKA_PENDING ActionHandler do_RefreshNICConfig;

// Targets and their portals.
VOKA_PENDING ActionHandler do_AddTarget;
VOKA_PENDING ActionHandler do_DeleteTarget;
VOKA_PENDING ActionHandler do_DeleteTargetPortal;
VOKA_PENDING ActionHandler do_AddTargetPortal;

// Send-target discovery.
VOKA_PENDING ActionHandler do_AddSendTargetPortal;
VOKA_PENDING ActionHandler do_DeleteSendTargetPortal;
VOKA_PENDING ActionHandler do_RefreshAvailableTargets;
VOKA_PENDING ActionHandler do_DiscoverTargets;

// iSNS servers.
VOKA_PENDING ActionHandler do_DiscoveryiSNSThruDHCP;
VOKA_PENDING ActionHandler do_ConfigureiSNSServer;
VOKA_PENDING ActionHandler do_DeleteiSNSServer;

}  // namespace voka
