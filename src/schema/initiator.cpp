// The iSCSI initiator of a function: its name, login options and QoS.

#include "adapter/handlers.hpp"
#include "iscsi/handlers.hpp"
#include "schema/initiator_statistics.hpp"
#include "schema/login_rows.hpp"
#include "schema/rows.hpp"
#include "schema/send_targets.hpp"
#include "schema/types.hpp"

namespace voka::schema {
namespace {

constexpr Descriptor kInitiatorNameRows[] = {
    settable("InitiatoriSCSIName", text(1, 223), "iqn.kv",
             "This property specifies the iSCSI name (IQN or iSCSI Qualified Name) configured for the initiator node. "
             "This name is used to identify the Initiator (to an iSCSI target, for example). Use this property to set "
             "the desired iSCSI name for this Initiator using the set command. Example: set "
             "InitiatoriSCSIName=\"iqn.2004-01.com.example:host1\".",
             handle_name_params),
    settable("InitiatorAlias", text(0, 31), "kv",
             "This property specifies the initiator alias and allows an organization to associate a user-friendly name "
             "with the iSCSI name (IQN or iSCSI Qualified Name) of the Initiator. Use this property to set the desired "
             "iSCSI alias for this Initiator using the set command. Example: set InitiatorAlias=\"init1\".",
             handle_name_params),
};
constexpr Descriptor kInitiatorName =
    group("InitiatoriSCSIName", "This group contains iSCSI name configuration details for the initiator node.",
          kInitiatorNameRows);

constexpr Descriptor kInitiatorDefaultLoginOptionsRows[] = {
    kInitialR2T,
    kImmediateData,
    kMaxConnections,
    read_only("MaxOutstandingR2T", integer(1, 255), "1", kMaxOutstandingR2THelp),
    read_only("FirstBurstLength", integer(0, 8192), "8192",
              "This iSCSI login parameter indicates in bytes, the maximum amount of unsolicited data the initiator can "
              "send to the target during the execution of a single iSCSI command. The default is 8192 bytes."),
    kMaxBurstLength,
    kDefaultTime2Wait,
    kDefaultTime2Retain,
    read_only("ErrorRecoveryLevel", integer(0, 255), "0", kErrorRecoveryLevelHelp),
    kDataPduInOrder,
    kDataSequenceInOrder,
    kHeaderDigest,
    kDataDigest,
    read_only("MaxRecvDataSegmentLength", integer(0, 65536), "65536",
              "This iSCSI login parameter defines the maximum data segment length in bytes an initiator or target can "
              "receive in an iSCSI PDU. This value should be set to multiples of PAGESIZE. The default value is 65536 "
              "bytes."),
};
constexpr Descriptor kInitiatorDefaultLoginOptions =
    group("InitiatorDefaultLoginOptions", "This group contains the default login options for the iSCSI initiator node.",
          kInitiatorDefaultLoginOptionsRows);

constexpr Descriptor kInitiatorAuthenticationRows[] = {
    read_through(kAuthenticationMethod, handle_authentication_initiator_loginoptions),
    read_through(kInitiatorChapName, handle_authentication_initiator_loginoptions),
    read_through(kInitiatorSecret, handle_authentication_initiator_loginoptions),
    read_through(kTargetChapName, handle_authentication_initiator_loginoptions),
    read_through(kTargetSecret, handle_authentication_initiator_loginoptions),
    kConfigureChap,
    kDeleteChap,
};
constexpr Descriptor kInitiatorAuthentication = group(
    "Authentication",
    "This group contains the configured connection authentication related login options for the iSCSI initiator node.",
    kInitiatorAuthenticationRows);

constexpr Descriptor kInitiatorLoginOptionsRows[] = {
    read_through(kInitialR2T, handle_initiator_loginoptions),
    set_through(kImmediateData, handle_initiator_loginoptions),
    set_through(kHeaderDigest, handle_initiator_loginoptions),
    set_through(kDataDigest, handle_initiator_loginoptions),
    kInitiatorAuthentication,
};
constexpr Descriptor kInitiatorLoginOptions =
    group("InitiatorLoginOptions", "This group contains the configured login options for the iSCSI initiator node.",
          kInitiatorLoginOptionsRows);

constexpr Descriptor kIscsiQosRows[] = {
    read_only("MinBitsPerSecond", integer(0, 1000), "0",
              "This property represents the minimum iSCSI throughput for this domain. The number 'n' indicates "
              "'n*100Mbit' throughput on this interface. A value of 0 indicates no QoS was set and allows all "
              "available bandwidth for this domain.",
              handle_iscsi_bandwidth_softcap),
    read_only("MaxBitsPerSecond", integer(0, 1000), "0",
              "This property represents the maximum iSCSI throughput this domain. The number 'n' indicates 'n*100Mbit' "
              "throughput on this interface. A value of 0 indicates no QoS was set and allows all available bandwidth "
              "for this domain.",
              handle_iscsi_bandwidth_softcap),
    settable("MaxBytesPerSecond", integer(0, 1280), "0",
             "This property represents the maximum iSCSI throughput for this domain, specified in 1MBps multiples. A "
             "value of 0 indicates no QoS was set and allows all available bandwidth for this domain.",
             handle_MaxBytesPerSecond),
    settable(
        "MaxIosPerSecond", integer(0, 250), "0",
        "This property represents the maximum number of I/Os per second of iSCSI traffic for this domain, specified in "
        "multiples of 1024. A value of 0 indicates no QoS was set and allows all available bandwidth for this domain.",
        handle_MaxIosPerSecond),
};
constexpr Descriptor kIscsiQos = group("iSCSIQoS", "This group contains the properties of QoS.", kIscsiQosRows);

constexpr Parameter kAddTargetParameters[] = {
    mandatory("TargetName", text(6, 223),
              "This parameter indicates the fully qualified iSCSI name of the target to be added. Adding this target "
              "will not login. An explicit login has to be done on this target."),
    mandatory("IPAddress", ip_address(0, 0), "The IP address of the target to be added."),
    optional("PortNumber", kTcpPort, "The port number of the target to be added."),
    optional("BootTarget", kTrueFalse, "This parameter is used to configure BootTarget."),
};

constexpr Parameter kDeleteTargetParameters[] = {
    mandatory("InstanceNumber", integer(0, 255), kInstanceNumberHelp),
};

constexpr Descriptor kLogicalHbaRows[] = {
    settable("Enabled", one_of("False,True", 4, 5), "False",
             "This property indicates the status of iSCSI, whether enabled or disabled. 'True' indicates iSCSI is "
             "enabled and 'False' indicates iSCSI is disabled.",
             handle_iSCSIPhysicalHBA_LogicalHBA_Enabled),
    kInitiatorName,
    kInitiatorDefaultLoginOptions,
    kInitiatorLoginOptions,
    kIscsiQos,
    kIscsiStatistics,
    kDiscovery,
    action("AddTarget",
           "This command adds a target manually to the list of targets for the initiator. Specify the iSCSI name, IP "
           "address, and port number for the target. If the port number is not given, it is \"3260\". Example: "
           "OEMKVAddTarget -OEMKVparams "
           "TargetName=\"iqn.2004-01.com.example:target1\",IPAddress=\"192.0.2.10\",PortNumber=\"3260\".",
           do_AddTarget, kAddTargetParameters),
    action("DeleteTarget", "Use this command to manually delete a target from the list of targets.", do_DeleteTarget,
           kDeleteTargetParameters),
    holds(kTarget),
};

}  // namespace

constinit const Descriptor kLogicalHba = group_type(
    "LogicalHBA", 1,
    "This group instance corresponds to a single port of a Tessara controller functioning as an iSCSI initiator.",
    kLogicalHbaRows);

}  // namespace voka::schema
