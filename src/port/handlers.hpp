// The handlers that serve ports, links and NIC functions.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

// Channels.
VOKA_PENDING GroupHandler group_Tarvex_PortDiscoveryAndConfiguration_ChannelManagement;

// Flow control.
VOKA_PENDING PropertyHandler handle_flow_control_properties;

// Application TLVs.
VOKA_PENDING PropertyHandler handle_app_feature_vars;
VOKA_PENDING PropertyHandler handle_apptlv_feature_vars;
VOKA_PENDING GroupHandler group_AdministratorTLVSetting;
VOKA_PENDING GroupHandler group_PeerTLVSetting;
VOKA_PENDING GroupHandler group_OperationalTLVSettings;
VOKA_PENDING ActionHandler do_AddApplicationTLV;
VOKA_PENDING ActionHandler do_DeleteApplicationTLV;

// Priority groups and PFC.
VOKA_PENDING PropertyHandler handle_pfc_feature_vars;
VOKA_PENDING PropertyHandler handle_pg15_membership;
VOKA_PENDING PropertyHandler handle_pg_feature_vars;
VOKA_PENDING PropertyHandler handle_bwg_props;
VOKA_PENDING ActionHandler do_ConfigurePGSettings;

// DCBX state, mode and counters.
VOKA_PENDING PropertyHandler handle_dcbx_port_vars;
VOKA_PENDING PropertyHandler handle_DCBXState;
VOKA_PENDING PropertyHandler handle_DCBXMode;

// QCN.
VOKA_PENDING PropertyHandler handle_update_qcn_props;

// LLDP.
VOKA_PENDING PropertyHandler handle_LLDP_properties;
VOKA_PENDING PropertyHandler handle_lldp_stats_props;

// Link status and speed.
VOKA_PENDING PropertyHandler handle_PhysicalLinkStatus;
VOKA_PENDING PropertyHandler handle_get_link_speed_properties;
VOKA_PENDING PropertyHandler handle_FCoELinkSpeed;
VOKA_PENDING PropertyHandler handle_portspeed;
VOKA_PENDING ActionHandler do_SetPortSpeed;

// PHY and port state.
VOKA_PENDING PropertyHandler handle_PortState;
VOKA_PENDING PropertyHandler handle_PHYType;
VOKA_PENDING PropertyHandler handle_TXThrottle;
VOKA_PENDING PropertyHandler handle_10GbaseT_properties;
VOKA_PENDING PropertyHandler handle_over_temperature;
VOKA_PENDING PropertyHandler handle_10baseT_nvpvalue;

// Beacon and FCoE WWPN.
VOKA_PENDING PropertyHandler handle_FCoEWWPN;
VOKA_PENDING PropertyHandler handle_BeaconState;
VOKA_PENDING ActionHandler do_Beacon;

// vNICs.
VOKA_PENDING PropertyHandler handle_nic_vnic_name_props;
VOKA_PENDING PropertyHandler handle_nic_vnic_stats;
VOKA_PENDING PropertyHandler handle_iscsi_vnic_name_props;
VOKA_PENDING PropertyHandler handle_iscsi_vnic_stats;

// NIC functions and their virtual functions.
VOKA_PENDING PropertyHandler handle_nic_logical_link_status;
VOKA_PENDING PropertyHandler handle_niclogicalhba_macaddress;
VOKA_PENDING PropertyHandler handle_niclogicalhba_vlanid;
VOKA_PENDING PropertyHandler handle_LinkStatus;
VOKA_PENDING PropertyHandler handle_niclogicalhba_txrate;
VOKA_PENDING GroupHandler group_NICPhysicalHBA;

// Network boot.
VOKA_PENDING PropertyHandler handle_AvailableNetworkBootMethods;
VOKA_PENDING PropertyHandler handle_networkboot_config;

// The CIM view of a NIC function.
VOKA_PENDING PropertyHandler handle_ProtocolIfType;
VOKA_PENDING PropertyHandler handle_LinkTechnology;
VOKA_PENDING PropertyHandler handle_Tarvex_NICPhysicalHBA_CIM_Capabilities;
VOKA_PENDING PropertyHandler handle_EnabledCapabilities;
VOKA_PENDING PropertyHandler handle_CIM_IPProtocolEndPointName;
VOKA_PENDING PropertyHandler handle_CIM_IPProtocolIfType;
VOKA_PENDING PropertyHandler handle_CIM_IPv4Address;
VOKA_PENDING PropertyHandler handle_NICPhysicalHBA_CIM_SubnetMask;
VOKA_PENDING PropertyHandler handle_CIM_GateWay;
VOKA_PENDING PropertyHandler handle_CIM_IPv6Address;
VOKA_PENDING PropertyHandler handle_CIM_IPv6GateWay;
VOKA_PENDING PropertyHandler handle_CIM_AddressOrigin;

}  // namespace voka
