// What the LLDP and DCBX groups have in common. A DCBX feature has three views: what the administrator set, what the
// peer sent, and what is in operation.
#pragma once

#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kTxPacketCount = read_only("TxPacketCount", kCounter, "0", "The number of packets sent.");
inline constexpr Descriptor kRxPacketCount =
    read_only("RxPacketCount", kCounter, "0", "The number of packets received.");
inline constexpr Descriptor kUnrecognizedTlvs =
    read_only("UnrecognizedTLVs", kCounter, "0", "The number of received TLVs that were not recognized.");
inline constexpr Descriptor kNumPacketsDropped =
    read_only("NumPacketsDropped", kCounter, "0", "The number of packets dropped.");
inline constexpr Descriptor kOrganizationalTlvCount =
    read_only("OrganizationalTLVCount", kCounter, "0", "The number of organizationally specific TLVs received.");

inline constexpr std::string_view kAdministratorViewHelp =
    "This group corresponds to parameters set by the administrator. The setting applied may depend on values "
    "negotiated with the peer based on the settings of the willing, advertise and enabled flags.";

inline constexpr Descriptor kEnabled = read_only("Enabled", kYesNo, "Yes", "Whether the feature is enabled.");
inline constexpr Descriptor kError =
    read_only("Error", kYesNo, "Yes", "Whether an error occurred in the exchange of the feature's settings.");

inline constexpr std::string_view kPeerViewHelp =
    "This group corresponds to parameters sent by peer. The setting applied may depend on values negotiated with the "
    "administrator based on the settings of the willing, advertise and enabled flags.";

inline constexpr Descriptor kOperationalMode =
    read_only("OperationalMode", kTrueFalse, "True", "Whether the feature is in operation.");
inline constexpr Descriptor kSynced =
    read_only("Synced", kYesNo, "Yes", "Whether the peer has acknowledged the current settings of the feature.");
inline constexpr Descriptor kAdvertise =
    read_only("Advertise", kYesNo, "Yes", "Whether the feature is advertised to the link partner.");
inline constexpr Descriptor kWilling =
    read_only("Willing", kYesNo, "Yes", "Whether the link partner's settings for the feature are accepted.");

}  // namespace voka::schema
