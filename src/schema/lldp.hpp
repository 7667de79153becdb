// LLDP on a port: what it and its peer advertise.
#pragma once

#include "port/handlers.hpp"
#include "schema/dcbx_rows.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kChassisId =
    read_only("ChassisId", text(0, 255), "Unknown", "The advertised chassis ID.", handle_LLDP_properties);
inline constexpr Descriptor kChassisType =
    read_only("ChassisType",
              one_of("Chasis Component,Interface Alias,Port Component,MAC Address,Network Address,Interface "
                     "Name,Locally Assigned,Unknown",
                     7, 17),
              "Unknown", "The subtype of the advertised chassis ID.", handle_LLDP_properties);
inline constexpr Descriptor kPortId =
    read_only("PortId", text(0, 255), "Unknown", "The advertised port ID.", handle_LLDP_properties);
inline constexpr Descriptor kPortType =
    read_only("PortType",
              one_of("Interface Alias,Port Component,MAC Address,Network Address,Interface Name,Agent Circuit "
                     "Id,Locally Assigned,Unknown",
                     7, 16),
              "Unknown", "The subtype of the advertised port ID.", handle_LLDP_properties);
inline constexpr Descriptor kPortDescription = read_only(
    "PortDescription", text(0, 255), "Unknown", "The advertised description of the port.", handle_LLDP_properties);
inline constexpr Descriptor kSystemName =
    read_only("SystemName", text(0, 255), "Unknown", "The advertised name of the system.", handle_LLDP_properties);
inline constexpr Descriptor kSystemDescription = read_only(
    "SystemDescription", text(0, 255), "Unknown", "The advertised description of the system.", handle_LLDP_properties);
inline constexpr Descriptor kSystemCapabilities =
    read_only("SystemCapabilities", one_of("Other,Repeater,Bridge,WLAN,Router,Telephone,Docsis,Station,Unknown", 4, 9),
              "Unknown", "The advertised capabilities of the system.", handle_LLDP_properties);
inline constexpr Descriptor kTtl = read_only(
    "TTL", integer(0, 255), "0", "How long the advertised data stays valid, in seconds.", handle_LLDP_properties);

inline constexpr Descriptor kLocalConfigurationRows[] = {
    settable(
        "TxState", kEnabledDisabled, "Enabled",
        "This property indicates that LLDP TLVs can be transmitted. This option may be \"enabled\" or \"disabled\".",
        handle_LLDP_properties),
    settable("RxState", kEnabledDisabled, "Enabled",
             "This property indicates that LLDP TLVs can be received. This option may be \"enabled\" or \"disabled\".",
             handle_LLDP_properties),
    settable("PortDescriptionTLV", kEnabledDisabled, "Enabled",
             "This option transmits the Port description TLV when LLDP TxState is enabled. This option may be "
             "\"enabled\" or \"disabled\".",
             handle_LLDP_properties),
    settable("SystemDescriptionTLV", kEnabledDisabled, "Enabled",
             "This option transmits the System description TLV when LLDP TxState is enabled. This option may be "
             "\"enabled\" or \"disabled\".",
             handle_LLDP_properties),
    settable("SystemNameTLV", kEnabledDisabled, "Enabled",
             "This option transmits the System name TLV when LLDP TxState is enabled. This option may be \"enabled\" "
             "or \"disabled\".",
             handle_LLDP_properties),
    settable("SystemCapabilitiesTLV", kEnabledDisabled, "Enabled",
             "This option transmits the System capabilities TLV when LLDP TxState is enabled. This option may be "
             "\"enabled\" or \"disabled\".",
             handle_LLDP_properties),
    kChassisId,
    kChassisType,
    kPortId,
    kPortType,
    kPortDescription,
    kSystemName,
    kSystemDescription,
    kSystemCapabilities,
    kTtl,
};
inline constexpr Descriptor kLocalConfiguration =
    group("LocalConfiguration", "This group holds the port's own LLDP settings and the data that it advertises.",
          kLocalConfigurationRows);

inline constexpr Descriptor kPeerConfigurationRows[] = {
    kChassisId,         kChassisType,        kPortId, kPortType, kPortDescription, kSystemName,
    kSystemDescription, kSystemCapabilities, kTtl,
};
inline constexpr Descriptor kPeerConfiguration = group(
    "PeerConfiguration", "This group holds the LLDP data that the link partner advertises.", kPeerConfigurationRows);

inline constexpr Descriptor kLldpStatisticsRows[] = {
    read_through(kTxPacketCount, handle_lldp_stats_props),
    read_through(kRxPacketCount, handle_lldp_stats_props),
    read_through(kUnrecognizedTlvs, handle_lldp_stats_props),
    read_through(kNumPacketsDropped, handle_lldp_stats_props),
    read_through(kOrganizationalTlvCount, handle_lldp_stats_props),
};
inline constexpr Descriptor kLldpStatistics =
    group("LLDPStatistics", "This group holds the LLDP counters of the port.", kLldpStatisticsRows);

inline constexpr Descriptor kLldpRows[] = {
    kLocalConfiguration,
    kPeerConfiguration,
    kLldpStatistics,
};
inline constexpr Descriptor kLldp = group(
    "LLDP",
    "This group describes the Link Layer Discovery Protocol that allows a network device to advertise it's identity "
    "and capabilities on the local network. To enable LLDP for DCBX, both the Tx and Rx state should be 'enabled'.",
    kLldpRows);

}  // namespace voka::schema
