// Priority groups in the three views of a DCBX feature.
#pragma once

#include "port/handlers.hpp"
#include "schema/dcbx_rows.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kPriorityMembership =
    read_only("PriorityMembership", text(0, 7), "0",
              "This property specifies a bit map of priorities applicable to this priority group. Priorities 0-7 are "
              "supported. Use bit 0 for priority 0, bit 1 for priority 1 and so on. Hence the bit map contains 0xFF "
              "when all 8 priorities are enabled for PFC. Priority membership must be unique across all 8 priority "
              "groups. An unused PG must have PriorityMembership set to 0.",
              handle_bwg_props);

inline constexpr Parameter kConfigurePgSettingsParameters[] = {
    mandatory("PriorityMembership", text(0, 7),
              "This parameter specifies a bit map of priorities applicable to this priority group. Priorities 0-7 are "
              "supported. Use bit 0 for priority 0, bit 1 for priority 1 and so on. Hence the bit map contains 0xFF "
              "when all 8 priorities are enabled for PFC. Priority membership must be unique across all 8 priority "
              "groups. An unused PG must have PriorityMembership set to 0."),
    mandatory("Bandwidth", integer(0, 255),
              "This parameter indicates the percentage of bandwidth allocate to the traffic with priorities whose "
              "membership is specified using the PriorityMembership field. The bandwidth allocation across all "
              "Priority Groups MUST total 100%. A Priority Group can be designated as having 'no bandwidth limit' by "
              "setting it to the special value 255. Normal values of Bandwidth should be between 0 and 100."),
};

inline constexpr Descriptor kAdministratorPgRows[] = {
    read_only("Bandwidth", integer(0, 255), "0",
              "This property indicates the percentage of bandwidth allocated to the traffic with priorities whose "
              "membership is specified using the PriorityMembership field. The bandwidth allocation across all "
              "Priority Groups MUST total 100%. A Priority Group can be designated as having 'no bandwidth limit' by "
              "setting it to the special value 255. Normal values of Bandwidth should be between 0 and 100.",
              handle_bwg_props),
    kPriorityMembership,
    action("ConfigurePGSettings", "This command configures the priority group settings.", do_ConfigurePGSettings,
           kConfigurePgSettingsParameters),
};

inline constexpr std::string_view kPgHelp =
    " The Priority Group provides configuration tables as well as a scheduling algorithm for managing bandwidth for "
    "various traffic classes on a converged link. Bandwidth is specified in percentages; the total is 100 percent. Up "
    "to 8 priority groups are supported in the DCBX protocol. The actual number of PGs depends on the traffic classes "
    "supported.";

inline constexpr Descriptor kAdministratorPg = group_type("PG", 8, kPgHelp, kAdministratorPgRows);

inline constexpr Descriptor kPg15PriorityMemberShip =
    read_only("PG15PriorityMemberShip", text(0, 7), "0",
              "This property specifies a RoCE priority. Priorities 0-7 are supported.");
inline constexpr Descriptor kNumPgSupported = read_only(
    "NumPGSupported", integer(2, 5), "2", "The number of priority groups that are supported.", handle_pg_feature_vars);

inline constexpr Descriptor kAdministratorPgSettingRows[] = {
    set_through(kPg15PriorityMemberShip, handle_pg15_membership),
    set_through(kAdvertise, handle_pg_feature_vars),
    set_through(kEnabled, handle_pg_feature_vars),
    settable("Willing", kYesNo, "Yes",
             " This HBA is willing to accept Priority Group settings sent by DCBX-enabled switch  when "
             "Willing=\"yes\". If Willing=\"no\" then administrator-set parameters are applied locally.",
             handle_pg_feature_vars),
    kNumPgSupported,
    holds(kAdministratorPg),
};
inline constexpr Descriptor kAdministratorPgSetting =
    group("AdministratorPGSetting", kAdministratorViewHelp, kAdministratorPgSettingRows);

inline constexpr Descriptor kPeerPgRows[] = {
    read_only("Bandwidth", integer(0, 100), "0",
              " This property indicates the percentage of bandwidth allocated to the traffic with priorities whose "
              "membership is specified using the PriorityMembership field. The bandwidth allocation across all "
              "Priority Groups MUST total 100%.",
              handle_bwg_props),
    kPriorityMembership,
};
inline constexpr Descriptor kPeerPg = group_type("PG", 8, kPgHelp, kPeerPgRows);

inline constexpr Descriptor kPeerPgSettingRows[] = {
    read_through(kPg15PriorityMemberShip, handle_pg15_membership),
    read_through(kAdvertise, handle_pg_feature_vars),
    read_through(kEnabled, handle_pg_feature_vars),
    read_through(kError, handle_pg_feature_vars),
    read_through(kWilling, handle_pg_feature_vars),
    kNumPgSupported,
    holds(kPeerPg),
};
inline constexpr Descriptor kPeerPgSetting = group("PeerPGSetting", kPeerViewHelp, kPeerPgSettingRows);

inline constexpr Descriptor kOperationalPgRows[] = {
    read_only("Bandwidth", integer(0, 100), "0",
              " This property indicates the percentage of bandwidth allocate to the traffic with priorities whose "
              "membership is specified using the PriorityMembership field. The bandwidth allocation across all "
              "Priority Groups MUST total 100%.",
              handle_bwg_props),
    kPriorityMembership,
};
inline constexpr Descriptor kOperationalPg = group_type("PG", 8, kPgHelp, kOperationalPgRows);

inline constexpr Descriptor kOperationalPgSettingsRows[] = {
    read_through(kPg15PriorityMemberShip, handle_pg15_membership),
    read_through(kError, handle_pg_feature_vars),
    read_through(kOperationalMode, handle_pg_feature_vars),
    read_through(kSynced, handle_pg_feature_vars),
    kNumPgSupported,
    holds(kOperationalPg),
};
inline constexpr Descriptor kOperationalPgSettings =
    group("OperationalPGSettings", "Operational state of the Priority Group Settings.", kOperationalPgSettingsRows);

inline constexpr Descriptor kPriorityGroupsRows[] = {
    kAdministratorPgSetting,
    kPeerPgSetting,
    kOperationalPgSettings,
};
inline constexpr Descriptor kPriorityGroups =
    group("PriorityGroups",
          "This group holds the priority groups, which divide the bandwidth of the link among traffic classes.",
          kPriorityGroupsRows);

}  // namespace voka::schema
