// The attributes and counters of an initiator, named after the objects of the iSCSI MIB.
#pragma once

#include "iscsi/handlers.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kIscsiStatisticsRows[] = {
    read_only("NodeRoles", text(1, 255), "1", "The roles of the iSCSI node: initiator, target or both.",
              handle_NodeAttr_properties),
    read_only("PortalCount", integer(1, 5), "1",
              "This property indicates the number of rows in the iscsiPortaltypeTable which are currently associated "
              "with this iSCSI instance.",
              handle_NodeAttr_properties),
    read_only("NodeCount", integer(1, 5), "1",
              "This property indicates the number of rows in the iscsiNodetypeTable which are currently associated "
              "with this iSCSI instance.",
              handle_NodeAttr_properties),
    read_only("SessionCount", integer(1, 5), "1",
              "This property indicates the number of rows in the iscsiSessiontypeTable which are currently associated "
              "with this iSCSI instance.",
              handle_intrInstStat_properties),
    read_only("SessionFailureCount", integer(1, 255), "1", "The number of sessions that have failed.",
              handle_intrInstStat_properties),
    read_only("LastSessionFailureType", text(1, 255), "1", "The cause of the most recent session failure.",
              handle_intrInstStat_properties),
    read_only("LastSessionRmtNodeName", text(1, 224), "iqn.kv",
              "The iSCSI name of the remote node of the session that failed most recently.",
              handle_intrInstStat_properties),
    read_only("SessionDigestErrors", text(4, 0), "4", "The number of sessions that failed because of a digest error.",
              handle_intrInstStat_properties),
    read_only("SessionConnectionTimeout", text(4, 0), "4",
              "The number of sessions that failed because a connection timed out.", handle_intrInstStat_properties),
    read_only("SessionFormatErrors", text(4, 0), "4", "The number of sessions that failed because of a malformed PDU.",
              handle_intrInstStat_properties),
    read_only("LoginFailures", text(4, 0), "4", "The number of login attempts that have failed.",
              handle_intrLoginStat_properties),
    read_only("LastFailureTime", text(0, 32), "0",
              "This property displays the timestamp of the most recent failure of a login attempt from this initiator. "
              "A value of 0 indicates that no failures have occurred.",
              handle_intrLoginStat_properties),
    read_only("LastFailureType", text(0, 0), "0", "The cause of the most recent login failure.",
              handle_intrLoginStat_properties),
    read_only("LastTgtFailureName", text(1, 224), "iqn.kv",
              "The iSCSI name of the target of the most recent failed login.", handle_intrLoginStat_properties),
    read_only("LastTgtFailureAddr", text(0, 0), "0",
              "This property indicates an Internet Network Address of the type specified by the object "
              "iscsiIntrLastTgtFailureAddrType.",
              handle_intrLoginStat_properties),
    read_only("LoginAcceptRsps", text(4, 0), "4", "The number of login responses received that accepted the login.",
              handle_intrLoginStat_properties),
    read_only("LoginOtherFailRsps", text(4, 0), "4",
              "The number of login responses received with a failure that is not counted elsewhere.",
              handle_intrLoginStat_properties),
    read_only("LoginRedirectRsps", text(4, 0), "4",
              "The number of login responses received that redirected the initiator.", handle_intrLoginStat_properties),
    read_only("LoginAuthFailRsps", text(4, 0), "4",
              "This property indicates the count of Login Response PDUs with status class 0x201 Authentication Failed "
              "received by this initiator.",
              handle_intrLoginStat_properties),
    read_only("LoginAuthFails", text(4, 0), "4",
              "The number of logins aborted because the target could not be authenticated.",
              handle_intrLoginStat_properties),
    read_only("LoginNegoFails", text(4, 0), "4", "The number of logins aborted because parameter negotiation failed.",
              handle_intrLoginStat_properties),
    read_only("LogoutNormals", text(4, 0), "4", "The number of logouts that closed a session normally.",
              handle_intrLoginStat_properties),
    read_only("LogoutOthers", text(4, 0), "4", "The number of logouts for any reason other than a normal close.",
              handle_intrLoginStat_properties),
    read_only("PortRowStatus", text(0, 3), "2",
              "This field allows entries to be dynamically added and removed from this table via SNMP.",
              handle_NodeAttr_properties),
    read_only("PortalRole", text(1, 2), "1",
              "This property describes the role of a portal. A portal can operate in either one of two roles as a "
              "target portal and/or an initiator portal.",
              handle_NodeAttr_properties),
    read_only("PortalProtocol", text(1, 2), "1", "The transport protocol of the portal.", handle_NodeAttr_properties),
    read_only("PortalTag", text(1, 65535), "1", "The tag of the group to which the portal belongs.",
              handle_NodeAttr_properties),
};
inline constexpr Descriptor kIscsiStatistics =
    group("iSCSIStatistics", "This group contains all the SNMP properties.", kIscsiStatisticsRows);

}  // namespace voka::schema
