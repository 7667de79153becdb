// The login options and CHAP settings that recur below the initiator, portals, targets and sessions.
#pragma once

#include "iscsi/handlers.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kInitialR2T =
    read_only("InitialR2T", one_of("Yes,No", 0, 3), "Yes",
              "The valid values for this property are Yes or No. If set to Yes, the initiator has to wait for the "
              "target to solicit SCSI data before sending it. Setting it to No allows the initiator to send a burst of "
              "FirstBurstLength bytes unsolicited. The default is Yes.");
inline constexpr Descriptor kImmediateData =
    read_only("ImmediateData", one_of("Yes,No", 0, 3), "Yes",
              "This property allows the initiator to append unsolicited data to a command. The valid values are Yes or "
              "No. The default is Yes.");
inline constexpr Descriptor kMaxConnections =
    read_only("MaxConnections", integer(1, 1), "1",
              "This iSCSI login parameter indicates the maximum number of connections to targets that will be allowed "
              "within a single session. The default is 1.");

inline constexpr std::string_view kMaxOutstandingR2THelp =
    "This iSCSI login parameter indicates the maximum number of outstanding request to transmit's (R2T's) per task "
    "within a session, each up to MaxBurstLength bytes. The default is 1.";

inline constexpr Descriptor kMaxBurstLength = read_only(
    "MaxBurstLength", integer(0, 262144), "262144",
    "This iSCSI login parameter indicates the maximum amount of either unsolicited or solicited data the initiator may "
    "send in a single burst. Any amount of data exceeding this value must be explicitly solicited by the target. This "
    "value shuld be set to multiples of PAGESIZE. The default value is 262144 bytes.");
inline constexpr Descriptor kDefaultTime2Wait =
    read_only("DefaultTime2Wait", integer(0, 2), "2",
              "This iSCSI login parameter indicates the minimum time to wait, in seconds, before the initiator "
              "attempts to reconnect or reassign a connection (or task) that has been dropped after an unexpected "
              "connection termination or reset. The initiator and target negotiate to determine this value.");
inline constexpr Descriptor kDefaultTime2Retain =
    read_only("DefaultTime2Retain", integer(0, 20), "20",
              "This iSCSI login parameter indicates the maximum time, in seconds, to reassign a connection after the "
              "initial wait that is indicated in DefaultTime2Wait has elapsed. The initiator and target negotiate to "
              "determine this value.");

inline constexpr std::string_view kErrorRecoveryLevelHelp =
    "This iSCSI login parameter indicates the operational ErrorRecoveryLevel for the session. 0 indicates recovery "
    "only by session restart. 1 indicates recovery by reissuing commands, data, or status. 2 indicates connection "
    "failure recovery. The default level is 0.";

inline constexpr Descriptor kDataPduInOrder =
    read_only("DataPDUInOrder", integer(0, 1), "1",
              "Whether the data PDUs of a sequence must be sent in order (1) or need not be (0).");
inline constexpr Descriptor kDataSequenceInOrder = read_only(
    "DataSequenceInOrder", integer(0, 1), "1", "Whether data sequences must be sent in order (1) or need not be (0).");
inline constexpr Descriptor kHeaderDigest =
    read_only("HeaderDigest", one_of("None,CRC32C", 4, 6), "None",
              "The valid values for this property are CRC32C or None. If set to CRC32C and the initiator is configured "
              "accordingly, the integrity of an iSCSI PDU's header segments will be protected by a CRC32C checksum. "
              "The default is None.");
inline constexpr Descriptor kDataDigest =
    read_only("DataDigest", one_of("None,CRC32C", 4, 6), "None",
              "The valid values for this property are CRC32C or None. If set to CRC32C and the initiator is configured "
              "accordingly, the integrity of an iSCSI PDU's data segment will be protected by a CRC32C checksum. The "
              "default is None.");
inline constexpr Descriptor kAuthenticationMethod =
    read_only("AuthenticationMethod", one_of("None,Mutual CHAP,One-Way CHAP", 4, 12), "None",
              "The authentication method of the login: None, Mutual CHAP or One-Way CHAP.");

inline constexpr std::string_view kInitiatorChapNameHelp =
    "This is an iSCSI authentication login parameter sent to the target. This parameter is optional and only required "
    "for Mutual CHAP authentication. Some implementations refer to this as a Username. The InitiatorCHAPName can be "
    "any name or sequence of numbers.";

inline constexpr Descriptor kInitiatorChapName =
    read_only("InitiatorCHAPName", text(1, 256), "", kInitiatorChapNameHelp);

inline constexpr std::string_view kInitiatorSecretHelp =
    "This is an iSCSI authentication login parameter sent to the target. It is the CHAP secret of the initiator, "
    "optional and only required for Mutual CHAP authentication. The secret is never displayed in clear. The "
    "InitiatorSecret can be in string or hex format. If in string format, it must be at least 12 but not more than 16 "
    "bytes long where 1 character equals 1 byte. If in hex format, it must be at least 12 but not more than 16 bytes "
    "long where 2 characters equals 1 byte, excluding 0x.";

inline constexpr Descriptor kInitiatorSecret = read_only("InitiatorSecret", text(12, 34), "", kInitiatorSecretHelp);

inline constexpr std::string_view kTargetChapNameHelp =
    "This is an iSCSI authentication login parameter sent to the target. This is a required parameter for both One-Way "
    "CHAP and Mutual CHAP authentication. Some implementations refer to this as a Username. The TargetCHAPName can be "
    "any name or sequence of numbers.";

inline constexpr Descriptor kTargetChapName = read_only("TargetCHAPName", text(1, 256), "", kTargetChapNameHelp);

inline constexpr std::string_view kTargetSecretHelp =
    "This is an iSCSI authentication login parameter sent to the target. It is the CHAP secret of the target, required "
    "for both One-Way CHAP and Mutual CHAP authentication. The secret is never displayed in clear. The TargetSecret "
    "can be in string or hex format. If in string format, it must be at least 12 but not more than 16 bytes long where "
    "1 character equals 1 byte. If in hex format, it must be at least 12 but not more than 16 bytes long where 2 "
    "characters equals 1 byte, excluding 0x.";

inline constexpr Descriptor kTargetSecret = read_only("TargetSecret", text(12, 34), "", kTargetSecretHelp);

inline constexpr Parameter kConfigureChapParameters[] = {
    mandatory("AuthenticationMethod", one_of("Mutual CHAP,One-Way CHAP", 4, 12),
              "This parameter is used to specify an authentication method. Valid CHAP values are Mutual CHAP, and "
              "One-Way CHAP."),
    optional("InitiatorCHAPName", kHexSegment, kInitiatorChapNameHelp),
    optional("InitiatorSecret", kHexSegment, kInitiatorSecretHelp),
    mandatory("TargetCHAPName", text(1, 256), kTargetChapNameHelp),
    mandatory("TargetSecret", text(12, 34), kTargetSecretHelp),
};

inline constexpr Descriptor kConfigureChap = action("ConfigureCHAP", "This command enables CHAP for iSCSI initiator.",
                                                    do_ConfigureCHAP, kConfigureChapParameters);

inline constexpr Descriptor kDeleteChap =
    action("DeleteCHAP", "This command deletes CHAP for iSCSI initiator.", do_DeleteCHAP);

inline constexpr std::string_view kTargetAuthenticationHelp =
    "This group consists of the set of connection authentication related login options used to create an iSCSI session "
    "with the target.";
inline constexpr std::string_view kTargetLoginOptionsHelp =
    "This group consists of the set of login options used to log into the target.";

}  // namespace voka::schema
