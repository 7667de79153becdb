// A physical port: its state, PHY, speed, flow control and beacon.

#include "adapter/handlers.hpp"
#include "port/handlers.hpp"
#include "schema/base_t.hpp"
#include "schema/channels.hpp"
#include "schema/dcbx.hpp"
#include "schema/lldp.hpp"
#include "schema/rows.hpp"
#include "schema/types.hpp"
#include "service/handlers.hpp"

namespace voka::schema {
namespace {

constexpr Parameter kBeaconParameters[] = {
    optional("BeaconDuration", integer(0, 255),
             "This parameter specifies the duration (in secs) for which the LEDs for this port should blink the beacon "
             "pattern."),
    optional("StatusDuration", integer(0, 255),
             "This parameter specifies the duration (in secs) for which the Activity and Link LEDs should display "
             "normal activity and link status."),
    mandatory("BeaconState", kEnabledDisabled, "This parameter enables/disables beaconing. Disabled is the default."),
};

constexpr Parameter kSetPortSpeedParameters[] = {
    optional(
        "Speed", one_of("10Mb,100Mb,1Gb,10Gb,10Gb/1Gb,10Gb/1Gb/100Mb,1Gb/100Mb,1Gb/100Mb/10Mb,100Mb/10Mb,40Gb", 3, 15),
        "This parameter specifies the link speed to be set. The valid value are 10Mb, 100Mb, 1Gb, 10Gb, 40Gb, "
        "10Gb/1Gb, 10Gb/1Gb/100Mb, 1Gb/100Mb, 1Gb/100Mb/10Mb, 100Mb/10Mb. When Mode is \"Default\" speed parameter is "
        "optional. Mode parameter value \"Force\" and Speed parameter value 10Gb is supported only on KX4_10GB_TYPE "
        "and SFP_PLUS_10GB_TYPE port Modules. Mode parameter value \"Force\" and Speed parameter value 1Gb is "
        "supported only on KR_10GB_TYPE, KX4_10GB_TYPE and SFP_PLUS_10GB_TYPE port Modules. Mode parameter value "
        "\"Force\" and Speed parameter 100Mb is supported only on 1Gb port Modules. Mode parameter value \"Force\" and "
        "Speed parameter 10Mb is supported only on 1Gb ports Modules. Mode parameter value \"Auto-Negotiate\" and "
        "Speed parameter value 10Gb is supported only on KR_10GB_TYPE, KX4_10GB_TYPE and BASET_10GB_TYPE port Modules. "
        "Mode parameter value \"Auto-Negotiate\" and Speed parameter value 1Gb is supported only on KR_10GB_TYPE, "
        "KX4_10GB_TYPE,BASET_10GB_TYPE and 1Gb port Modules. Mode parameter value \"Auto-Negotiate\" and Speed "
        "parameter 100Mb is supported only on BASET_10GB_TYPE and 1Gb port Modules. Mode parameter value "
        "\"Auto-Negotiate\" and Speed parameter value 10Gb/1Gb is supported only on KR_10GB_TYPE, KX4_10GB_TYPE and "
        "BASET_10GB_TYPE port Modules. Mode parameter value \"Auto-Negotiate\" and Speed parameter value "
        "10Gb/1Gb/100Mb is supported only on BASET_10GB_TYPE port Modules. Mode parameter value \"Auto-Negotiate\" and "
        "Speed parameter value 1Gb/100Mb is supported only on BASET_10GB_TYPE and 1Gb port Modules. Mode parameter "
        "value \"Auto-Negotiate\" and Speed parameter value 10Mb or 1Gb/100Mb/10Mb or 100Mb/10Mb is supported only on "
        "1Gb port Modules."),
    mandatory("Mode", one_of("Force,Auto-Negotiate,Default", 5, 15),
              "This parameter specifies the mode to be set. The valid values are \"Force\", \"Auto-Negotiate\" and "
              "\"Default\". When Mode parameter is \"Default\" the value of speed is retrieved from the default value "
              "programmed in SEEPROM."),
    optional("DACCableLength", integer(0, 10),
             "This field indicates the cable length in meters and is applicable only for DAC cables. This parameter is "
             "valid only when InterfaceType is SFP_PLUS_10GB_TYPE and when mode is force only."),
};

constexpr Parameter kDumpTransceiverDataParameters[] = {
    mandatory("WireAddress", one_of("A0,A2", 2, 2),
              "This parameter specifies the 2-wire address at which 128 bytes of transceiver data is required to be "
              "read. All SFF compliant tranceivers support Identification and connector details in the data at address "
              "A0. Alarm and warning thresholds, along with vendor-specific information is available at address A2. "
              "For QSFP+ modules 256 bytes of data available at address A0. Refer to the SFF-8472 specifications for "
              "details on the 256 bytes of data available on each of these two pages."),
};

constexpr Descriptor kPortDiscoveryAndConfigurationRows[] = {
    read_only("PortNumber", integer(0, 3), "0", "The number of the adapter port that this group presents."),
    read_only("PortName", text(1, 1), "0", "The one-character name of the port."),
    settable("PortState", kEnabledDisabled, "Enabled",
             "This property specifies whether this port is enabled or disabled. When disabled, the link appears to be "
             "down regardless of the actual state of the link for this port.",
             handle_PortState),
    read_only("PhysicalLinkStatus", one_of("Up,Down,Unknown", 2, 7), "Unknown",
              "Whether the physical link of the port is up or down.", handle_PhysicalLinkStatus),
    read_only("PHYType", integer(0, 255), "0x0",
              "The type of the PHY, as one of these codes: 0x0 - XAUI, 0x1 - AEL_2020 (Aeluris/Netlogic), 0x2 - "
              "LSI_BRCM1 (Vivi pre-production board, needs a workaround for the XAUI internal clock), 0x3 - LSI_BRCM2 "
              "(Vivi production board), 0x4 - SOLARFLARE, 0x5 - AMCC_QT2025 (AMCC PHY), 0x6 - AMCC_QT2225 (AMCC PHY), "
              "0x7 - BRCM_5931 (Broadcom PHY used by Brask LOM), 0x8 - VX3_INTERNAL_10GB (internal 10Gb PHY in VX3), "
              "0x9 - VX3_INTERNAL_1GB (internal 1Gb PHY in VX3), 0xA - TN_2022 (Teranetics dual-port 65nm PHY), 0xB - "
              "MARVELL_88E1340 (Marvell 1G PHY), 0xC - MARVELL_88E1322 (Marvell 1G PHY), 0xD - TN_8022 (Teranetics "
              "dual-port 40nm PHY), 0xE - MARVELL_88E1145 (Marvell 1G PHY), 0x10 - BRCM_5482 (Broadcom 5482 1G PHY), "
              "0x11 - BRCM_84848 (Broadcom 84848 10GBASE-T PHY), 0x12 - AQUANTIA_1103 (Aquantia 10GBASE-T PHY), 0x13 - "
              "MARVEL_88E1514 (Marvell 1G SGMII PHY), 0x20 - PHY_TYPE_INTERNAL (internal controller PHY), 0xFF - "
              "PHY_TYPE_NOT_SUPPORTED (PHY not available on this board).",
              handle_PHYType),
    read_only("InterfaceType", text(2, 26), "Unknown",
              "This property indicates InterfaceType of the PHY. The valid values are "
              "\"CX4_10GB_TYPE\",\"XFP_10GB_TYPE\",\"SFP_1GB_TYPE\",\"SFP_PLUS_10GB_TYPE\",\"KR_10GB_TYPE\",\"KX4_10GB_"
              "TYPE\",\"BASET_10GB_TYPE\",\"BASET_1000_TYPE\",\"BASEX_1000_TYPE\",\"SGMII_TYPE\"."),
    read_only("BeaconState", one_of("Enabled,Disabled,Not Supported", 7, 13), "Disabled",
              "Beaconing is a feature wherein the activity and link LEDs for the selected Tessara port will blink in "
              "unison. This action assists the user to physically locate the Tessara port in the system. This property "
              "indicates whether beaconing is currently enabled for this Tessara port. Valid values are Enabled, "
              "Disabled and Not Supported.",
              handle_BeaconState),
    settable("TXThrottle", text(1, 2), "2",
             "This property is used to control the reaction time for incoming PFC pause frames. These setting impact "
             "how soon FCoE traffic is stopped after receiving a PFC pause for FCoE traffic. TXThrottle=1 Slow "
             "reaction to PFC pause. TXThrottle=2 Fast reaction to PFC pause.",
             handle_TXThrottle),
    kPortChannels,
    kBaseT10G,
    read_only("FCoEWWPN", text(0, 16), "0", "The FCoE World Wide Port Name of the port.", handle_FCoEWWPN),
    read_only("Mode", one_of("Force,Auto-Negotiate,Default", 5, 15), "Default",
              "This property specifies the mode which has been set. The valid values are \"Force\", \"Auto-Negotiate\" "
              "and \"Default\". When Mode parameter is \"Default\" the value of speed is retrieved from the default "
              "value programmed in SEEPROM. For VX2 this property will be N/A.",
              handle_get_link_speed_properties),
    read_only(
        "ConfiguredSpeed",
        one_of(
            "All Supported Speeds,10Mb,100Mb,1Gb,10Gb,10Gb/1Gb,10Gb/1Gb/100Mb,1Gb/100Mb,1Gb/100Mb/10Mb,100Mb/10Mb,40Gb",
            3, 20),
        "0",
        "This property specifies the link speed which has been applied when SetPortSpeed command is performed. "
        "Possible values are 0,10Mb,100Mb,1Gb,10Gb,10Gb/1Gb,10Gb/1Gb/100Mb,1Gb/100Mb,1Gb/100Mb/10Mb,100Mb/10Mb. The "
        "value of 0 means \"All Supported Speeds\". For VX2 this property will be N/A.",
        handle_get_link_speed_properties),
    read_only("DACCableLength", text(0, 10), "0",
              "This property specifies the cable length in meters. For VX2 this property will be N/A.",
              handle_get_link_speed_properties),
    read_only("ANSpeedsSupported", one_of("0,10Mb,100Mb,1Gb,10Gb", 3, 10), "0",
              "This property specifies the speeds at which auto-negotiation is supported on this port. Speeds may be "
              "requested individually or in combinations of these supported values. The possible values are "
              "0,10Mb,100Mb,1Gb,10Gb. The value \"0\" means, this mode is not supported on this PHY."),
    read_only("ForceSpeedsSupported", one_of("0,10Mb,100Mb,1Gb,10Gb", 3, 10), "0",
              "This property specifies the speeds at which Force is supported on this port. Only one of the supported "
              "values may be requested. The possible values are 0,10Mb,100Mb,1Gb,10Gb. The value \"0\" means, this "
              "mode is not supported on this PHY."),
    settable("TxFlowControl", kEnabledDisabled, "N/A", "Whether the port sends pause frames.",
             handle_flow_control_properties),
    settable("RxFlowControl", kEnabledDisabled, "N/A", "Whether the port obeys the pause frames that it receives.",
             handle_flow_control_properties),
    read_only("FCoELinkSpeed", kLinkSpeeds, "0 (Link Down)", "The link speed of the port's FCoE function.",
              handle_FCoELinkSpeed),
    action("Beacon",
           "This command specifies whether beaconing should be enabled on this port. Beaconing (port identification) "
           "on VX3 was changed to allow beaconing to be specified on only one port at a time on a controller. When "
           "first port is selected to beacon and the another port on the same adapter is selected to beacon while the "
           "first beaconing command is still active. In this case a failure message will be returned with status of "
           "action already in progress.",
           do_Beacon, kBeaconParameters),
    action("SetPortSpeed", "This command is used to set the link Speed. This command is supported on VX3 only.",
           do_SetPortSpeed, kSetPortSpeedParameters),
    action("DumpTransceiverData", "Dump Transceiver register value.", do_DumpTransceiverData,
           kDumpTransceiverDataParameters),
    action("ErasePortandDiscoveryConfiguration",
           "This command resets the Tessara Port and Discovery configuration (such as DCBX, LLDP, and Administrator "
           "Configurable parameters) to factory default settings. Upon successful completion of this command, all user "
           "port and discovery configured settings will be lost on the particular port of the Tessara controller that "
           "was configured. A reboot is required for these changes to take effect.",
           do_ErasePortandDiscoveryConfiguration),
    kLldp,
    kDcbx,
};

}  // namespace

constinit const Descriptor kPortDiscoveryAndConfiguration =
    group_type("PortDiscoveryAndConfiguration", 4,
               "This group holds the LLDP, DCBX, channel and beaconing configuration of one physical port.",
               kPortDiscoveryAndConfigurationRows);

}  // namespace voka::schema
