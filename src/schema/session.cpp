// An iSCSI session and its connection.

#include <climits>

#include "iscsi/handlers.hpp"
#include "schema/login_rows.hpp"
#include "schema/rows.hpp"
#include "schema/types.hpp"

namespace voka::schema {
namespace {

constexpr Descriptor kSessionAuthenticationRows[] = {
    kAuthenticationMethod, kInitiatorChapName, kInitiatorSecret, kTargetChapName, kTargetSecret,
};
constexpr Descriptor kSessionAuthentication =
    group("Authentication", kTargetAuthenticationHelp, kSessionAuthenticationRows);

constexpr Descriptor kSessionLoginOptionsRows[] = {
    kInitialR2T, kImmediateData, kHeaderDigest, kDataDigest, kSessionAuthentication,
};
constexpr Descriptor kSessionLoginOptions =
    group("SessionLoginOptions", kTargetLoginOptionsHelp, kSessionLoginOptionsRows);

constexpr Descriptor kSessionNegotiatedLoginOptionsRows[] = {
    kInitialR2T,
    kImmediateData,
    kMaxConnections,
    read_only("MaxOutstandingR2T", integer(1, 0), "1", kMaxOutstandingR2THelp),
    read_only("FirstBurstLength", text(0, 10), "8192",
              "This iSCSI login parameter indicates in bytes, the maximum amount of unsolicited data the initiator can "
              "send to the target during the execution of a single iSCSI command. The default is 8192 bytes. When "
              "InitialR2T is Yes and ImmediateData is No then value of FirstBurstLength is Irrelevant."),
    kMaxBurstLength,
    kDefaultTime2Wait,
    kDefaultTime2Retain,
    read_only("ErrorRecoveryLevel", integer(0, 0), "0", kErrorRecoveryLevelHelp),
    kDataPduInOrder,
    kDataSequenceInOrder,
};
constexpr Descriptor kSessionNegotiatedLoginOptions = group(
    "SessionNegotiatedLoginOptions", "This group stores the negotiated login options when the session was created.",
    kSessionNegotiatedLoginOptionsRows);

constexpr Descriptor kIscsiSessionStatisticsRows[] = {
    read_only("SessionDirection", integer(1, 2), "1",
              "This property indicates the direction of iSCSI session. Valid values are 1 and 2. The value of 1 means "
              "InboundSession - session is established from an external initiator to a target within this iSCSI "
              "instance. The value of 2 means OutboundSession - session is established from an initiator within this "
              "iSCSI instance to an external target.",
              handle_SsnAttr_properties),
    read_only("CmdPdus", integer(1, 65536), "0", "The number of command PDUs transferred in the session.",
              handle_SsnAttr_properties),
    read_only("RspPdus", integer(1, 65536), "0", "The number of response PDUs transferred in the session.",
              handle_SsnAttr_properties),
    read_only("TxDataOctetsHigh", integer(1, INT_MAX), "0", "The number of data bytes sent in the session.",
              handle_SsnAttr_properties),
    read_only("RxDataOctetsHigh", integer(1, INT_MAX), "0", "The number of data bytes received in the session.",
              handle_SsnAttr_properties),
    read_only("DigestErrors", integer(0, 65536), "0",
              "The number of PDUs received in the session with a header or data digest error.",
              handle_SsnAttr_properties),
    read_only("CxnTimeoutErrors", integer(0, 65536), "0",
              "The number of connections of the session that ended in a timeout.", handle_SsnAttr_properties),
    read_only("SessionTargetAlias", text(0, 30), "", "The alias that the target reported for the session.",
              handle_SsnAttr_properties),
};
constexpr Descriptor kIscsiSessionStatistics = group(
    "iSCSISessionStatistics", "This group instance corresponds to the SNMP properties under this particular session.",
    kIscsiSessionStatisticsRows);

constexpr Descriptor kConnectionNegotiatedLoginOptionsRows[] = {
    kAuthenticationMethod,
    kHeaderDigest,
    kDataDigest,
    read_only("MaxSendDataSegmentLength", integer(512, 16384), "16384",
              "This parameter reports the maximum data segment length in bytes a target can receive in an iSCSI PDU."),
    read_only("TCPMSS", integer(1436, 8248), "1460",
              "This property indicates the maximum segment size (MSS) for this connection. If other elements in the "
              "network path support larger MTU, jumbo frame will be supported if enabled. When jumbo frame is enabled, "
              "the minimum value is 8224 bytes, the maximum value is 8248 bytes, and the default value is 8248 bytes. "
              "If jumbo frame is not enabled, the minimum value is 1436 bytes and the maximum value is 1460 bytes. For "
              "more information on MTUs and jumbo frames, see the Tessara documentation."),
};
constexpr Descriptor kConnectionNegotiatedLoginOptions =
    group("ConnectionNegotiatedLoginOptions", "This group consists of the negotiated connection login options.",
          kConnectionNegotiatedLoginOptionsRows);

constexpr Descriptor kConnectionRows[] = {
    kConnectionNegotiatedLoginOptions,
    read_only("iSCSIConnectionID", integer(1, 32), "1", "The ID of the connection within its session.",
              handle_connection_properties),
    read_only("Status", text(0, 32), "Connection Status Unknown", "The state of the connection.",
              handle_connection_properties),
    read_only("SourcePortNumber", kTcpPort, "1024", "The TCP port of the initiator.", handle_connection_properties),
    read_only("DestinationPortNumber", kTcpPort, "1024", "The TCP port of the target.", handle_connection_properties),
    read_only("SourceIPAddress", ip_address(0, 0), "0.0.0.0", "The IP address of the initiator.",
              handle_connection_properties),
    read_only("DestinationIPAddress", ip_address(0, 0), "0.0.0.0", "The IP address of the target.",
              handle_connection_properties),
    read_only("RedirectedDestinationPort", text(0, 0), "0",
              "The TCP port to which the target redirected the connection.", handle_connection_properties),
    read_only("RedirectedDestinationIPAddress", text(0, 0), "0",
              "The IP address to which the target redirected the connection.", handle_connection_properties),
};
constexpr Descriptor kConnection =
    group_type("Connection", 1, "This group instance corresponds to the connection of a session.", kConnectionRows);

constexpr Descriptor kSessionRows[] = {
    kSessionLoginOptions,
    kSessionNegotiatedLoginOptions,
    kIscsiSessionStatistics,
    read_only("SessionTSIH", text(0, 0), "0",
              "This property displays the target session identifying handle; a tag generated by an iSCSI target to "
              "identify an iSCSI session with a specific iSCSI initiator. TSIH is generated during session "
              "establishment. A value of 0 indicates that there is no session assigned.",
              handle_session_properties),
    read_only("ISIDQualifier", integer(0, 0), "0",
              "This property displays the session ISIDQualifier assigned to the session. This needs to be unique for "
              "every session.",
              handle_session_properties),
    read_only("ISID", integer(0, 0), "0", "The initiator session identifier of the session."),
    read_only("SessionInitiatorName", text(1, 223), "iqn.kv",
              "The iSCSI name under which the initiator logged in to this session.", handle_session_properties),
    read_only("SessionStatus", text(0, 32), "Unknown",
              "This property indicates the status of the session. Valid values are Open,Closed,Login in Progress,Login "
              "Failed,In Recovery,Deleted and Unknown.",
              handle_session_properties),
    settable(
        "iSCSIBoot", one_of("False,True", 4, 5), "False",
        "This property indicates whether the iSCSI session is marked for use as a boot session. 'True' indicates a "
        "boot session and 'False' is a non-boot session. Note that you cannot log out of a boot session via SM-CLP.",
        handle_boot_session),
    read_only("Persistent", one_of("False,True", 4, 5), "False",
              "This property indicates whether the connection is persistent across reboot. If it is 'True', the "
              "connection will be automatically restored upon reboot.",
              handle_session_properties),
    holds(kConnection),
};

}  // namespace

constinit const Descriptor kSession =
    group_type("Session", 64, "This group instance corresponds to an active session with the target.", kSessionRows,
               group_Session);

}  // namespace voka::schema
