// A controller: its identity, versions and personality, and the groups that manage the whole adapter.

#include "adapter/handlers.hpp"
#include "schema/channels.hpp"
#include "schema/diagnostics.hpp"
#include "schema/firmware_logs.hpp"
#include "schema/link_configuration.hpp"
#include "schema/ncsi.hpp"
#include "schema/profiles.hpp"
#include "schema/rows.hpp"
#include "schema/types.hpp"
#include "service/handlers.hpp"

namespace voka::schema {
namespace {

constexpr std::string_view kFruSegmentHelp =
    "This property is a hex dump of the segment of FRUVPD data retrieved from a Tessara controller by VOKA.";

constexpr Descriptor kFruVpdRows[] = {
    read_only("FRUVPDData0", kHexSegment, "", kFruSegmentHelp, handle_fru_vpd_data),
    read_only("FRUVPDData1", kHexSegment, "", kFruSegmentHelp),
    read_only("FRUVPDData2", kHexSegment, "", kFruSegmentHelp),
    read_only("FRUVPDData3", kHexSegment, "", kFruSegmentHelp),
    read_only("FRUVPDData4", kHexSegment, "", kFruSegmentHelp),
    read_only("FRUVPDData5", kHexSegment, "", kFruSegmentHelp),
    read_only("FRUVPDData6", kHexSegment, "", kFruSegmentHelp),
    read_only("FRUVPDData7", kHexSegment, "", kFruSegmentHelp),
    read_only("FRUVPDData8", kHexSegment, "", kFruSegmentHelp),
    read_only("FRUVPDData9", kHexSegment, "", kFruSegmentHelp),
    read_only("FRUVPDData10", kHexSegment, "", kFruSegmentHelp),
};
constexpr Descriptor kFruVpd =
    group("FRUVPD",
          "This group contains the FRU Vital Product Data (VPD). Because of VOKA size limitations, this data is "
          "separated into segments designated by FRUVPDdata0 - FRUVPDdata8 properties.",
          kFruVpdRows);

constexpr Descriptor kNicCimRows[] = {
    read_only("PortControllerName", text(0, 128), "", "The label by which the controller is known.",
              handle_PortControllerName),
    read_only("ControllerType", text(0, 32), "", "The type of the controller.", handle_ControllerType),
    read_only("ProtocolSupported", text(0, 32), "", "The protocol by which the controller reaches its devices.",
              handle_ProtocolSupported),
    read_only("MaxSupportedController", integer(0, 8), "0",
              "The largest number of directly addressable entities that the controller supports.",
              handle_MaxSupportedController),
};
constexpr Descriptor kNicCim = group("NICCIM", "This group reflects the nic properties of the adapter.", kNicCimRows);

constexpr Parameter kSetPersonalityParameters[] = {
    mandatory("NewPersonality", one_of("NIC,iSCSI,FCoE", 3, 5),
              "This parameter accepts the new type of personality of the adapter to be changed, permitted by the OEM. "
              "The new type of personality may be any of NIC/iSCSI/FCoE."),
};

constexpr Descriptor kPersonalityRows[] = {
    read_only("CurrentPersonality", one_of("NIC,iSCSI,FCoE,Illegal", 3, 7), "iSCSI",
              "This property shows the current personality of the adapter. 'NIC' implies that all the enabled "
              "functions provide NIC/TOE functionality. 'iSCSI' and 'FCoE' personalities are enabled on one function "
              "per Tessara port and includes 'NIC' functionality on the other enabled functions."),
    read_only("AvailablePersonalities", text(3, 14), "NIC",
              "The personalities that the adapter can run, joined by slashes as in NIC/iSCSI/FCoE."),
    read_only("ConfiguredPersonality", one_of("NIC,iSCSI,FCoE", 3, 6), "NIC",
              "This property indicates the personality that the adapter will be running upon reboot.",
              handle_ConfiguredPersonality),
    action("SetPersonality",
           "This command is used to change the personality of the adapter, if permitted by the OEM. The personality of "
           "the adapter may be changed to any of NIC/iSCSI/FCoE by specifying the mandatory options of the new "
           "personality. Example: OEMKVSetPersonality -OEMKVparams NewPersonality=\"FCoE\".",
           do_SetPersonality, kSetPersonalityParameters),
};
constexpr Descriptor kPersonality =
    group("Personality", "This group reflects the personality of the adapter.", kPersonalityRows);

constexpr Descriptor kOemRows[] = {
    read_only("QuenmarSerialNumber", text(1, 12), "Unknown", "The serial number that the adapter's maker assigned."),
    read_only("OEMSerialNumber", text(1, 24), "Unknown", "The serial number that the OEM assigned."),
    read_only("PersonalityManagementWord", kCounter, "0",
              "This property controls the allowable protocols (NIC/TOE/iSCSI/FCoE etc) that can be configured on an "
              "adapter."),
};
constexpr Descriptor kOem = group("OEM", "This group corresponds to the OEM.", kOemRows);

constexpr Parameter kRetrieveTessaraCoreDumpParameters[] = {
    mandatory("CoreDumpFileName", kFileName,
              "This parameter specifies the file name where Tessara contoller core dump information will be saved."),
    optional("CoreDumpString", one_of("live,Dead,Test,Test live,Test Dead", 4, 9),
             "This parameter specifies the CoreDump string i.e. \"live\" or \"Dead\" to be retrieve."),
};

constexpr Parameter kRetrieveFwCliDataParameters[] = {
    mandatory("CliOutputFileName", kFileName,
              "This parameter specifies the file name where Tessara firmware cli information will be saved."),
    mandatory("FWCliString", text(2, 255), "This parameter specifies the firmware command string."),
};

constexpr Parameter kUpgradeFlashRomParameters[] = {
    mandatory("TFIFileName", kFileName,
              "This parameter specifies the path to the TFI file that will be used to upgrade the Tessara firmware."),
};

constexpr Parameter kResetFactoryDefaultsParameters[] = {
    optional("ProfileId", integer(0, 256),
             "This parameter specifies which ProfileId resource descriptors are to be reverted to their factory "
             "defaults. If ProfileId is zero specifies the active profile is to be reset to factory settings. If it is "
             "no-zero value specifies the Profile number that is to revert to factory settings."),
};

constexpr Descriptor kTarvexRows[] = {
    read_only("Fleetsight", kEnabledDisabled, "Disabled",
              "This property specifies Braske Fleetsight application managing Quenmar Tessara adapter. This property "
              "is applicable only on Pellion FCoE adapter and on remaining adapters the value will be N/A.",
              handle_Fleetsight),
    settable("AdvancedMode", kEnabledDisabled, "Enabled",
             "This property specifies the AdvancedMode settings i.e. Enabled or Disabled. This property is applicable "
             "only on VX3 adapter and on remaining adapters the value will be N/A.",
             handle_AdvancedMode),
    read_only("ControllerStatus", one_of("Alive,Dead", 4, 5), "Alive",
              "This property specifies the Controller status i.e. Alive or Dead. Currently this property supports only "
              "for Windows and ESX OS. All the remaining OS show the value as N/A.",
              handle_ControllerStatus),
    kLinkReconfiguration,
    kFruVpd,
    kChannelManagement,
    read_only("Manufacturer", text(1, 32), "0", "The manufacturer of the adapter."),
    read_only("ModelNumber", text(1, 32), "1", "The model number of the adapter."),
    read_only("Description", text(1, 64), "0", "The descriptive text of the adapter."),
    read_only("SerialNumber", text(1, 32), "1",
              "This property specifies the serial number of the Tessara controller. The serial number is typically one "
              "of the MAC addresses assocated with Tessara ."),
    read_only("Capabilities", text(1, 128), "Unknown",
              "This property describes the capabilities for a given Tessara HBA, which are recorded in the SEEPROM. It "
              "indicates which (all) of NIC, TOE, iSCSInitiator, iSCSITarget, FCoEInitiator, FCoETarget are enabled on "
              "this HBA."),
    read_only("ActiveFirmwareVersion", text(5, 32), "5", "The version of the firmware that is currently running.",
              handle_vx_controller_properties),
    read_only("FirmwareVersionOnFlash", text(5, 32), "5",
              "This property specifies the firmware version stored on Tessara's non-volatile storage. The next time "
              "the system restarts, this version will become the active firmware version.",
              handle_vx_controller_properties),
    read_only("BIOSVersion", text(5, 32), "5", "The version of the BIOS that is currently running.",
              handle_vx_controller_properties),
    read_only("BootCodeVersion", text(5, 32), "5", "The version of the boot code that is currently running.",
              handle_vx_controller_properties),
    read_only("FirmwareStatus", one_of("Working,Degraded,Critical,Failed,Unknown", 6, 8), "Unknown",
              "This property indicates the status of the Tessara firmware. This field will return Working if the "
              "firmware is in a properly operating state.",
              handle_vx_controller_properties),
    read_only("FCoEUniversalVersion", text(0, 32), "0", "The version of the FCoE universal boot image.",
              handle_vx_controller_additional_properties),
    read_only("FCoEx86BIOSVersion", text(0, 32), "", "The version of the FCoE x86 BIOS image.",
              handle_vx_controller_additional_properties),
    read_only("FCoEEFIVersion", text(0, 32), "", "The version of the FCoE EFI image.",
              handle_vx_controller_additional_properties),
    read_only("FCoEFCODEVersion", text(0, 32), "0", "The version of the FCoE FCode image.",
              handle_vx_controller_additional_properties),
    read_only("UEFIBIOSVersion", text(0, 32), "", "The version of the UEFI BIOS image.",
              handle_vx_controller_additional_properties),
    read_only("UEFINICVersion", text(0, 32), "0", "The version of the UEFI NIC image.",
              handle_vx_controller_additional_properties),
    read_only("UEFIFCODEVersion", text(0, 32), "0", "The version of the UEFI FCode image.",
              handle_vx_controller_additional_properties),
    read_only("UEFISCSIVersion", text(0, 32), "0", "The version of the UEFI iSCSI image.",
              handle_vx_controller_additional_properties),
    read_only("PXEBIOSVersion", text(0, 32), "0", "The version of the PXE BIOS image."),
    read_only("PHYFirmwareVersion", text(0, 32), "0", "The version of the PHY firmware.",
              handle_vx_controller_additional_properties),
    read_only("PHYConfigurationId", text(0, 32), "0", "This property specifies the PHYCRC of the Tessara controller.",
              handle_vx_controller_additional_properties),
    read_only("TarvexOnDieTemperature", integer(45, 125), "45",
              "This property specifies Tessara's on-chip temperature in degrees centigrade, to the nearest degree.",
              handle_vx_temperature),
    read_only(
        "IPLFileName", text(0, 32), "0",
        "This property specifies IPL file name for TSR2000 only. For TSR1000 this property will be enumerated as N/A.",
        handle_vx_controller_additional_properties),
    read_only("PCIExpressLinkSpeed", text(0, 5), "0", "The negotiated speed of the PCI Express link.",
              handle_PCIExpressLinkSpeed),
    read_only("PCIExpressBusWidth", text(0, 5), "0", "The negotiated width of the PCI Express link, in lanes.",
              handle_PCIExpressBusWidth),
    settable("FFVName", text(4, 32), "0", "The FFV name of the adapter.", handle_FFVName),
    kProfileManagement,
    kNicCim,
    action("RetrieveTessaraCoreDump",
           "This command retrieves the core dump of Tessara controller. If CoreDumpString parameter (optional) is not "
           "provided then the value is taken as \"live\" by default.",
           do_RetrieveTessaraCoreDump, kRetrieveTessaraCoreDumpParameters),
    action("RetrieveFwCliData", "This command retrieves firmware cli dump of Tessara controller.", do_RetrieveFwCliData,
           kRetrieveFwCliDataParameters),
    action("UpgradeFlashROM",
           "This command updates the Tessara firmware version stored in non-volatile memory. You must restart the "
           "system for the updated firmware to become the active firmware version on the Tessara controller. Example: "
           "OEMKVUpgradeFlashROM -OEMKVparams TFIFileName=\"flash.tfi\".",
           do_UpgradeFlashROM, kUpgradeFlashRomParameters),
    action("ResetFactoryDefaults",
           "This command Restores the persistent Resource Descriptors for a single profile back to its factory default "
           "values. The change in resource descriptors will only take effect once the profile is the currently "
           "selected profile and the device encounters a reset or power-cycle condition. And this command fully "
           "restore the entire HLIDevices configuration back to its factory default settings.",
           do_ResetFactoryDefaults, kResetFactoryDefaultsParameters),
    action("EraseAllConfiguration",
           "This command resets all settings for a given Tessara Controller to factory default settings. A reboot is "
           "required for these changes to take effect.",
           do_EraseAllConfiguration),
    kPersonality,
    kOem,
    kNcsi,
    kExtFatData,
    kEventLog,
    kFatData,
    kDiagnostics,
    holds(kPortDiscoveryAndConfiguration),
    holds(kNicPhysicalHba),
    holds(kIscsiPhysicalHba),
};

}  // namespace

constinit const Descriptor kTarvex = group_type(
    "Tarvex", 16, "This group instance corresponds to a single Tessara controller in this host.", kTarvexRows);

}  // namespace voka::schema
