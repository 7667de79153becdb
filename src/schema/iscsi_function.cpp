// An iSCSI function: its identity, capabilities and iSNS servers.

#include "adapter/handlers.hpp"
#include "iscsi/handlers.hpp"
#include "schema/function_rows.hpp"
#include "schema/iscsi_network.hpp"
#include "schema/rows.hpp"
#include "schema/types.hpp"
#include "service/handlers.hpp"

namespace voka::schema {
namespace {

constexpr Descriptor kIscsiDriverRows[] = {
    read_only("DriverName", text(2, 10), "DE2DIZIV", "The name of the iSCSI driver."),
    kDriverVersion,
};
constexpr Descriptor kIscsiDriver = group("Driver", kDriverHelp, kIscsiDriverRows);

constexpr Descriptor kIscsiPciRows[] = {
    kVendorId,
    kDeviceId,
    kSubsysDeviceId,
    kSubsysVendorId,
    read_through(kDomainNumber, handle_DomainNumber),
    kBusNumber,
    kDeviceNumber,
    kFunctionNumber,
    action("DumpiSCSIPCIConfigRegion",
           " Dump the PCI configuration space as an array of Hex values. The first 256 bytes of configuration space "
           "can be read using this command. Since SMCLP has a 256byte ASCII limit, use the RegisterOffset and Count "
           "parameters to retrieve the data in multiple chunks.",
           do_DumpiSCSIPCIConfigRegion, kDumpPciConfigParameters),
};
constexpr Descriptor kIscsiPci = group("PCI", kPciHelp, kIscsiPciRows);

constexpr Descriptor kIsnsServerRows[] = {
    read_only("IPAddress", ip_address(0, 0), "0.0.0.0", "The IP address of the iSNS server."),
    read_only("PortNumber", kTcpPort, "3205", "The TCP port of the iSNS server."),
};
constexpr Descriptor kIsnsServer =
    group_type("iSNSServer", 4, "This group instance corresponds to an iSNS Server entry.", kIsnsServerRows);

constexpr Parameter kConfigureIsnsServerParameters[] = {
    mandatory("IPAddress", ip_address(0, 0),
              "This parameter specifies the IP address of the server to be configured into the table. The iSNS server "
              "table will be used by the firmware for discovering targets."),
    optional("PortNum", kTcpPort, "This parameter specifies the port number of the iSNS server."),
};

constexpr Parameter kDeleteIsnsServerParameters[] = {
    mandatory("InstanceNumber", integer(0, 3),
              "This parameter accepts string input and converts it to equivalent number and uses that as an instance "
              "number."),
};

constexpr Descriptor kIsnsRows[] = {
    settable("iSNSEnabled", one_of("Yes,No", 1, 3), "No",
             "Use this property to enable or disable iSNS using the set command. Valid values are Yes and No. To "
             "enable iSNS, set the value to Yes. The default is No.",
             handle_discoveryparams),
    action("DiscoveryiSNSThruDHCP",
           " This command discovers any iSNS Servers through DHCP and adds iSNS entries (if any) to the target.",
           do_DiscoveryiSNSThruDHCP),
    action(
        "ConfigureiSNSServer",
        "This command configures the given iSNS server to the Tessara controller. Specify the iSNS server IP address "
        "as the first required option and the port number as the second. If port number is not given, it will take "
        "\"3205\" as default value for port number. This command will return a successful message if communication "
        "with the specified iSNS server is completed. If not successful, check your network configuration. For "
        "example: OEMKVConfigureiSNSServer -OEMKVparams IPAddress=\"172.40.2.1\",PortNum=\"3205\".",
        do_ConfigureiSNSServer, kConfigureIsnsServerParameters),
    action("DeleteiSNSServer",
           "This command deletes the iSNS server entry to the Tessara controller specified as the argument. Example: "
           "OEMKVDeleteiSNSServer -OEMKVparams InstanceNumber=\"1\".",
           do_DeleteiSNSServer, kDeleteIsnsServerParameters),
    holds(kIsnsServer),
};
constexpr Descriptor kIsns = group("iSNS", "This group stores the iSNS discovery parameters.", kIsnsRows, group_iSNS);

constexpr Parameter kEraseConfigurationParameters[] = {
    optional("LogicalHBAInstanceNumber", integer(0, 0),
             "This parameter indicates the DomainId of the LogicalHBA of which configuration should be erased."),
};

constexpr Descriptor kIscsiPhysicalHbaRows[] = {
    settable("iSCSIBIOSEnable", kYesNo, "Yes",
             "Whether iSCSI boot from the adapter BIOS is on (Yes) or off (No) for this function.",
             handle_iSCSIBIOSEnable),
    read_only("PortNumber", integer(0, 3), "0",
              "This property indicates the port number assigned to this PCI function."),
    read_only("iSCSIVersionMin", text(1, 3), "1",
              "This field corresponds to the iSCSI RFC 3720 field iSCSIVersionMin. A value of 1 for this property "
              "indicates support for the RFC3720 specification."),
    read_only("iSCSIVersionMax", text(1, 3), "1",
              "This field corresponds to the iSCSI RFC 3720 field iSCSIVersionMax. A value of 1 for this property "
              "indicates support for the RFC3720 specification."),
    read_only("MaxCDBLength", integer(6, 16), "16",
              "The length of the longest SCSI command block that the controller supports, in bytes."),
    read_only("LDTO", integer(0, 3600), "20",
              "This property corresponds to the Link Down Time Out (LDTO) value for this Tessara controller. The LDTO "
              "specifies the amount of time in seconds that Tessara iSCSI drivers will delay reporting an error to the "
              "operating system."),
    read_only("DefaultETO", integer(0, 3600), "30",
              "The default Extended TimeOut (ETO) of the controller, in seconds."),
    kIscsiDriver,
    kNetwork,
    kVpd,
    kIscsiPci,
    kIsns,
    action("EraseConfiguration",
           "This command resets the Tessara iSCSI configuration to factory default settings. Upon successful "
           "completion of this command, all user iSCSI configured settings on both ports of the Tessara controller are "
           "lost. No reboot is required for these changes to take effect.",
           do_EraseConfiguration, kEraseConfigurationParameters),
    holds(kLogicalHba),
};

}  // namespace

constinit const Descriptor kIscsiPhysicalHba = group_type(
    "iSCSIPhysicalHBA", 8, "This group holds the properties of the iSCSI controller instance under this domain.",
    kIscsiPhysicalHbaRows);

}  // namespace voka::schema
