// Priority flow control and congestion notification, each in the three views of a DCBX feature.
#pragma once

#include "port/handlers.hpp"
#include "schema/dcbx_rows.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kPfcAdvertise = read_only(
    "Advertise", kYesNo, "Yes",
    " This property specifies that the HBA will advertise the PFC value (enabled or disabled) and process "
    "PFC-application TLVs received from a DCBX-enabled switch when advertise=\"yes\". The PFC application TLV will not "
    "be advertised if advertise=\"no\" and consequently received application TLVs of this type will be ignored.");
inline constexpr Descriptor kPfcPriorityBitMap = read_only(
    "PriorityBitMap", text(1, 4), "0",
    "This property is a bit map of priorities enabled for PFC. Priorities 0-7 are supported. Use bit 0 for priority 0, "
    "bit 1 for priority 1 and so on. Hence the bit map contains 0xFF when all 8 priorities are enabled for PFC.");

inline constexpr Descriptor kAdministratorPfcSettingRows[] = {
    set_through(kPfcAdvertise, handle_pfc_feature_vars),
    settable("Enabled", kYesNo, "No", "Whether the feature is enabled.", handle_pfc_feature_vars),
    set_through(kPfcPriorityBitMap, handle_pfc_feature_vars),
    settable("Willing", kYesNo, "Yes",
             " This property specifies that the HBA is willing to accept PFC properties sent by DCBX-enabled switch "
             "when Willing=\"yes\".",
             handle_pfc_feature_vars),
};
inline constexpr Descriptor kAdministratorPfcSetting =
    group("AdministratorPFCSetting", kAdministratorViewHelp, kAdministratorPfcSettingRows);

inline constexpr Descriptor kPeerPfcSettingRows[] = {
    read_through(kPfcAdvertise, handle_pfc_feature_vars),
    read_through(kEnabled, handle_pfc_feature_vars),
    read_through(kError, handle_pfc_feature_vars),
    read_through(kPfcPriorityBitMap, handle_pfc_feature_vars),
    read_only(
        "Willing", kYesNo, "Yes",
        " This property specifies that the peer is willing to accept PFC properties from the HBA when Willing=\"yes\".",
        handle_pfc_feature_vars),
};
inline constexpr Descriptor kPeerPfcSetting = group("PeerPFCSetting", kPeerViewHelp, kPeerPfcSettingRows);

inline constexpr Descriptor kOperationalPfcSettingsRows[] = {
    read_through(kError, handle_pfc_feature_vars),
    read_through(kOperationalMode, handle_pfc_feature_vars),
    read_through(kPfcPriorityBitMap, handle_pfc_feature_vars),
    read_through(kSynced, handle_pfc_feature_vars),
};
inline constexpr Descriptor kOperationalPfcSettings =
    group("OperationalPFCSettings", "This group corresponds to the operational state of the PFC Settings.",
          kOperationalPfcSettingsRows);

inline constexpr Descriptor kPfcRows[] = {
    kAdministratorPfcSetting,
    kPeerPfcSetting,
    kOperationalPfcSettings,
};
inline constexpr Descriptor kPfc = group(
    "PFC", "This group holds the priority flow control (PFC) settings, which pause the traffic of single priorities.",
    kPfcRows);

inline constexpr Descriptor kQcnAdvertise =
    read_only("Advertise", kYesNo, "Yes",
              " This property specifies that the HBA will advertise the QCN value (enabled or disabled).");

inline constexpr Descriptor kAdministratorQcnSettingRows[] = {
    set_through(kQcnAdvertise, handle_update_qcn_props),
    settable("Enabled", kYesNo, "No",
             "This property specifies that the QCN feature should be enabled on the HBA when set to \"yes\". This may "
             "be disabled by setting this param to \"no\".",
             handle_update_qcn_props),
    read_only("CNPVBitMap", text(1, 4), "0",
              "This property indicates the Congestion Notification Priority Value (CNPV) configured for QCN. It is a "
              "bit map, each bit representing the corresponding priority value. The value 0 indicates CNPV is disabled "
              "and 1 indicates CNPV is enabled for corresponding bit/priority. The value of CNPVBitMap should same as "
              "RocEPriority.",
              handle_update_qcn_props),
    set_through(kWilling, handle_update_qcn_props),
};
inline constexpr Descriptor kAdministratorQcnSetting =
    group("AdministratorQCNSetting", kAdministratorViewHelp, kAdministratorQcnSettingRows);

inline constexpr Descriptor kCnpvBitMap =
    read_only("CNPVBitMap", text(1, 4), "0",
              "This property indicates the Congestion Notification Priority Value (CNPV) configured for QCN. It is a "
              "bit map, each bit representing the corresponding priority value. The value 0 indicates CNPV is disabled "
              "and 1 indicates CNPV is enabled for corresponding bit/priority.",
              handle_update_qcn_props);
inline constexpr Descriptor kReadyBitMap = read_only(
    "ReadyBitMap", text(1, 4), "0",
    "This property indicates the set of Congestion Notification Domain (CND) priorities advertised for QCN. It is a "
    "bit map, and each bit represents the availability of that priority for QCN. Bit value 0 indicates the "
    "corresponding priority is not available and 1 indicaes the corresponding priority is available for QCN.",
    handle_update_qcn_props);

inline constexpr Descriptor kPeerQcnSettingRows[] = {
    read_through(kQcnAdvertise, handle_update_qcn_props), read_through(kEnabled, handle_update_qcn_props),
    read_through(kError, handle_update_qcn_props),        kCnpvBitMap,
    read_through(kWilling, handle_update_qcn_props),      kReadyBitMap,
};
inline constexpr Descriptor kPeerQcnSetting = group("PeerQCNSetting", kPeerViewHelp, kPeerQcnSettingRows);

inline constexpr Descriptor kOperationalQcnSettingsRows[] = {
    read_through(kError, handle_update_qcn_props),
    read_only("OperationalMode", kTrueFalse, "N/A", "Whether the feature is in operation.", handle_update_qcn_props),
    kCnpvBitMap,
    read_through(kSynced, handle_update_qcn_props),
    kReadyBitMap,
};
inline constexpr Descriptor kOperationalQcnSettings =
    group("OperationalQCNSettings", "This group corresponds to the operational state of the QCN Settings.",
          kOperationalQcnSettingsRows);

inline constexpr Descriptor kQcnRows[] = {
    kAdministratorQcnSetting,
    kPeerQcnSetting,
    kOperationalQcnSettings,
};
inline constexpr Descriptor kQcn = group(
    "QCN",
    "This group holds the settings of Quantized Congestion Notification (QCN, IEEE 802.1Qau). A switch whose queue is "
    "filling sends congestion notification messages to the sources of the traffic. A source lowers the rate of the "
    "flow in response and raises it again gradually, so that congestion is relieved without dropping frames.",
    kQcnRows);

}  // namespace voka::schema
