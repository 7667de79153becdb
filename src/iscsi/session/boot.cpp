#include "iscsi/session/boot.hpp"

#include <algorithm>
#include <vector>

#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/boot_flash.hpp"
#include "iscsi/session/logout.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/settings/closed_sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

enum class Mark { cleared, set };

const char* text_of(Mark mark) {
    return true_false(mark == Mark::set);
}

/// `info` is the session's record, whose flags are sent with the mark changed. What is shown follows the change:
/// a set that finds the value shown sends nothing, so the old mark must not stay shown.
Status VOKA_configure_boot_target(Node& session, const MGMT_SESSION_INFO& info, Mark mark) {
    const auto shown = read_property(session, "iSCSIBoot");
    if (!shown) return kFailed;
    if (iequals(*shown, text_of(mark))) {
        log_error("%s:Given value is already configured.\n", __func__);
        return kSuccess;
    }
    if (!has_handle(session)) {
        log_error("%s:Failed: Invalid session handle.\n", __func__);
        return kFailed;
    }
    const u32 others = info.session_flags & ~kSessionBootTarget;
    const SET_BOOT_TARGET_IN request{.session_handle = session.handle().session_handle,
                                     .session_flags = mark == Mark::set ? others | kSessionBootTarget : others};
    const Status status = ioctl_set_boot_target_params.send(iscsi_function(session), request);
    if (status == kSuccess) set_prop_val(session, "iSCSIBoot", text_of(mark));
    return status;
}

/// `info` is the session's record from before this call took its mark off.
Status erase_boot_entry(Node& session, const MGMT_SESSION_INFO& info) {
    const Function function = iscsi_function(session);
    if (function.chip() != Chip::zephrin) return kSuccess;
    return VOKA_delete_boottarget_tlv(function, info) == kSuccess ? kSuccess : fail(VOKA_STATUS_DELETE_BOOT_TLV_FAILED);
}

// ---- Under open-iscsi, a session changes hands with its mark: only a boot session is the firmware's ----

Status VOKA_remove_boot_session(Node& session, const MGMT_SESSION_INFO& info) {
    const char* const name = __func__;
    Node& target = session.parent();
    Node* connection = get_first_instance(session, "Connection");
    if (!has_handle(session)) {
        log_error("%s: pSession_Handle is NULL\n", name);
        return kFailed;
    }
    if (connection == nullptr) {
        log_error("%s: connection is NULL\n", name);
        return kFailed;
    }
    if (!has_handle(*connection)) {
        log_error("%s: pConnection_Handle is NULL\n", name);
        return kFailed;
    }
    // As the session was last shown: under open-iscsi a fresh read calls every open boot session persistent.
    const std::string persistent = cached(session, "Persistent");
    if (!read_property(target, "TargetISCSIName")) {
        log_error("%s: Failed to get TargetName and Persistent properties\n", name);
        return kFailed;
    }
    const SessionKey key = key_of(info);
    // Open-iscsi's session beside it would stand in the way of the login that gives the target back to open-iscsi.
    if (VOKA_op_iscsi_holds_session(target, key.portal) && VOKA_op_iscsi_logout(session) != kSuccess) {
        log_error("%s: VOKA_op_iscsi_logout failed\n", name);
    }
    // A session that the firmware still holds must not pass for one handed over.
    if (const Status status = send_logout(session); status != kSuccess) {
        explain_refusal(status, VOKA_STATUS_FAILED);
        return kFailed;
    }
    if (VOKA_cleanup_sessions(session) != kSuccess) return kFailed;
    if (!iequals(persistent, "True")) return kSuccess;
    if (delete_persistent(target, key.portal, key.qualifier, key.initiator_name) == kSuccess) return kSuccess;
    log_error("%s:delete_persistent failed\n", name);
    return kFailed;
}

/// The session that a refresh hands to the firmware gains the mark; the one that it hands to open-iscsi loses it.
Mark mark_after_refresh(const MGMT_SESSION_INFO* info) {
    return info == nullptr ? Mark::set : Mark::cleared;
}

constexpr char kRefresh[] = "VOKA_refresh_boot_session";

/// Whether the session is logged in again once it has changed hands: a marked one by the firmware, an open one whose
/// mark goes by open-iscsi.
bool logs_in_again(Node& session, Mark mark) {
    return mark == Mark::set || iequals(cached(session, "SessionStatus"), "Open");
}

/// Adds a portal of the target to open-iscsi. A record that open-iscsi lacks is made before the session leaves its
/// owner: iscsiadm may refuse it, while what follows cannot be taken back, and a process killed in between must not
/// leave a session that the firmware gave up without the record that shows its target.
Status add_open_iscsi_record(Node& target, const Portal& portal) {
    const auto target_name = read_property(target, "TargetISCSIName");
    if (!target_name) {
        log_error("%s: Failed to get TargetName.\n", kRefresh);
        return kFailed;
    }
    if (const Status added = VOKA_add_open_iscsi_target(target.parent(), *target_name, portal); added != kSuccess) {
        log_error("%s: VOKA_add_open_iscsi_target failed with status = %d\n", kRefresh, added);
        return kFailed;
    }
    return kSuccess;
}

Status add_open_iscsi_record(Node& session) {
    const auto key = key_of(session);
    if (!key) {
        log_error("%s: Failed to get connection node\n", kRefresh);
        return kFailed;
    }
    return add_open_iscsi_record(session.parent(), key->portal);
}

/// Whether open-iscsi has a record of the session's portal.
Holding holds_open_iscsi_record(Node& session) {
    Node& target = session.parent();
    const auto key = key_of(session);
    const auto target_name = key ? read_property(target, "TargetISCSIName") : std::nullopt;
    return target_name ? has_open_iscsi_record(target.parent(), *target_name, key->portal) : Holding::cannot_tell;
}

/// Takes away open-iscsi's record of the session's portal, which a change that did not happen made.
void remove_open_iscsi_record(Node& session) {
    if (const auto key = key_of(session)) VOKA_delete_open_iscsi_tpg(session.parent(), key->portal);
}

/// Gives a session that left open-iscsi for the firmware back to open-iscsi, when the firmware did not take it; the
/// refusal's status stays. Where the firmware runs it after all, open-iscsi's own session is running too and no second
/// login is made.
void give_back_to_open_iscsi(Node& target, const SessionKey& key) {
    const KeptStatus refusal;
    run_action(target, "Login",
               {key.portal.address(), key.portal.port_text(), key.initiator_name, "", text_of(Mark::cleared)});
    refusal.put_back();
}

/// Logs the session out and in again, so that it changes hands. With `info`, the session is the firmware's and loses
/// its mark; without, it is open-iscsi's and gains it. A session that open-iscsi takes over has its record already
/// (add_open_iscsi_record()): made before its mark went, or, where open-iscsi had one, made anew once it had gone.
Status VOKA_refresh_boot_session(Node& session, const MGMT_SESSION_INFO* info) {
    const char* const name = kRefresh;
    const Mark mark = mark_after_refresh(info);
    Node& target = session.parent();
    const auto key = key_of(session);
    if (!key) {
        log_error("%s: Failed to get connection node\n", name);
        return kFailed;
    }
    if (!read_property(target, "TargetISCSIName")) {
        log_error("%s: Failed to get TargetName.\n", name);
        return kFailed;
    }
    const bool logs_in = logs_in_again(session, mark);

    if (mark == Mark::set) {
        // A record that open-iscsi lacks is made first, and goes again when its session stays. One that it has stays
        // as it is until its session has gone: made anew, it takes open-iscsi's defaults.
        const Holding held = holds_open_iscsi_record(session);
        if (held != Holding::yes && add_open_iscsi_record(session) != kSuccess) return kFailed;
        if (const Status status = run_action(target, "Logout", {decimal(session.instance())}); status != kSuccess) {
            if (held == Holding::no) remove_open_iscsi_record(session);
            log_error("%s: Logout Failed\n", name);
            return status;
        }
        if (held == Holding::yes && add_open_iscsi_record(target, key->portal) != kSuccess) {
            // The record is as it was, and so open-iscsi's session comes back.
            give_back_to_open_iscsi(target, *key);
            return kFailed;
        }
    } else if (VOKA_remove_boot_session(session, *info) != kSuccess) {
        log_error("%s: Failed to remove the boot session from firmware\n", name);
        return kFailed;
    }
    if (!logs_in) return kSuccess;

    const Status status = run_action(
        target, "Login", {key->portal.address(), key->portal.port_text(), key->initiator_name, "", text_of(mark)});
    if (status == kSuccess) {
        log_debug("%s: Returning Success\n", name);
        return kSuccess;
    }
    log_error("%s: Login Failed\n", name);
    // A refused boot login has taken back what it made through open-iscsi, and open-iscsi had the session before.
    if (mark == Mark::set) give_back_to_open_iscsi(target, *key);
    return status;
}

/// The target's session that the refresh made, or null when it made none (a closed session was reused, or nothing
/// was logged in again). The groups that the refresh deleted stay readable until the call ends, so no new group can
/// take the place of one of `before`.
Node* made_by_refresh(Node& target, const std::vector<const Node*>& before) {
    for (Node& session : instances(target, "Session")) {
        if (std::ranges::find(before, &session) == before.end()) return &session;
    }
    return nullptr;
}

/// Under open-iscsi the session is logged out and in again, and the one that comes of it shows the mark. The
/// target's other sessions keep theirs: a mark shown wrongly would make a later set of it pass with nothing done.
/// `info` as for the refresh.
Status hand_over(Node& session, const MGMT_SESSION_INFO* info) {
    Node& target = session.parent();
    const Mark mark = mark_after_refresh(info);
    std::vector<const Node*> before;
    for (Node& each : instances(target, "Session")) before.push_back(&each);
    if (const Status status = VOKA_refresh_boot_session(session, info); status != kSuccess) {
        log_error("%s: VOKA_refresh_boot_session failed.\n", "handle_boot_session");
        return status;
    }
    if (Node* made = made_by_refresh(target, before)) set_prop_val(*made, "iSCSIBoot", text_of(mark));
    return kSuccess;
}

// ---- The iSCSIBoot property ----

Status show_mark(Node& property, Value& value, const MGMT_SESSION_INFO& info) {
    answer(property, value, true_false(is_boot(info)));
    if (vm_flag) value = kNotAvailable;
    return kSuccess;
}

Status change_mark(Node& property, const MGMT_SESSION_INFO& info, Mark mark) {
    Node& session = property.parent();
    const bool hands_over = OPEN_ISCSI_DRIVER_LOADED && mark == Mark::cleared;
    const bool needs_record = hands_over && logs_in_again(session, mark);
    // A record that open-iscsi lacks is made first, and goes again when the mark stays. One that it has is made anew
    // only once the mark has gone, as that takes its settings back to open-iscsi's defaults.
    const Holding held = needs_record ? holds_open_iscsi_record(session) : Holding::cannot_tell;
    if (needs_record && held != Holding::yes && add_open_iscsi_record(session) != kSuccess) return kFailed;
    if (VOKA_configure_boot_target(session, info, mark) != kSuccess) {
        if (held == Holding::no) remove_open_iscsi_record(session);
        return fail(VOKA_STATUS_SET_BOOT_TARGET);
    }
    if (mark == Mark::set && write_boot_entry(session) != kSuccess) return kFailed;
    if (mark == Mark::cleared && erase_boot_entry(session, info) != kSuccess) return kFailed;
    if (held == Holding::yes && add_open_iscsi_record(session) != kSuccess) {
        // The session stays the firmware's, and so the boot session that it was.
        restore_boot_mark(session, "handle_boot_session");
        return kFailed;
    }
    return hands_over ? hand_over(session, &info) : kSuccess;
}

Status serve_boot_mark(Node& property, Value& value, Operation operation) {
    Node& session = property.parent();
    if (operation == Operation::set && iequals(value, property.value())) return kSuccess;
    if (get_vx_type(property) == Chip::undetermined) return kFailed;
    if (operation == Operation::set && !is_one_of(value, {"True", "False"})) return fail(VOKA_STATUS_INVALID_VALUE);
    const Mark mark = iequals(value, "True") ? Mark::set : Mark::cleared;
    if (operation == Operation::set && mark == Mark::set && OPEN_ISCSI_DRIVER_LOADED) {
        return hand_over(session, nullptr);
    }

    if (!has_handle(session)) {
        if (OPEN_ISCSI_DRIVER_LOADED && operation == Operation::get) return answer(property, value, "False");
        log_info("%s:Failed: Invalid session handle.\n", "handle_boot_session");
        return kFailed;
    }
    const auto info = record_of(session);
    if (!info) return kFailed;
    return operation == Operation::get ? show_mark(property, value, *info) : change_mark(property, *info, mark);
}

}  // namespace

bool is_boot_session(Node& session) {
    // A mark that cannot be read is no boot mark.
    return iequals(read_passing_over(session, "iSCSIBoot").value_or(""), "True");
}

Status set_boot_mark(Node& session) {
    const auto info = record_of(session);
    if (!info) return kFailed;
    return VOKA_configure_boot_target(session, *info, Mark::set) == kSuccess ? kSuccess
                                                                             : fail(VOKA_STATUS_SET_BOOT_TARGET);
}

Status take_back_boot_mark(Node& session) {
    const auto info = record_of(session);
    return info ? VOKA_configure_boot_target(session, *info, Mark::cleared) : kFailed;
}

void restore_boot_mark(Node& session, const char* routine) {
    const KeptStatus refusal;
    if (set_boot_mark(session) != kSuccess || write_boot_entry(session) != kSuccess) {
        log_error("%s: Failed to restore the boot mark\n", routine);
    }
    refusal.put_back();
}

Status clear_boot_mark(Node& session, const char* routine) {
    if (!has_handle(session)) {
        log_info("%s:Failed: Invalid session handle.\n", routine);
        return kFailed;
    }
    const auto info = record_of(session);
    if (!info) {
        log_error("%s:pGetASessionParams is NULL.\n", routine);
        return kFailed;
    }
    if (const Status status = VOKA_configure_boot_target(session, *info, Mark::cleared); status != kSuccess) {
        log_error("%s:Failed to set iSCSIBoot property to False.\n", routine);
        explain_refusal(status, VOKA_STATUS_SET_BOOT_TARGET);
        return kFailed;
    }
    return erase_boot_entry(session, *info);
}

Status write_boot_entry(Node& session) {
    const Function function = iscsi_function(session);
    if (function.chip() != Chip::zephrin) return kSuccess;
    const Status status = VOKA_add_boottarget_tlv(session);
    return status == kSuccess ? kSuccess : fail(VOKA_STATUS_ADD_BOOT_TLV_FAILED);
}

Status check_for_boot_session(Node& iscsi_phba) {
    for (Node& lhba : instances(iscsi_phba, "LogicalHBA")) {
        for (Node& target : instances(lhba, "Target")) {
            for (Node& session : instances(target, "Session")) {
                const auto mark = read_passing_over(session, "iSCSIBoot");
                if (!mark) continue;
                log_info("iscsi_boot = %s\n", mark->c_str());
                if (iequals(*mark, "True")) return fail(VOKA_STATUS_BOOT_SESSION_PRESENT);
            }
        }
    }
    return kSuccess;
}

Status handle_boot_session(Node& property, Value& value, Operation operation) {
    const Status status = serve_boot_mark(property, value, operation);
    if (status != kSuccess) explain_refusal(status, VOKA_STATUS_FAILED);
    return status;
}

}  // namespace voka
