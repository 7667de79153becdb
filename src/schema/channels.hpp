// Multichannel: the type that an adapter runs, and the channels of each port.
#pragma once

#include "adapter/handlers.hpp"
#include "port/handlers.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Parameter kConfigureChannelManagementParameters[] = {
    mandatory("ChannelState", kEnabledDisabled,
              "This parameter specifies the ChannelState to be configured for ChannelManagement. The valid values are "
              "\"Enabled\" or \"Disabled\"."),
    optional("ChannelType", one_of("XMC,VCH1,VCH2,FPM,NPAR", 3, 4),
             "This parameter specifies the ChannelType to be configured for ChannelManagement. The valid values are "
             "\"XMC\",\"VCH1\", \"VCH2\",\"FPM\" and \"NPAR\"."),
};

inline constexpr Descriptor kChannelManagementRows[] = {
    read_only("SupportedMCTypes", one_of("XMC,VCH1,VCH2,FPM,NPAR,BraskFlex,BraskXMC,BraskFlexQBG", 3, 7), "N/A",
              "The multichannel types that the adapter supports, separated by commas.", handle_SupportedMCTypes),
    read_only("CurrentManagementType", one_of("XMC,VCH1,VCH2,FPM,NPAR", 3, 4), "N/A",
              "This property specifies the current channel type. If Currently no multi-channel is enabled, then the "
              "value will be \"N/A\". And this property is supported only for VX3 adapter.",
              handle_ChannelManagement_details),
    read_only("ConfiguredManagementType", one_of("XMC,VCH1,VCH2,FPM,NPAR", 3, 4), "N/A",
              "This property specifies the configured channel type. This property is supported only for VX3 adapter.",
              handle_ChannelManagement_details),
    action("ConfigureChannelManagement",
           "This command is used to configure the ChannelManagement for VX3 controller. For Zephrin this command is "
           "not supported.",
           do_ConfigureChannelManagement, kConfigureChannelManagementParameters),
};
inline constexpr Descriptor kChannelManagement = group(
    "ChannelManagement", "This group indicates channel management configuration details.", kChannelManagementRows);

inline constexpr Parameter kConfigureQosParameters[] = {
    mandatory("MinBandwidth", integer(0, 100),
              "This parameter specifies MinBandwidth of given channel. The units of QoS should be in %(Percentage)."),
    mandatory("MaxBandwidth", integer(0, 100),
              "This parameter specifies MaxBandwidth of given channel. The units of QoS should be in %(Percentage)."),
};

inline constexpr Descriptor kChannelRows[] = {
    read_only("FunctionNumber", integer(0, 8), "0", "The PCI function number of the channel."),
    read_only("Type", text(3, 5), "NIC", "This property specifies function type i.e. NIC,iSCSI or FCoE."),
    read_only("vNICName", text(1, 32), "1",
              "This property specifies the name of this vNIC. This property is valid only when VCH1 is enabled.",
              handle_channel_vnic_name),
    settable("LogicalLinkState", kEnabledDisabled, "Disabled",
             "This property specifies the LogicalLinkState i.e. True or False. LogicalLinkState is applicable only for "
             "VCH2/XMC environment.",
             handle_LogicalLinkState),
    read_only("MACAddress", kMacText, "00:00:00:00:00:00", "The MAC address of the channel."),
    settable("LPVID", integer(0, 4094), "2", "The logical port VLAN ID of the channel.", handle_LPVID),
    read_only("OuterVLANID", integer(0, 4094), "0",
              "This property specifies the outer VLANID of respective channel. This property is valid only when VCH1 "
              "is enabled.",
              handle_channel_outer_vlan),
    read_only("MinBandWidth", integer(0, 100), "0",
              "This property specifies the MinBandWidth and the units will be in percentage.", handle_MinBandWidth),
    read_only("MaxBandWidth", integer(0, 100), "0",
              "This property specifies the MaxBandWidth and the units will be in percentage.", handle_MaxBandWidth),
    action("ConfigureQoS",
           "This command is used to configure the QoS for given channel. All the VOKA clients should taken care of Min "
           "and Max Bandwidths calculations.",
           do_ConfigureQoS, kConfigureQosParameters),
};
inline constexpr Descriptor kChannel =
    group_type("Channel", 16, "This group specifies Multi-Channels properties.", kChannelRows);

inline constexpr Descriptor kPortChannelsRows[] = {
    holds(kChannel),
};
inline constexpr Descriptor kPortChannels =
    group("ChannelManagement", "This group specifies available Multi-Channels and respective Channel properties.",
          kPortChannelsRows, group_Tarvex_PortDiscoveryAndConfiguration_ChannelManagement);

}  // namespace voka::schema
