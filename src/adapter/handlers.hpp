// The handlers that identify and configure an adapter.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

// Profiles.
PropertyHandler handle_AvailableProtocols;
PropertyHandler handle_RebootRequired;
ActionHandler do_SetProfileId;
ActionHandler do_SetFactoryDefaults;

// Link configurations.
PropertyHandler handle_ConfiguredLinkConfigID;
ActionHandler do_SetLinkConfigFactoryDefaults;
ActionHandler do_SetLinkConfigID;

// Personalities.
PropertyHandler handle_ConfiguredPersonality;
ActionHandler do_SetPersonality;

// The configured profile.
PropertyHandler handle_MaxFunctionsPerPort;
PropertyHandler handle_ConfiguredProfile_ProfileId;
PropertyHandler handle_ConfiguredProfile_Port_MCType;
PropertyHandler handle_ConfiguredProfile_Port_Function_Protocol;
PropertyHandler handle_ProfileManagement_ConfiguredProfile_Port_Function_MACAddress;
PropertyHandler handle_IsRoCEEnabled;
ActionHandler do_ConfigureChannelManagement;
ActionHandler do_SaveProfile;

// Multichannel types.
PropertyHandler handle_SupportedMCTypes;
PropertyHandler handle_ChannelManagement_details;

// SR-IOV.
PropertyHandler handle_AProf_SRIOVState;
PropertyHandler handle_CProf_SRIOVState;
PropertyHandler handle_NICPhysicalHBA_SRIOVState;

// The maximum function number.
PropertyHandler handle_IPLMaxFunctionNumber;
PropertyHandler handle_SettableMaxFunctionNumber;
PropertyHandler handle_MaxFunctionNumber;
ActionHandler do_SetMaxFunctionNumber;

// Channels.
PropertyHandler handle_channel_vnic_name;
PropertyHandler handle_LogicalLinkState;
PropertyHandler handle_LPVID;
PropertyHandler handle_channel_outer_vlan;
PropertyHandler handle_MinBandWidth;
PropertyHandler handle_MaxBandWidth;
ActionHandler do_ConfigureQoS;

// Identity, versions and health.
PropertyHandler handle_Fleetsight;
PropertyHandler handle_ControllerStatus;
PropertyHandler handle_vx_controller_properties;
PropertyHandler handle_vx_controller_additional_properties;
PropertyHandler handle_vx_temperature;
PropertyHandler handle_PortControllerName;
PropertyHandler handle_ControllerType;
PropertyHandler handle_ProtocolSupported;
PropertyHandler handle_MaxSupportedController;
PropertyHandler handle_DomainNumber;

// Vital product data.
PropertyHandler handle_fru_vpd_data;

// NC-SI.
PropertyHandler handle_get_ncsi_version;
PropertyHandler handle_ncsi_static_configuration;
PropertyHandler handle_ncsi_dynamic_configuration;

// PCI Express link, FFV name and bandwidth caps.
PropertyHandler handle_PCIExpressLinkSpeed;
PropertyHandler handle_PCIExpressBusWidth;
PropertyHandler handle_FFVName;
PropertyHandler handle_nic_bandwidth_softcap;
PropertyHandler handle_iscsi_bandwidth_softcap;

// MAC addresses and MTU.
PropertyHandler handle_nic_MTUSize;
PropertyHandler handle_NICPhysicalHBA_MACAddress;
PropertyHandler handle_NICPhysicalHBA_PermanentMACAddress;
PropertyHandler handle_iSCSIPhysicalHBA_Network_NICConfiguration_PermanentMACAddress;

// Network boot and adapter modes.
PropertyHandler handle_AdvancedMode;
PropertyHandler handle_VEPAState;
ActionHandler do_SetNetworkBoot;

// Erase and factory reset.
ActionHandler do_ResetFactoryDefaults;
ActionHandler do_EraseAllConfiguration;
ActionHandler do_ErasePortandDiscoveryConfiguration;
ActionHandler do_EraseNICConfiguration;

// Boot VLAN and volatile MAC address.
PropertyHandler handle_VolatileMACAddress;
PropertyHandler handle_vlan_properties;
ActionHandler do_NICPhysicalHBA_NetworkBootConfiguration_ConfigureVLAN;

}  // namespace voka
