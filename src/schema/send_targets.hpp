// Send-target discovery and its portals.
#pragma once

#include "iscsi/handlers.hpp"
#include "schema/login_rows.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kSendTargetAuthenticationRows[] = {
    read_through(kAuthenticationMethod, handle_authentication_stploginoptions),
    read_through(kInitiatorChapName, handle_authentication_stploginoptions),
    read_through(kInitiatorSecret, handle_authentication_stploginoptions),
    read_through(kTargetChapName, handle_authentication_stploginoptions),
    read_through(kTargetSecret, handle_authentication_stploginoptions),
    kConfigureChap,
    kDeleteChap,
};
inline constexpr Descriptor kSendTargetAuthentication = group(
    "Authentication",
    "This group consists of the authentication options used to create a discovery session with the SendTarget Portal.",
    kSendTargetAuthenticationRows);

inline constexpr Descriptor kSendTargetPortalLoginOptionsRows[] = {
    read_through(kInitialR2T, handle_stploginoptions),
    set_through(kImmediateData, handle_stploginoptions),
    set_through(kHeaderDigest, handle_stploginoptions),
    set_through(kDataDigest, handle_stploginoptions),
    kSendTargetAuthentication,
};
inline constexpr Descriptor kSendTargetPortalLoginOptions =
    group("SendTargetPortalLoginOptions",
          "This group consists of the login options used to create a discovery session with the SendTarget Portal.",
          kSendTargetPortalLoginOptionsRows);

inline constexpr Parameter kDiscoverTargetsParameters[] = {
    optional("TargetName", text(0, 255), "This parameter used to discover the address of this named target."),
};

inline constexpr Descriptor kSendTargetPortalRows[] = {
    kSendTargetPortalLoginOptions,
    read_only("IPAddress", ip_address(0, 0), "0.0.0.0", "The IP address of the SendTarget portal."),
    read_only("PortNumber", kTcpPort, "3260", "The TCP port of the SendTarget portal."),
    read_only("PortMacAddress", kMacText, "00:00:00:00:00:00",
              "This property specifies the MAC address of the port the SendTarget portal is added to."),
    action(
        "DiscoverTargets",
        "Use this command to initiate discovery sessions. A discovery login will be sent to the IP address and port "
        "number specified in the OEMKVAddSendTargetPortal command. If discovery is successful, the iSCSI target will "
        "return its iSCSI name, allowing login just as a manually configured target. To login to the target, issue the "
        "command OEMKVLogin in the newly created Target group. This group is found in the /LogicalHBA(x)/iSCSI group.",
        do_DiscoverTargets, kDiscoverTargetsParameters),
};
inline constexpr Descriptor kSendTargetPortal = group_type(
    "SendTargetPortal", 128, "This group instance corresponds to a SendTarget Portal for discovering targets.",
    kSendTargetPortalRows);

inline constexpr Parameter kAddSendTargetPortalParameters[] = {
    mandatory("IPAddress", ip_address(0, 0), "This parameter specifies the IP address of the sendtarget portal."),
    mandatory("PortNumber", kTcpPort, "This parameter specifies the Port Number of the SendTargetPortal."),
};

inline constexpr Parameter kDeleteSendTargetPortalParameters[] = {
    mandatory(
        "InstanceNumber", integer(0, 127),
        "This parameter accepts string input and converts it to equivalent number and use that as an instance number."),
};

inline constexpr Descriptor kDiscoveryRows[] = {
    action("AddSendTargetPortal",
           "This command creates a SendTarget Portal. The iSCSI Sendtargets mechanism is used to discover a target "
           "name using the IP address and port number of the target. Specify the IP address of the target portal as "
           "the first required option, and the target port number as the second. Example: OEMKVAddSendTargetPortal "
           "-OEMKVparams IPAddress=\"192.0.2.10\",PortNumber=\"3205\". After the Sendtarget portal is created, cd into "
           "the newly created Sendtargetportal group and issue the command: OEMKVDiscoverTargets. This will issue the "
           "Discovery login. If successful, the target will return it's iSCSI name, allowing login just as with a "
           "manually configured target.",
           do_AddSendTargetPortal, kAddSendTargetPortalParameters),
    action("DeleteSendTargetPortal",
           "This command deletes the specified SendTarget Portal from the Tessara controller. Example: "
           "OEMKVDeleteSendTargetPortal -OEMKVparams InstanceNumber=\"3\".",
           do_DeleteSendTargetPortal, kDeleteSendTargetPortalParameters),
    action("RefreshAvailableTargets",
           "This command performs a rescan and detects any newly discovered targets. You can view the updated list of "
           "targets present by executing the show command. The target groups (if manually added or discovered) are "
           "found under the /LogicalHBA(x)/iSCSI group.",
           do_RefreshAvailableTargets),
    holds(kSendTargetPortal),
};
inline constexpr Descriptor kDiscovery =
    group("Discovery", "This group stores the discovery parameters configured for the Initiator node.", kDiscoveryRows,
          group_Discovery);

}  // namespace voka::schema
