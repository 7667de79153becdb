// The handlers that identify and configure an adapter.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

// Profiles.
VOKA_PENDING PropertyHandler handle_AvailableProtocols;
VOKA_PENDING PropertyHandler handle_RebootRequired;
VOKA_PENDING ActionHandler do_SetProfileId;
VOKA_PENDING ActionHandler do_SetFactoryDefaults;

// Link configurations.
VOKA_PENDING PropertyHandler handle_ConfiguredLinkConfigID;
VOKA_PENDING ActionHandler do_SetLinkConfigFactoryDefaults;
VOKA_PENDING ActionHandler do_SetLinkConfigID;

// Personalities.
VOKA_PENDING PropertyHandler handle_ConfiguredPersonality;
VOKA_PENDING ActionHandler do_SetPersonality;

// The configured profile.
VOKA_PENDING PropertyHandler handle_MaxFunctionsPerPort;
VOKA_PENDING PropertyHandler handle_ConfiguredProfile_ProfileId;
VOKA_PENDING PropertyHandler handle_ConfiguredProfile_Port_MCType;
VOKA_PENDING PropertyHandler handle_ConfiguredProfile_Port_Function_Protocol;
VOKA_PENDING PropertyHandler handle_ProfileManagement_ConfiguredProfile_Port_Function_MACAddress;
VOKA_PENDING PropertyHandler handle_IsRoCEEnabled;
VOKA_PENDING ActionHandler do_ConfigureChannelManagement;
VOKA_PENDING ActionHandler do_SaveProfile;

// Multichannel types.
VOKA_PENDING PropertyHandler handle_SupportedMCTypes;
VOKA_PENDING PropertyHandler handle_ChannelManagement_details;

// SR-IOV.
VOKA_PENDING PropertyHandler handle_AProf_SRIOVState;
VOKA_PENDING PropertyHandler handle_CProf_SRIOVState;
VOKA_PENDING PropertyHandler handle_NICPhysicalHBA_SRIOVState;

// The maximum function number.
VOKA_PENDING PropertyHandler handle_IPLMaxFunctionNumber;
VOKA_PENDING PropertyHandler handle_SettableMaxFunctionNumber;
VOKA_PENDING PropertyHandler handle_MaxFunctionNumber;
VOKA_PENDING ActionHandler do_SetMaxFunctionNumber;

// Channels.
VOKA_PENDING PropertyHandler handle_channel_vnic_name;
VOKA_PENDING PropertyHandler handle_LogicalLinkState;
VOKA_PENDING PropertyHandler handle_LPVID;
VOKA_PENDING PropertyHandler handle_channel_outer_vlan;
VOKA_PENDING PropertyHandler handle_MinBandWidth;
VOKA_PENDING PropertyHandler handle_MaxBandWidth;
VOKA_PENDING ActionHandler do_ConfigureQoS;

// Identity, versions and health.
VOKA_PENDING PropertyHandler handle_Fleetsight;
VOKA_PENDING PropertyHandler handle_ControllerStatus;
VOKA_PENDING PropertyHandler handle_vx_controller_properties;
VOKA_PENDING PropertyHandler handle_vx_controller_additional_properties;
VOKA_PENDING PropertyHandler handle_vx_temperature;
VOKA_PENDING PropertyHandler handle_PortControllerName;
VOKA_PENDING PropertyHandler handle_ControllerType;
VOKA_PENDING PropertyHandler handle_ProtocolSupported;
VOKA_PENDING PropertyHandler handle_MaxSupportedController;
VOKA_PENDING PropertyHandler handle_DomainNumber;

// Vital product data.
VOKA_PENDING PropertyHandler handle_fru_vpd_data;

// NC-SI.
VOKA_PENDING PropertyHandler handle_get_ncsi_version;
VOKA_PENDING PropertyHandler handle_ncsi_static_configuration;
VOKA_PENDING PropertyHandler handle_ncsi_dynamic_configuration;

// PCI Express link, FFV name and bandwidth caps.
VOKA_PENDING PropertyHandler handle_PCIExpressLinkSpeed;
VOKA_PENDING PropertyHandler handle_PCIExpressBusWidth;
VOKA_PENDING PropertyHandler handle_FFVName;
VOKA_PENDING PropertyHandler handle_nic_bandwidth_softcap;
VOKA_PENDING PropertyHandler handle_iscsi_bandwidth_softcap;

// MAC addresses and MTU.
VOKA_PENDING PropertyHandler handle_nic_MTUSize;
VOKA_PENDING PropertyHandler handle_NICPhysicalHBA_MACAddress;
VOKA_PENDING PropertyHandler handle_NICPhysicalHBA_PermanentMACAddress;
VOKA_PENDING PropertyHandler handle_iSCSIPhysicalHBA_Network_NICConfiguration_PermanentMACAddress;

// Network boot and adapter modes.
VOKA_PENDING PropertyHandler handle_AdvancedMode;
VOKA_PENDING PropertyHandler handle_VEPAState;
VOKA_PENDING ActionHandler do_SetNetworkBoot;

// Erase and factory reset.
VOKA_PENDING ActionHandler do_ResetFactoryDefaults;
VOKA_PENDING ActionHandler do_EraseAllConfiguration;
VOKA_PENDING ActionHandler do_ErasePortandDiscoveryConfiguration;
VOKA_PENDING ActionHandler do_EraseNICConfiguration;

// Boot VLAN and volatile MAC address.
VOKA_PENDING PropertyHandler handle_VolatileMACAddress;
VOKA_PENDING PropertyHandler handle_vlan_properties;
VOKA_PENDING ActionHandler do_NICPhysicalHBA_NetworkBootConfiguration_ConfigureVLAN;

}  // namespace voka
