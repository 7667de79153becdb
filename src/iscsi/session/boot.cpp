#include "iscsi/session/boot.hpp"

#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/boot_flash.hpp"
#include "iscsi/session/logout.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

enum class Mark { cleared, set };

const char* text_of(Mark mark) {
    return true_false(mark == Mark::set);
}

Status VOKA_configure_boot_target(Node& session, const MGMT_SESSION_INFO& info, Mark mark) {
    const u32 others = info.session_flags & ~kSessionBootTarget;
    const SET_BOOT_TARGET_IN request{.session_handle = session.handle().session_handle,
                                     .session_flags = mark == Mark::set ? others | kSessionBootTarget : others};
    if (request.session_flags == info.session_flags) {
        log_error("%s:Given value is already configured.\n", __func__);
    } else if (ioctl_set_boot_target_params.send(iscsi_function(session), request) != kSuccess) {
        return kFailed;
    }
    return set_prop_val(session, "iSCSIBoot", text_of(mark));
}

/// `info` is the session's record from before this call took its mark off.
Status erase_boot_entry(Node& session, MGMT_SESSION_INFO info) {
    const Function function = iscsi_function(session);
    if (function.chip() != Chip::zephrin) return kSuccess;
    // The marks select the entries, and an earlier attempt may have taken this one.
    if (boot_entry_is_stale(session)) info.session_flags |= kSessionBootTarget;

    const Status status = VOKA_delete_boottarget_tlv(function, info);
    session.handle().boot_entry_is_stale = status != kSuccess;
    return status == kSuccess ? kSuccess : fail(VOKA_STATUS_DELETE_BOOT_TLV_FAILED);
}

// ---- Under open-iscsi, a session changes hands with its mark: only a boot session is the firmware's ----

Status log_in_again(Node& target, const SessionKey& key, Mark mark) {
    const Status added = VOKA_add_open_iscsi_target(target.parent(), name_of_target(target), key.portal);
    if (added != kSuccess) {
        log_error("%s: VOKA_add_open_iscsi_target failed with status = %d\n", __func__, added);
        return kFailed;
    }
    const Status status = run_action(
        target, "Login", {key.portal.address(), key.portal.port_text(), key.initiator_name, "", text_of(mark)});
    if (status != kSuccess) log_error("%s: Login Failed\n", __func__);
    return status;
}

/// The session's group is deleted, and the login makes a new one.
Status hand_to_firmware(Node& session) {
    Node& target = session.parent();
    const auto key = key_of(session);
    if (!key) return kFailed;
    if (const Status status = run_action(target, "Logout", {decimal(session.instance())}); status != kSuccess) {
        log_error("%s: Logout Failed\n", __func__);
        return status;
    }
    return log_in_again(target, *key, Mark::set);
}

Status VOKA_remove_boot_session(Node& session, const MGMT_SESSION_INFO& info) {
    Node& target = session.parent();
    const SessionKey key = key_of(info);
    if (VOKA_op_iscsi_check_session(target, key.portal) && VOKA_op_iscsi_logout(session) != kSuccess) {
        log_error("%s: VOKA_op_iscsi_logout failed\n", __func__);
    }
    if (send_logout(session) != kSuccess || VOKA_cleanup_sessions(session) != kSuccess) return kFailed;
    return is_persistent(info) ? forget_login(target, key, "VOKA_remove_boot_session") : kSuccess;
}

Status hand_to_open_iscsi(Node& session, const MGMT_SESSION_INFO& info) {
    Node& target = session.parent();
    const auto key = key_of(session);
    if (!key) return kFailed;
    const bool was_open = iequals(cached(session, "SessionStatus"), "Open");
    if (VOKA_remove_boot_session(session, info) != kSuccess) {
        log_error("%s: Failed to remove the boot session from firmware\n", __func__);
        return kFailed;
    }
    return was_open ? log_in_again(target, *key, Mark::cleared) : kSuccess;
}

// ---- The iSCSIBoot property ----

Status show_mark(Node& property, Value& value) {
    Node& session = property.parent();
    if (OPEN_ISCSI_DRIVER_LOADED && !has_handle(session)) return answer(property, value, "False");
    const auto info = record_of(session);
    if (!info) return kFailed;
    answer(property, value, true_false(is_boot(*info)));
    if (vm_flag) value = kNotAvailable;
    return kSuccess;
}

Status mark_session(Node& session) {
    // A session with a stale entry is in the firmware's hands already.
    if (OPEN_ISCSI_DRIVER_LOADED && !boot_entry_is_stale(session)) return hand_to_firmware(session);
    return set_boot_mark(session) == kSuccess ? write_boot_entry(session) : kFailed;
}

Status unmark_session(Node& session) {
    const auto info = record_of(session);
    if (!info) return kFailed;
    if (VOKA_configure_boot_target(session, *info, Mark::cleared) != kSuccess) return fail(VOKA_STATUS_SET_BOOT_TARGET);
    if (erase_boot_entry(session, *info) != kSuccess) return kFailed;
    return OPEN_ISCSI_DRIVER_LOADED ? hand_to_open_iscsi(session, *info) : kSuccess;
}

}  // namespace

bool is_boot_session(Node& session) {
    return iequals(read_property(session, "iSCSIBoot").value_or(""), "True");
}

Status set_boot_mark(Node& session) {
    const auto info = record_of(session);
    if (!info) return kFailed;
    return VOKA_configure_boot_target(session, *info, Mark::set) == kSuccess ? kSuccess
                                                                             : fail(VOKA_STATUS_SET_BOOT_TARGET);
}

Status clear_boot_mark(Node& session, const char* routine) {
    if (!has_handle(session)) {
        log_info("%s:Failed: Invalid session handle.\n", routine);
        return kFailed;
    }
    const auto info = VOKA_get_session_params(iscsi_function(session), session.handle().session_handle);
    if (!info) {
        log_error("%s:pGetASessionParams is NULL.\n", routine);
        return kFailed;
    }
    if (VOKA_configure_boot_target(session, *info, Mark::cleared) != kSuccess) {
        log_error("%s:Failed to set iSCSIBoot property to False.\n", routine);
        return kFailed;
    }
    return erase_boot_entry(session, *info);
}

Status write_boot_entry(Node& session) {
    const Function function = iscsi_function(session);
    if (function.chip() != Chip::zephrin) return kSuccess;
    const Status status = VOKA_add_boottarget_tlv(session);
    session.handle().boot_entry_is_stale = status != kSuccess;
    return status == kSuccess ? kSuccess : fail(VOKA_STATUS_ADD_BOOT_TLV_FAILED);
}

Status check_for_boot_session(Node& iscsi_phba) {
    for (Node& lhba : instances(iscsi_phba, "LogicalHBA")) {
        for (Node& target : instances(lhba, "Target")) {
            for (Node& session : instances(target, "Session")) {
                const auto mark = read_property(session, "iSCSIBoot");
                if (!mark) continue;
                log_info("iscsi_boot = %s\n", mark->c_str());
                if (iequals(*mark, "True")) return fail(VOKA_STATUS_BOOT_SESSION_PRESENT);
            }
        }
    }
    return kSuccess;
}

Status handle_boot_session(Node& property, Value& value, Operation operation) {
    Node& session = property.parent();
    const bool is_repeated = operation == Operation::set && iequals(value, property.value());
    if (is_repeated && !boot_entry_is_stale(session)) return kSuccess;
    if (get_vx_type(property) == Chip::undetermined) return kFailed;
    if (operation == Operation::get) return show_mark(property, value);

    if (iequals(value, "True")) return mark_session(session);
    if (iequals(value, "False")) return unmark_session(session);
    return fail(VOKA_STATUS_INVALID_VALUE);
}

}  // namespace voka
