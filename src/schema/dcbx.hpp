// DCBX on a port: its variables, its counters and its four features.
#pragma once

#include "port/handlers.hpp"
#include "schema/application_tlvs.hpp"
#include "schema/dcbx_features.hpp"
#include "schema/dcbx_rows.hpp"
#include "schema/priority_groups.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kDcbxPortVarsRows[] = {
    read_only("OperatingVersion", integer(0, 3), "0",
              "This property specifies the Operating Version of the DCBX protocol. The system adjusts as needed to "
              "operate at the highest version supported by both link partners. The default is 0.",
              handle_dcbx_port_vars),
    read_only("MaxVersion", integer(0, 3), "0",
              "This property specifies the highest DCBX protocol version supported by the system. The current "
              "MaxVersion is defined as 0.",
              handle_dcbx_port_vars),
    settable(
        "DCBXState", kEnabledDisabled, "Enabled",
        "This property specifies Enable/Disable DCBX on this port. This option may be \"enabled\" or \"disabled\".",
        handle_DCBXState),
    settable("DCBXMode", one_of("CEE,CIN,Auto-CEE,Auto-IEEE", 3, 9), "Auto-IEEE",
             "The exchange mode: the pre-standard CIN version, CEE, or one of the automatic modes Auto-CEE and "
             "Auto-IEEE. Auto-IEEE is assumed by default.",
             handle_DCBXMode),
    read_only("SequenceNumber", kCounter, "0", "The sequence number of the port's current DCBX state.",
              handle_dcbx_port_vars),
    read_only("AckNumber", kCounter, "0", "The latest sequence number of the peer that the port has acknowledged.",
              handle_dcbx_port_vars),
    read_only("PeerSequenceNumber", kCounter, "0", "The sequence number last received from the peer.",
              handle_dcbx_port_vars),
    read_only("PeerAckNumber", kCounter, "0", "The acknowledgement number last received from the peer.",
              handle_dcbx_port_vars),
    read_only("PFCFeatureSequenceNumber", kCounter, "0", "The sequence number of the last change to the PFC feature.",
              handle_dcbx_port_vars),
    read_only("PGFeatureSequenceNumber", kCounter, "0",
              "The sequence number of the last change to the priority group feature.", handle_dcbx_port_vars),
    read_only("AppFeatureSequenceNumber", kCounter, "0",
              "The sequence number of the last change to the application TLV feature.", handle_dcbx_port_vars),
};
inline constexpr Descriptor kDcbxPortVars =
    group("DCBXPortVars", "This group holds the state, the mode and the protocol variables of DCBX on this port.",
          kDcbxPortVarsRows);

inline constexpr Descriptor kDcbxStatisticsRows[] = {
    read_through(kTxPacketCount, handle_dcbx_stats_props),
    read_through(kRxPacketCount, handle_dcbx_stats_props),
    kUnrecognizedTlvs,
    read_through(kNumPacketsDropped, handle_dcbx_stats_props),
    kOrganizationalTlvCount,
};
inline constexpr Descriptor kDcbxStatistics =
    group("DCBXStatistics", "This group holds the DCBX counters of the port.", kDcbxStatisticsRows);

inline constexpr Descriptor kDcbxRows[] = {
    kDcbxPortVars, kDcbxStatistics, kPfc, kPriorityGroups, kApplicationTlvGroups, kQcn,
};
inline constexpr Descriptor kDcbx = group(
    "DCBX",
    "This group covers the Data Center Bridging Capability Exchange protocol (DCBX) with the directly connected peer.",
    kDcbxRows);

}  // namespace voka::schema
