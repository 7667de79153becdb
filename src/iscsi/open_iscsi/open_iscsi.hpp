// The software route: what the initiator's handlers call while OPEN_ISCSI_DRIVER_LOADED is set.
//
// It keeps no state: every fact lives in open-iscsi's records, in sysfs or in the tree. `lhba` is a LogicalHBA.
// Results are 0 or 1, without a last status, unless a comment says more.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "iscsi/portal.hpp"
#include "tree/call.hpp"

namespace voka {

struct LoginOptions;

// ---- Node records ----

/// Whether a name is safe in the saved files and in open-iscsi's database: not empty, and free of commas, slashes,
/// blanks and control characters.
bool is_safe_target_name(std::string_view name);

Status VOKA_add_open_iscsi_target(Node& lhba, std::string_view target_name, const Portal& portal,
                                  std::string_view tag = "0");
enum class Holding { yes, no, cannot_tell };
/// Whether open-iscsi has a record of that portal of a target on the function's iface.
Holding has_open_iscsi_record(Node& lhba, std::string_view target_name, const Portal& portal);
/// Deletes the records of all portals of a Target. To find none is a success.
Status VOKA_delete_open_iscsi_target(Node& target);
/// Deletes the record of one portal of a Target. To find none is a success.
Status VOKA_delete_open_iscsi_tpg(Node& target, const Portal& portal);

/// A node record as open-iscsi lists it, which a delete that a later step may undo takes along.
struct KeptNodeRecord {
    std::string iface;
    Portal portal;
    std::string tag;
    /// The settings, in the order listed, each as iscsiadm takes it back.
    std::vector<std::pair<std::string, std::string>> settings;
};
/// The records of all portals of a Target; nothing when iscsiadm cannot list them.
std::optional<std::vector<KeptNodeRecord>> keep_open_iscsi_target(Node& target);
/// Makes the records of a Target again as they were kept. open-iscsi shows no secret, so a record gets those of the
/// target's CHAP, which its record takes at each change and login. 1 when a command fails; the others still run.
Status put_back_open_iscsi_target(Node& target, const std::vector<KeptNodeRecord>& records);

// ---- Discovery ----

Status VOKA_op_add_sendtaregtportal(Node& lhba, const Portal& portal);
/// Asks a SendTargetPortal for its targets, then lists the discovered ones into the tree.
Status VOKA_discover_op_targets(Node& send_target_portal);
/// Succeeds whether or not there was a record; 1 when iscsiadm refuses the delete.
Status delete_op_iscsi_STP(Node& send_target_portal);
/// Makes a SendTargetPortal's discovery record again, with the CHAP of its login options.
Status put_back_op_iscsi_STP(Node& send_target_portal);

Status VOKA_op_add_isns(Node& lhba, const Portal& server);
/// Asks an iSNSServer for its targets, then lists all into the tree. Returns 309 where open-iscsi cannot do that.
Status VOKA_discover_isns_targets(Node& isns_server, Node& lhba);
/// Succeeds when the record is gone, or never existed.
Status delete_op_iscsi_isns(Node& isns_server);
/// Gives an iSCSIPhysicalHBA an iSNSServer for each that open-iscsi knows, and deletes them all when it knows none.
Status VOKA_get_all_op_isns(Node& iscsi_phba);

enum class TargetListing { send_targets, all };

/// Creates the Target and TargetPortal instances, and their saved lines, for the records on the function's ifaces.
Status VOKA_list_op_iscsi_targets(Node& lhba, TargetListing wanted);

// ---- Login and CHAP ----

/// Writes CHAP into the record of a Target or SendTargetPortal. `chap` holds the parameters of ConfigureCHAP: the
/// method, the initiator's name and secret, the target's name and secret. A Target's record is the one of its first
/// portal's iface; a Target without one fails.
Status VOKA_op_configure_chap(Node& owner, const Params& chap);
Status VOKA_op_delete_chap(Node& owner);
/// Writes the CHAP of saved login options back into the record, after one of the two above was refused half-way.
Status put_back_op_chap(Node& owner, const LoginOptions& chap);

/// Returns 149 when that portal has a session already. Records 25 when the target refuses the credentials.
Status VOKA_op_iscsi_login(Node& target, const Portal& portal);
/// The Session instance stays.
Status VOKA_op_iscsi_logout(Node& session);

/// The startup mode of one of a target's records on the function's iface.
struct StartupMode {
    Portal portal;
    std::string mode;
};
/// Those of all a target's records, which a login sets together; nothing when iscsiadm does not list them.
using StartupModes = std::optional<std::vector<StartupMode>>;
/// The modes as the records have them, for a login that may have to be taken back.
StartupModes VOKA_op_startup_modes(Node& target, const Portal& portal);
/// Takes back a login that VOKA_op_iscsi_login() made: logs the portal's session out, and gives each record the mode
/// that it had. What iscsiadm refuses is logged.
void VOKA_op_take_back_login(Node& target, const Portal& portal, const StartupModes& modes);
/// Whether open-iscsi runs a session with that portal of a Target, over the function's iface, on the first portal
/// that it lists for the target.
bool VOKA_op_iscsi_check_session(Node& target, const Portal& portal);
/// Whether open-iscsi runs a session with that portal of a Target over the function's iface, wherever it lists it:
/// what a boot session's logout asks, as such a session must end with the firmware's.
bool VOKA_op_iscsi_holds_session(Node& target, const Portal& portal);

// ---- Sessions ----

/// A new Session with its Connection and the target's login options, for a login that open-iscsi has made.
/// Null when it cannot be created.
Node* VOKA_op_setup_session(Node& target, const Call* origin = nullptr);

/// Fills a Session and its Connection from open-iscsi's session with that portal; SessionTSIH and Persistent too.
Status VOKA_op_get_session_details(Node& session, const Portal& portal);

// Bring sessions and LUNs in line with open-iscsi's: those of every target, of one target, or one session's.
// Each may delete a Session that has ended.
Status VOKA_list_op_sessions_luns(Node& lhba);
Status VOKA_per_target_session_update(Node& target);
Status VOKA_op_refresh_session_attribs(Node& session);

/// Caches the counters in a Session's iSCSISessionStatistics.
Status read_op_session_statistics(Node& session);

// ---- LUNs ----

/// Replaces a Target's LUNs by those of one session, or of all. Returns 42 when there is no session.
Status VOKA_op_get_all_luns(Node& target, Node* only_session = nullptr);
/// Has the host look for new LUNs on a Target's sessions. Returns the exit status of iscsiadm.
Status rescan_op_target(Node& target);

// These cache LUNSize; BlockSize; and LUNSerialNumber, DeviceVendorName and DeviceModelNumber.
Status VOKA_get_LUNSize(Node& lun);
Status VOKA_get_BlockSize(Node& lun);
Status VOKA_op_get_lun_props(Node& lun);

// ---- The initiator's name ----

inline constexpr char kInitiatorNameFile[] = "/etc/iscsi/initiatorname.iscsi";

/// The name in open-iscsi's file: empty when it holds none, nothing when it cannot be read.
std::optional<std::string> read_op_initiator_name();
/// `name` has passed validateISCSIName().
Status VOKA_op_set_intr_name(std::string_view name);

}  // namespace voka
