// An iSCSI target with its portals and LUNs.

#include "iscsi/handlers.hpp"
#include "schema/login_rows.hpp"
#include "schema/rows.hpp"
#include "schema/types.hpp"

namespace voka::schema {
namespace {

constexpr Descriptor kTargetAuthenticationRows[] = {
    read_through(kAuthenticationMethod, handle_authentication_target_loginopts),
    read_through(kInitiatorChapName, handle_authentication_target_loginopts),
    kInitiatorSecret,
    kTargetChapName,
    read_through(kTargetSecret, handle_authentication_target_loginopts),
    kConfigureChap,
    kDeleteChap,
};
constexpr Descriptor kTargetAuthentication =
    group("Authentication", kTargetAuthenticationHelp, kTargetAuthenticationRows);

constexpr Descriptor kTargetLoginOptionsRows[] = {
    kInitialR2T,
    set_through(kImmediateData, handle_target_loginopts),
    set_through(kHeaderDigest, handle_target_loginopts),
    set_through(kDataDigest, handle_target_loginopts),
    kTargetAuthentication,
};
constexpr Descriptor kTargetLoginOptions =
    group("TargetLoginOptions", kTargetLoginOptionsHelp, kTargetLoginOptionsRows);

constexpr Descriptor kTargetPortalRows[] = {
    read_only("TargetIPAddress", ip_address(0, 0), "0.0.0.0", "The IP address of the portal."),
    read_only("TargetPortNumber", integer(1, 65535), "1036", "The TCP port of the portal."),
    read_only("PortalGroupTag", integer(0, 255), "0", "The tag of the group to which the target portal belongs."),
};
constexpr Descriptor kTargetPortal = group_type(
    "TargetPortal", 64,
    "This group instance corresponds to a portal of the target identified by its IP address and port number.",
    kTargetPortalRows);

constexpr Parameter kScsiWriteParameters[] = {
    mandatory("StartBlockAddress", integer(0, 65535),
              "This parameter indicates the first block address from where to begin the SCSI Read/Write."),
    mandatory("Count", integer(1, 65535),
              "This parameter accepts count of number of blocks to be transferred to the device."),
};

constexpr Descriptor kLunRows[] = {
    read_only("LUNNumber", text(0, 0), "0", "The number of the logical unit.", handle_LUNNumber),
    read_only("LUNSize", integer(0, 0), "0", "This property indicates the size of the LUN in bytes.",
              handle_lun_block_size),
    read_only("BlockSize", integer(0, 0), "0", "The block size of the LUN, in bytes.", handle_lun_block_size),
    read_only("DeviceVendorName", text(0, 0), "0", "The vendor name that the LUN reports.",
              handle_StdInquiry_properties),
    read_only("DeviceModelNumber", integer(0, 0), "0", "The model that the LUN reports.", handle_StdInquiry_properties),
    read_only("LUNName", text(5, 225), "0", "The name of the LUN."),
    read_only("LUNSerialNumber", text(0, 255), "0", "The serial number that the LUN reports.",
              handle_StdInquiry_properties),
    read_only("LUNType", text(0, 0), "0", "The SCSI device type of the LUN.", handle_StdInquiry_properties),
    action("StdInquiry",
           "This command issues Standard inquiry on the selected LUN instance and reports the status back to the "
           "application.",
           do_StdInquiry),
    action(
        "SCSIWrite",
        "This command issues SCSI WRITE commands to the LUN (device) and reports the status back to the application.",
        do_SCSIWrite, kScsiWriteParameters),
};
constexpr Descriptor kLun = group_type(
    "LUN", 256, "This group instance corresponds to a LUN available behind this target.", kLunRows, group_LUN);

constexpr std::string_view kPortalAddressHelp =
    "This parameter specifies the IP address of the target portal to login.";

constexpr Parameter kPortalPortParameter =
    optional("PortNumber", kTcpPort, "This parameter specifies the port number of the target to login.");

constexpr Parameter kLoginParameters[] = {
    optional("IPAddress", ip_address(0, 0), kPortalAddressHelp),
    kPortalPortParameter,
    optional("SessionInitiatorName", text(1, 223),
             "This parameter specifies the initiator iSCSI name for the session to login."),
    optional("ISIDQualifier", integer(0, 65535),
             "This parameter indicates the ISIDQualifier for the session to login."),
    optional("BootTarget", kTrueFalse, "This parameter configures the boot session."),
};

constexpr Parameter kOptionalInstanceParameters[] = {
    optional("InstanceNumber", integer(0, 63), kInstanceNumberHelp),
};

constexpr Parameter kAddTargetPortalParameters[] = {
    mandatory("IPAddress", ip_address(0, 0), kPortalAddressHelp),
    kPortalPortParameter,
};

constexpr Descriptor kTargetRows[] = {
    kTargetLoginOptions,
    read_only("TargetISCSIName", text(6, 223), "6", "The iSCSI name of the target."),
    read_only("TargetAlias", text(0, 0), "", "The alias of the target.", handle_TargetAlias),
    settable("ETO", integer(0, 3600), "30",
             "This property indicates the Extended TimeOut(ETO) configured for the target. The driver will ensure that "
             "the I/Os are not errored back until this time has expired (from the time the target stopped responding).",
             handle_Target_ETO),
    read_only("TargetType", one_of("Static,Discovered", 6, 10), "Static",
              "This property indicates the type of the Target, whether it is static or discovered.",
              handle_target_type),
    action("Login",
           "This action allows the initiator to login to a target with its current set of login parameters. This "
           "action takes the following optional parameters: IP address of the target portal, port number of the target "
           "portal, Session Initiator Name and ISIDQualifier. The first 2 parameters will be defaulted to the values "
           "from the first instance of TargetPortal group. SessionInitiatorName parameter can be used to provide a "
           "different iSCSI Initiator Name other than what is inherited from InitiatoriSCSIName property, for this "
           "session. ISIDQualifier parameter can be used to override firmware assigned ISIDQualifier for this session.",
           do_Login, kLoginParameters),
    action("DeleteTargetPortal",
           "This command delete's respective TargetPortal with given instance number. SM-CLP will not allow to delete "
           "TargetPortal if any session is there for respective TargetPortal.",
           do_DeleteTargetPortal, kOptionalInstanceParameters),
    action("AddTargetPortal", "This command Add's respective TargetPortal with given IPAddress and PortNumber.",
           do_AddTargetPortal, kAddTargetPortalParameters),
    action("Logout",
           "This command sends a Logout request to this target on the particular session that is given in "
           "InstanceNumber. SM-CLP will not allow logout of BootSessions.",
           do_Logout, kOptionalInstanceParameters),
    action("ReScanLUNS", "This command reports the LUNs on the system.", do_ReScanLUNS),
    holds(kTargetPortal),
    holds(kSession),
    holds(kLun),
};

}  // namespace

constinit const Descriptor kTarget = group_type(
    "Target", 256, "This group represents the information about the targets that are available in the network.",
    kTargetRows, group_Target);

}  // namespace voka::schema
