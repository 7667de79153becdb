// Application TLVs in the three views of a DCBX feature.
#pragma once

#include "port/handlers.hpp"
#include "schema/dcbx_rows.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kOui =
    read_only("OUI", text(1, 8), "0x001b21",
              "This property indicates the OUI specified for use in the DCBX protocol. The value used is 0x001b21.",
              handle_apptlv_feature_vars);
inline constexpr Descriptor kTlvPriorityBitMap =
    read_only("PriorityBitMap", text(1, 4), "0",
              "This property specifies the bitmap of priority values which match this protocol ID.");

inline constexpr Descriptor kAdministratorApplicationTlvRows[] = {
    kOui,
    set_through(kTlvPriorityBitMap, handle_apptlv_feature_vars),
    read_only("ProtocolID", integer(0, 99999), "0",
              "This property indicates the two-byte field that identifies the supported protocol. For SF=1 (iSCSI) "
              "this will contain the iSCSI TCP port number. For SF=0 FCoE this contains the ethertype = 0x8906 or "
              "0x8914 and SF = 0 RoCE contains the ethertype = 0x8915.",
              handle_apptlv_feature_vars),
    read_only("ProtocolSelector", integer(0, 1), "0",
              "This property specifies protocol type. The Protocol SelectorField SF=0 specifies FCoE or RoCE "
              "(Ethernet). The Protocol SelectorField SF=1 specifies iSCSI (TCP).",
              handle_apptlv_feature_vars),
};

inline constexpr std::string_view kApplicationTlvHelp =
    "This group corresponds to the ApplicationTLV, which allows the DCB node to announce upper layer protocols and "
    "associated priority-map over DCB link. These ULPs may include L2, L3, or L4 protocols. A DCB node can advertise "
    "muliple ULPs using a single Application Protocol TLV.";

inline constexpr Descriptor kAdministratorApplicationTlv =
    group_type("ApplicationTLV", 15, kApplicationTlvHelp, kAdministratorApplicationTlvRows);

inline constexpr std::string_view kProtocolSelectorHelp =
    "This property specifies protocol type. The Protocol SelectorField SF=0 specifies FCoE (Ethernet). The Protocol "
    "SelectorField SF=1 specifies iSCSI (TCP).";

inline constexpr Parameter kAddApplicationTlvParameters[] = {
    mandatory("ProtocolSelector", integer(0, 1), kProtocolSelectorHelp),
    mandatory("ProtocolID", integer(0, 99999),
              "The protocol identifier: the iSCSI TCP port number when ProtocolSelector is 1, the ethertype (0x8906 or "
              "0x8914 for FCoE, 0x8915 for RoCE) when it is 0."),
    mandatory("PriorityBitMap", text(1, 4),
              "This parameter specifies the Bitmap of priority values which match this protocol ID."),
    optional("OUI", text(1, 8), "The OUI of the entry, as a number. The default is 6945 (0x1B21)."),
};

inline constexpr Parameter kDeleteApplicationTlvParameters[] = {
    mandatory("InstanceNumber", integer(0, 14),
              "This parameter accepts string input and converts it to an equivalent number and uses that as an "
              "instance number to delete the entry."),
};

inline constexpr Descriptor kAdministratorTlvSettingRows[] = {
    set_through(kAdvertise, handle_app_feature_vars),
    set_through(kEnabled, handle_app_feature_vars),
    settable("Willing", kYesNo, "Yes",
             " This HBA is willing to accept application TLV settings sent by DCBX-enabled switch when "
             "Willing=\"yes\". If Willing=\"no\" then administrator-set parameters are applied locally.",
             handle_app_feature_vars),
    action("AddApplicationTLV", "This command adds application TLV manually.", do_AddApplicationTLV,
           kAddApplicationTlvParameters),
    action("DeleteApplicationTLV", "This command deletes the Application TLV node for the given instance number.",
           do_DeleteApplicationTLV, kDeleteApplicationTlvParameters),
    holds(kAdministratorApplicationTlv),
};
inline constexpr Descriptor kAdministratorTlvSetting = group(
    "AdministratorTLVSetting", kAdministratorViewHelp, kAdministratorTlvSettingRows, group_AdministratorTLVSetting);

inline constexpr Descriptor kProtocolId = read_only(
    "ProtocolID", integer(0, 99999), "0",
    "This property indicates the two-byte field that identifies the supported protocol. For SF=1 (iSCSI) this will "
    "contain the iSCSI TCP port number. For SF=0 FCoE this contains the ethertype = 0x8906 or 0x8914.",
    handle_apptlv_feature_vars);
inline constexpr Descriptor kProtocolSelector =
    read_only("ProtocolSelector", integer(0, 1), "0", kProtocolSelectorHelp, handle_apptlv_feature_vars);

inline constexpr Descriptor kPeerApplicationTlvRows[] = {
    kOui,
    read_only("PriorityBitMap", text(1, 4), "0",
              "This property indicates the bitmap of priority values which match this protocol ID.",
              handle_apptlv_feature_vars),
    kProtocolId,
    kProtocolSelector,
};
inline constexpr Descriptor kPeerApplicationTlv =
    group_type("ApplicationTLV", 15, kApplicationTlvHelp, kPeerApplicationTlvRows);

inline constexpr Descriptor kPeerTlvSettingRows[] = {
    read_through(kAdvertise, handle_app_feature_vars),
    read_through(kEnabled, handle_app_feature_vars),
    read_through(kError, handle_app_feature_vars),
    read_through(kWilling, handle_app_feature_vars),
    holds(kPeerApplicationTlv),
};
inline constexpr Descriptor kPeerTlvSetting =
    group("PeerTLVSetting", kPeerViewHelp, kPeerTlvSettingRows, group_PeerTLVSetting);

inline constexpr Descriptor kOperationalApplicationTlvRows[] = {
    kOui,
    read_through(kTlvPriorityBitMap, handle_apptlv_feature_vars),
    kProtocolId,
    kProtocolSelector,
};
inline constexpr Descriptor kOperationalApplicationTlv =
    group_type("ApplicationTLV", 15, kApplicationTlvHelp, kOperationalApplicationTlvRows);

inline constexpr Descriptor kOperationalTlvSettingsRows[] = {
    read_through(kError, handle_app_feature_vars),
    read_through(kOperationalMode, handle_app_feature_vars),
    read_through(kSynced, handle_app_feature_vars),
    holds(kOperationalApplicationTlv),
};
inline constexpr Descriptor kOperationalTlvSettings =
    group("OperationalTLVSettings", "This group corresponds to the operational state of the application TLV Settings.",
          kOperationalTlvSettingsRows, group_OperationalTLVSettings);

inline constexpr Descriptor kApplicationTlvGroupsRows[] = {
    kAdministratorTlvSetting,
    kPeerTlvSetting,
    kOperationalTlvSettings,
};
inline constexpr Descriptor kApplicationTlvGroups = group(
    "ApplicationTLVGroups", "This group holds the application TLVs, which announce protocols with their priorities.",
    kApplicationTlvGroupsRows);

}  // namespace voka::schema
