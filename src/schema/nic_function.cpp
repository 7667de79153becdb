// A NIC function and its virtual functions.

#include "adapter/handlers.hpp"
#include "port/handlers.hpp"
#include "schema/function_rows.hpp"
#include "schema/rows.hpp"
#include "schema/types.hpp"
#include "service/handlers.hpp"

namespace voka::schema {
namespace {

constexpr Descriptor kNicVnicRows[] = {
    read_through(kVnicEnabled, handle_nic_vnic_name_props), read_through(kVnicName, handle_nic_vnic_name_props),
    read_through(kOuterVlanId, handle_nic_vnic_stats),      read_through(kMinBandwidth, handle_nic_vnic_stats),
    read_through(kMaxBandwidth, handle_nic_vnic_stats),
};
constexpr Descriptor kNicVnic = group("vNIC", kVnicHelp, kNicVnicRows);

constexpr Parameter kSetNetworkBootParameters[] = {
    mandatory(
        "NetworkBootState", kEnabledDisabled,
        "This parameter indicates the network boot state to configure. The valid values are Enabled or Disabled."),
    optional("NetworkBootMethod", one_of("PXE,iBFT", 3, 4),
             "This parameter indicates the network boot method to configure. The valid values are PXE and iBFT. For "
             "Pellion controller iBFT and PXE configuration is valid and remaining other controller only PXE boot "
             "configuration is valid. This parameter is required only when NetworkBootState is Enabled."),
};

constexpr Parameter kBootVlanParameters[] = {
    mandatory("VLANId", integer(0, 4095), "This parameter takes the value ranges from 0 to 4095 to enable VLAN."),
    kVlanPriorityParameter,
};

constexpr Descriptor kNetworkBootConfigurationRows[] = {
    read_only("AvailableNetworkBootMethods", one_of("PXE,iBFT", 3, 4), "PXE",
              "The network boot methods that the function offers.", handle_AvailableNetworkBootMethods),
    read_only("NetworkBootMethod", one_of("PXE,iBFT", 3, 4), "PXE", "The configured network boot method.",
              handle_networkboot_config),
    read_only("NetworkBootState", one_of("Enabled,Disabled", 2, 3), "Enabled", "Whether network boot is enabled.",
              handle_networkboot_config),
    settable("VolatileMACAddress", kMacText, "00:00:00:00:00:00",
             "This property specifies semi-volatile MAC address for this NIC interface. Configured MAC is persistent "
             "across function reset, firmware reset and PCI hot/fundamental reset but not on power cycle.",
             handle_VolatileMACAddress),
    read_only("VLANId", integer(0, 4095), "0",
              "This property indicates the VLAN ID of the interface. Value of Zero indicates VLAN is disabled.",
              handle_vlan_properties),
    read_only("VLANPriority", integer(0, 7), "0", "The priority of the boot VLAN.", handle_vlan_properties),
    action("SetNetworkBoot", "This command is used to configure the network BIOS.", do_SetNetworkBoot,
           kSetNetworkBootParameters),
    action("ConfigureVLAN", " This command is used to enable VLAN.",
           do_NICPhysicalHBA_NetworkBootConfiguration_ConfigureVLAN, kBootVlanParameters),
};
constexpr Descriptor kNetworkBootConfiguration =
    group("NetworkBootConfiguration", "This group holds the network boot settings of the function.",
          kNetworkBootConfigurationRows);

constexpr Descriptor kCimRows[] = {
    read_only("ProtocolIfType", text(1, 32), "1",
              "ProtocolIFType's enumeration is limited to Layer 2-related and reserved values for this subclass of "
              "ProtocolEndpoint.",
              handle_ProtocolIfType),
    read_only("LinkTechnology", text(1, 32), "1", "The kind of link.", handle_LinkTechnology),
    read_only("Capabilities", text(1, 64), "1", "The capabilities of the Ethernet port.",
              handle_Tarvex_NICPhysicalHBA_CIM_Capabilities),
    read_only("EnabledCapabilities", text(1, 64), "1", "The capabilities of the Ethernet port that are enabled.",
              handle_EnabledCapabilities),
    read_only("IPProtocolEndPointName", text(0, 64), "N/A",
              "The IP address of the interface as the name of its endpoint. This property is not available in ESX and "
              "hence will be shown as N/A in ESX.",
              handle_CIM_IPProtocolEndPointName),
    read_only("IPProtocolIfType", text(3, 7), "N/A",
              "This property represents the enumeration such as IPv4, IPv6, IPv4/v6. This property is not available in "
              "ESX and hence will be shown as N/A in ESX.",
              handle_CIM_IPProtocolIfType),
    read_only("IPv4Address", ip_address(0, 16), "N/A",
              "The IPv4 address of the interface. This property is not available in ESX and hence will be shown as N/A "
              "in ESX.",
              handle_CIM_IPv4Address),
    read_only("SubnetMask", text(0, 255), "N/A",
              "The subnet mask of the interface. This property is not available in ESX and hence will be shown as N/A "
              "in ESX.",
              handle_NICPhysicalHBA_CIM_SubnetMask),
    read_only("GateWay", text(0, 255), "N/A",
              "The IPv4 gateway of the interface. This property is not available in ESX and hence will be shown as N/A "
              "in ESX.",
              handle_CIM_GateWay),
    read_only("IPv6Address", ip_address(0, 16), "N/A",
              "The IPv6 address of the interface. This property is not available in ESX and hence will be shown as N/A "
              "in ESX.",
              handle_CIM_IPv6Address),
    read_only("IPv6GateWay", text(0, 255), "N/A",
              "The IPv6 gateway of the interface. This property is not available in ESX and hence will be shown as N/A "
              "in ESX.",
              handle_CIM_IPv6GateWay),
    read_only("AddressOrigin", text(0, 14), "N/A",
              "How the address of the interface was assigned. This property is not available in ESX and hence will be "
              "shown as N/A in ESX.",
              handle_CIM_AddressOrigin),
};
constexpr Descriptor kCim =
    group("CIM", "This group presents the function as a CIM Ethernet port with its IP protocol endpoint.", kCimRows);

constexpr Descriptor kNicPciRows[] = {
    kVendorId,
    kDeviceId,
    kSubsysDeviceId,
    kSubsysVendorId,
    kDomainNumber,
    kBusNumber,
    kDeviceNumber,
    kFunctionNumber,
    action("DumpNICPCIConfigRegion",
           " This command can be used to dump the PCI configuration space as an array of Hex values. The first 256 "
           "bytes of configuration space can be read using this command. Since SM-CLP has a 256byte ASCII limit, use "
           "the RegisterOffset and Count parameters to retrieve the data in multiple chunks.",
           do_DumpNICPCIConfigRegion, kDumpPciConfigParameters),
};
constexpr Descriptor kNicPci = group("PCI", kPciHelp, kNicPciRows);

constexpr Descriptor kNicDriverRows[] = {
    read_only("DriverName", text(2, 10), "RVNIC", "The name of the NIC driver."),
    kDriverVersion,
};
constexpr Descriptor kNicDriver = group("Driver", kDriverHelp, kNicDriverRows);

constexpr Descriptor kNicLogicalHbaRows[] = {
    settable("MACAddress", kMacText, "00:00:00:00:00:00", "The current MAC address of the virtual function.",
             handle_niclogicalhba_macaddress),
    settable("VLANID", integer(0, 4094), "0", "The VLAN ID of the virtual function.", handle_niclogicalhba_vlanid),
    read_only("LinkStatus", one_of("Up,Down", 2, 7), "Up", "Whether the link of the virtual function is up or down.",
              handle_LinkStatus),
    settable("TxRate", integer(1, 10000), "100", "This property specifies the NICLogicalHBA TxRate in units of Mb/s.",
             handle_niclogicalhba_txrate),
};
constexpr Descriptor kNicLogicalHba =
    group_type("NICLogicalHBA", 64,
               "This group specifies virtual functions of respective NICPhysicalHBA. This group and its properties are "
               "applicable only on hypervisors which support SR-IOV.",
               kNicLogicalHbaRows);

constexpr Descriptor kNicPhysicalHbaRows[] = {
    kVpd,
    kNicVnic,
    kNetworkBootConfiguration,
    read_only("IsRoCEEnabled", kTrueFalse, "False",
              "This property specifies whether RoCE is running on this NIC function or not. If RoCE running on this "
              "NIC function then the value of this property will be True otherwise the value will be False. And this "
              "property is applicable only for Zephrin adapter.",
              handle_IsRoCEEnabled),
    read_only("IsVF", kTrueFalse, "False",
              "This property specifies whether the VOKA running on GuestOs or not. If VOKA running on GuestOS then the "
              "value of this property will be True otherwise the value will be False."),
    read_only("PortNumber", integer(0, 3), "0",
              "This property specifies the port number assigned to this PCI function."),
    read_only("MTUSize", integer(64, 9000), "1500", "The current MTU for NIC traffic, in bytes.", handle_nic_MTUSize),
    read_only("MaxMTUSize", integer(64, 9000), "9000", "The largest MTU for NIC traffic, in bytes."),
    read_through(kLogicalLinkStatus, handle_nic_logical_link_status),
    read_only("IfName", text(1, 32), "1", "The name of the function's network interface on the host."),
    set_through(kMacAddress, handle_NICPhysicalHBA_MACAddress),
    set_through(kPermanentMacAddress, handle_NICPhysicalHBA_PermanentMACAddress),
    kFactoryDefaultMacAddress,
    read_only("MinBitsPerSecond", integer(0, 1000), "0", "The bandwidth floor of the function, in steps of 100 Mbit/s.",
              handle_nic_bandwidth_softcap),
    read_only("MaxBitsPerSecond", integer(0, 1000), "0",
              "The bandwidth ceiling of the function, in steps of 100 Mbit/s.", handle_nic_bandwidth_softcap),
    kPortSpeed,
    settable("SRIOVState", kEnabledDisabled, "Disabled",
             "This property specifies whether SRIOV is enabled, disabled or N/A for this interface.",
             handle_NICPhysicalHBA_SRIOVState),
    settable("VEPAState", kEnabledDisabled, "Disabled",
             "This property specifies whether VEPA is enabled, disabled or N/A for this interface.", handle_VEPAState),
    action("EraseNICConfiguration",
           "This command resets the Tessara NIC (PXE and PXEBootSetup) configuration to factory default settings. Upon "
           "successful completion of this command, all user PXE configured settings will be lost on the particular "
           "port of the Tessara controller that was configured. A reboot is required for these changes to take effect.",
           do_EraseNICConfiguration),
    kCim,
    kNicPci,
    kNicDriver,
    holds(kNicLogicalHba),
};

}  // namespace

constinit const Descriptor kNicPhysicalHba =
    group_type("NICPhysicalHBA", 32, "This group holds the properties of the NIC interface of this controller domain.",
               kNicPhysicalHbaRows, group_NICPhysicalHBA);

}  // namespace voka::schema
