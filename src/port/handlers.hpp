// The handlers that serve ports, links and NIC functions.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

// Channels.
GroupHandler group_Tarvex_PortDiscoveryAndConfiguration_ChannelManagement;

// Flow control.
PropertyHandler handle_flow_control_properties;

// Application TLVs.
PropertyHandler handle_app_feature_vars;
PropertyHandler handle_apptlv_feature_vars;
GroupHandler group_AdministratorTLVSetting;
GroupHandler group_PeerTLVSetting;
GroupHandler group_OperationalTLVSettings;
ActionHandler do_AddApplicationTLV;
ActionHandler do_DeleteApplicationTLV;

// Priority groups and PFC.
PropertyHandler handle_pfc_feature_vars;
PropertyHandler handle_pg15_membership;
PropertyHandler handle_pg_feature_vars;
PropertyHandler handle_bwg_props;
ActionHandler do_ConfigurePGSettings;

// DCBX state, mode and counters.
PropertyHandler handle_dcbx_port_vars;
PropertyHandler handle_dcbx_stats_props;
PropertyHandler handle_DCBXState;
PropertyHandler handle_DCBXMode;

// QCN.
PropertyHandler handle_update_qcn_props;

// LLDP.
PropertyHandler handle_LLDP_properties;
PropertyHandler handle_lldp_stats_props;

// Link status and speed.
PropertyHandler handle_PhysicalLinkStatus;
PropertyHandler handle_get_link_speed_properties;
PropertyHandler handle_FCoELinkSpeed;
PropertyHandler handle_portspeed;
ActionHandler do_SetPortSpeed;

// PHY and port state.
PropertyHandler handle_PortState;
PropertyHandler handle_PHYType;
PropertyHandler handle_TXThrottle;
PropertyHandler handle_10GbaseT_properties;
PropertyHandler handle_over_temperature;
PropertyHandler handle_10baseT_nvpvalue;

// Beacon and FCoE WWPN.
PropertyHandler handle_FCoEWWPN;
PropertyHandler handle_BeaconState;
ActionHandler do_Beacon;

// vNICs.
PropertyHandler handle_nic_vnic_name_props;
PropertyHandler handle_nic_vnic_stats;
PropertyHandler handle_iscsi_vnic_name_props;
PropertyHandler handle_iscsi_vnic_stats;

// NIC functions and their virtual functions.
PropertyHandler handle_nic_logical_link_status;
PropertyHandler handle_niclogicalhba_macaddress;
PropertyHandler handle_niclogicalhba_vlanid;
PropertyHandler handle_LinkStatus;
PropertyHandler handle_niclogicalhba_txrate;
GroupHandler group_NICPhysicalHBA;

// Network boot.
PropertyHandler handle_AvailableNetworkBootMethods;
PropertyHandler handle_networkboot_config;

// The CIM view of a NIC function.
PropertyHandler handle_ProtocolIfType;
PropertyHandler handle_LinkTechnology;
PropertyHandler handle_Tarvex_NICPhysicalHBA_CIM_Capabilities;
PropertyHandler handle_EnabledCapabilities;
PropertyHandler handle_CIM_IPProtocolEndPointName;
PropertyHandler handle_CIM_IPProtocolIfType;
PropertyHandler handle_CIM_IPv4Address;
PropertyHandler handle_NICPhysicalHBA_CIM_SubnetMask;
PropertyHandler handle_CIM_GateWay;
PropertyHandler handle_CIM_IPv6Address;
PropertyHandler handle_CIM_IPv6GateWay;
PropertyHandler handle_CIM_AddressOrigin;

}  // namespace voka
