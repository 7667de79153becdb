#include "iscsi/session/logout.hpp"

#include <optional>

#include "frame/handler.hpp"
#include "host/device_removal.hpp"
#include "iscsi/action_parameters.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/lun/luns.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/boot.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/settings/closed_sessions.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

constexpr int kLogoutAttempts = 3;

/// Null, with the last status recorded, when there is no such session. Without a number the target's first
/// session is meant, and the client is told its number.
Node* session_to_end(Call& call) {
    if (call.given("InstanceNumber")) return selected_instance(call, "Session");
    Node* first = get_first_instance(call.context, "Session");
    if (first == nullptr) {
        record(VOKA_STATUS_NO_ACTIVE_SESSIONS);
        return nullptr;
    }
    call.put("InstanceNumber", decimal(first->instance()));
    return first;
}

/// Lets the host release the target's devices. A LUN that does not answer its INQUIRY is passed over, and leaves
/// no status behind: the logout goes on.
void prepare_devices_for_removal(Node& target) {
    const KeptStatus kept;
    for (Node& lun : instances(target, "LUN")) {
        // One INQUIRY answers both names.
        const auto vendor = read_property(lun, "DeviceVendorName");
        if (!vendor) continue;
        const std::string& model = cached(lun, "DeviceModelNumber");
        if (os_prepare_device_for_removal(*vendor, model) == 0) continue;
        log_error("%s: could not safely remove device for vendor:%s model:%s\n", "do_Logout", vendor->c_str(),
                  model.c_str());
    }
    kept.put_back();
}

/// Whether the logout will also take the session's persistent login and its saved line. Nothing when `Persistent`
/// cannot be read, or when the line could not go now (with the last status 319): once logged out, the line must go
/// too, or the firmware would log the session in again at the next boot. Asked before anything changes.
std::optional<bool> forgets_login(Node& session) {
    const auto persistent = read_property(session, "Persistent");
    if (!persistent) return std::nullopt;
    const bool forgets = iequals(*persistent, "True");
    if (forgets && kTargetTable.exists() && kTargetTable.file.rewrite() != kSuccess) return std::nullopt;
    return forgets;
}

Status log_out_of_firmware(Node& session, bool forgets) {
    Node& target = session.parent();
    const auto key = key_of(session);
    if (!key) return kFailed;
    // Read while the session stands: should its line not go after all, its login comes back as it was. A firmware
    // that cannot tell does not stop the logout; the line would then stay alone, which brings back no session.
    const KeptStatus kept;
    const auto held = forgets ? login_as_held(session) : std::nullopt;
    kept.put_back();
    prepare_devices_for_removal(target);
    if (const Status status = send_logout(session); status != kSuccess) {
        explain_refusal(status, VOKA_STATUS_FAILED);
        return status;
    }

    delete_node(session);
    if (get_all_luns(target).status == VOKA_STATUS_PASS_THRU_FAILED) {
        voka_set_last_status(VOKA_STATUS_PASS_THRU_FAILED,
                             "Logout succeeded but could not get LUN info for some sessions.");
    }
    return forgets ? forget_login(target, *key, "do_Logout", held ? &*held : nullptr) : kSuccess;
}

}  // namespace

Status send_logout(Node& session) {
    const LOGOUT_TARGET_PARAMS request{session.handle().session_handle};
    Status status = kFailed;
    for (int attempt = 0; attempt < kLogoutAttempts && status != kSuccess; ++attempt) {
        status = ioctl_logout_target.send(iscsi_function(session), request);
    }
    return status;
}

Status forget_login(Node& target, const SessionKey& key, const char* routine, const PersistentLogin* again) {
    if (delete_persistent(target, key.portal, key.qualifier, key.initiator_name, again) == kSuccess) return kSuccess;
    log_error("%s:delete_persistent failed\n", routine);
    return kFailed;
}

Status do_Logout(Call& call) {
    Node* session = session_to_end(call);
    if (session == nullptr) return kFailed;
    // The target's LUNs go with the session, and are listed again from those that stay.
    if (is_held_by_link(*session) || holds_linked_instance(call.context, "LUN")) return VOKA_STATUS_RESOURCE_BUSY;
    if (get_vx_type(*session) == Chip::undetermined) {
        log_error("%s: Failed to get vx_type\n", __func__);
        return kFailed;
    }

    const auto boot = read_property(*session, "iSCSIBoot");
    if (!boot || !read_property(*session, "SessionStatus")) return kFailed;
    if (is_boot_session_in_state(*session, "Open")) return fail(VOKA_STATUS_CANNOT_LOGOUT);
    const bool boots = iequals(*boot, "True");
    // Under open-iscsi only a boot session is the firmware's, and only its logout touches the saved line.
    const bool firmwares = !OPEN_ISCSI_DRIVER_LOADED || boots;
    const auto forgets = firmwares ? forgets_login(*session) : false;
    if (!forgets) return kFailed;

    if (OPEN_ISCSI_DRIVER_LOADED) {
        // A boot session is the firmware's; open-iscsi holds one beside it only when it was logged in there too.
        const auto portal = destination_of(*session);
        const bool in_open_iscsi = !boots || (portal && VOKA_op_iscsi_holds_session(session->parent(), *portal));
        if (in_open_iscsi && VOKA_op_iscsi_logout(*session) != kSuccess) {
            record_unless_said(VOKA_STATUS_FAILED);  // iscsiadm says no more
            return kFailed;
        }
        if (purge_nodes_within(call.context, "LUN") != kSuccess) return kFailed;
        if (!boots) return delete_node(*session);
    }
    if (!has_handle(*session) || (boots && clear_boot_mark(*session, "do_Logout") != kSuccess)) return kFailed;
    return log_out_of_firmware(*session, *forgets);
}

Status VOKA_cleanup_sessions(Node& session) {
    if (get_first_instance(session, "Connection") == nullptr) return kFailed;
    Node& target = session.parent();
    const Status status = has_handle(session) ? delete_node(session) : kSuccess;
    get_all_luns(target);
    return status;
}

}  // namespace voka
