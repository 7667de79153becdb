// What NIC and iSCSI functions have in common.
#pragma once

#include "port/handlers.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr std::string_view kVpdSegmentHelp =
    "This property is a hex dump of the segment of VPD data retrieved from a Tessara controller by VOKA.";

inline constexpr Descriptor kVpdRows[] = {
    read_only("VPDData0", kHexSegment, "", kVpdSegmentHelp), read_only("VPDData1", kHexSegment, "", kVpdSegmentHelp),
    read_only("VPDData2", kHexSegment, "", kVpdSegmentHelp), read_only("VPDData3", kHexSegment, "", kVpdSegmentHelp),
    read_only("VPDData4", kHexSegment, "", kVpdSegmentHelp), read_only("VPDData5", kHexSegment, "", kVpdSegmentHelp),
    read_only("VPDData6", kHexSegment, "", kVpdSegmentHelp), read_only("VPDData7", kHexSegment, "", kVpdSegmentHelp),
    read_only("VPDData8", kHexSegment, "", kVpdSegmentHelp),
};
inline constexpr Descriptor kVpd = group("VPD",
                                         "This group holds the Vital Product Data (VPD) of the function as hexadecimal "
                                         "text, split into the segments VPDData0 to VPDData8.",
                                         kVpdRows);

inline constexpr Descriptor kVnicEnabled =
    read_only("vNICEnabled", kTrueFalse, "False", "Whether the vNIC is enabled (True) or disabled (False).");
inline constexpr Descriptor kVnicName = read_only("vNICName", text(1, 32), "1", "The name of the vNIC.");
inline constexpr Descriptor kOuterVlanId =
    read_only("OuterVLANID", integer(0, 4094), "0", "The outer VLAN ID of the vNIC.");
inline constexpr Descriptor kMinBandwidth = read_only(
    "MinBandwidth", integer(0, 1000), "0",
    "The minimum bandwidth of the vNIC. A value n stands for n times 10 Mbit/s, so that 100 means 1,000 Mbit/s.");
inline constexpr Descriptor kMaxBandwidth = read_only(
    "MaxBandwidth", integer(10, 1000), "0",
    "The maximum bandwidth of the vNIC. A value n stands for n times 10 Mbit/s, so that 100 means 1,000 Mbit/s.");

inline constexpr std::string_view kVnicHelp =
    "This group holds the vNIC settings of the function as the firmware reports them.";

inline constexpr Parameter kVlanPriorityParameter =
    optional("Priority", integer(0, 7), "This property indicates the VLAN priority of the interface.");

inline constexpr Descriptor kVendorId =
    read_only("VendorID", integer(0, 65535), "0", "The PCI vendor ID, in hexadecimal.");
inline constexpr Descriptor kDeviceId =
    read_only("DeviceID", integer(0, 65535), "0", "The PCI device ID, in hexadecimal.");
inline constexpr Descriptor kSubsysDeviceId =
    read_only("SubsysDeviceID", integer(0, 65535), "0", "The PCI subsystem device ID, in hexadecimal.");
inline constexpr Descriptor kSubsysVendorId =
    read_only("SubsysVendorID", integer(0, 65535), "0", "The PCI subsystem vendor ID, in hexadecimal.");
inline constexpr Descriptor kDomainNumber =
    read_only("DomainNumber", integer(0, 255), "0000", "The PCI domain number, in hexadecimal.");
inline constexpr Descriptor kBusNumber =
    read_only("BusNumber", integer(0, 255), "0", "The PCI bus number, in hexadecimal.");
inline constexpr Descriptor kDeviceNumber =
    read_only("DeviceNumber", integer(0, 32), "0", "The PCI device number, in hexadecimal.");
inline constexpr Descriptor kFunctionNumber =
    read_only("FunctionNumber", integer(0, 8), "0", "The PCI function number, in hexadecimal.");

inline constexpr Parameter kDumpPciConfigParameters[] = {
    mandatory("RegisterOffset", integer(0, 252), "PCI Register."),
    mandatory("Count", integer(1, 64),
              "This parameter indicates the number of configuration space registers to be read."),
};

inline constexpr std::string_view kPciHelp =
    "This group holds the PCI identifiers and the PCI address of the function.";

inline constexpr Descriptor kDriverVersion = read_only("DriverVersion", text(2, 6), "2", "The version of the driver.");

inline constexpr std::string_view kDriverHelp =
    "This group holds the name and the version of the host driver of the function.";

inline constexpr Descriptor kLogicalLinkStatus = read_only(
    "LogicalLinkStatus", one_of("Up,Down,Unknown", 2, 7), "Unknown", "Whether the link of the function is up or down.");
inline constexpr Descriptor kMacAddress =
    read_only("MACAddress", kMacText, "00:00:00:00:00:00", "The current MAC address of the function.");
inline constexpr Descriptor kPermanentMacAddress =
    read_only("PermanentMACAddress", kMacText, "00:00:00:00:00:00",
              "The MAC address that permanently overrides the factory default.");
inline constexpr Descriptor kFactoryDefaultMacAddress = read_only(
    "FactoryDefaultMACAddress", kMacText, "00:00:00:00:00:00", "The MAC address that was set at the factory.");
inline constexpr Descriptor kPortSpeed =
    read_only("PortSpeed", kLinkSpeeds, "0 (Link Down)", "The current speed of the port.", handle_portspeed);

}  // namespace voka::schema
