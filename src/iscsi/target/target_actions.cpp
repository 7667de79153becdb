// Adding and deleting targets and their portals. The tree, the saved targets and the firmware's persistent logins
// must agree: an add writes them in that order, and a delete in the reverse.
#include "frame/handler.hpp"
#include "iscsi/action_parameters.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/session/boot.hpp"
#include "iscsi/session/persistent.hpp"
#include "iscsi/settings/closed_sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

/// iscsiadm says nothing that a client could act on, so its refusal is told as a plain failure.
Status add_open_iscsi_record(Node& lhba, std::string_view name, const Portal& portal) {
    if (!OPEN_ISCSI_DRIVER_LOADED || VOKA_add_open_iscsi_target(lhba, name, portal) == kSuccess) return kSuccess;
    record_unless_said(VOKA_STATUS_FAILED);
    return kFailed;
}

/// A new TargetPortal with its saved line. Without either, open-iscsi's record of it goes again.
Status add_saved_portal(Node& target, const Portal& portal) {
    Node* instance = setup_portal(target, portal);
    if (instance == nullptr) record(VOKA_STATUS_TGTTBL_FULL);  // the target has all the portals it can take
    if (instance != nullptr && VOKA_add_target_into_file(target, portal) == kSuccess) return kSuccess;

    if (instance != nullptr) delete_node(*instance);
    if (OPEN_ISCSI_DRIVER_LOADED) VOKA_delete_open_iscsi_tpg(target, portal);
    return kFailed;
}

/// Has the firmware remember a login under a free qualifier, and shows the session that it makes for it. The client's
/// parameters are emptied once the login is made.
Status add_persistent_login(Call& call, Node& target, PersistentLogin login, const char* routine) {
    login.key.qualifier = generate_isid_qualifier(target, login);
    log_info("%s:isid = %d\n", routine, login.key.qualifier);
    if (make_session_persistent(target, login) != kSuccess) return kFailed;

    call.clear();
    get_all_sessions(target.parent(), &target);
    return kSuccess;
}

/// open-iscsi keeps its records, so the firmware and the file keep what the delete took out of them.
Status refused_by_open_iscsi(Node& target, const ForgottenSessions& forgotten) {
    record(VOKA_STATUS_FAILED);
    remember_closed_sessions(target, forgotten);
    return kFailed;
}

/// The client sees the port that the action took.
void apply_port_default(Call& call) {
    if (!call.given("PortNumber")) call.put("PortNumber", decimal(kDefaultIscsiPort));
}

}  // namespace

Status do_AddTarget(Call& call) {
    Node& lhba = call.context;
    const std::string& name = call["TargetName"];
    if (name.empty() || !call.given("IPAddress")) {
        log_error("%s:Invalid TargetISCSIName or TargetIPAddress\n", __func__);
        return kFailed;
    }
    if (!is_safe_target_name(name) || name.size() >= kIscsiNameSize) return fail(VOKA_STATUS_INVALID_ISCSI_NAME);
    if (get_vx_type(lhba) == Chip::undetermined) {
        log_error("%s:Failed to get vx_type\n", __func__);
        return kFailed;
    }
    const auto portal = requested_portal(call);
    if (!portal) return kFailed;
    if (is_vx(get_vx_type(lhba)) && lhba.run_of("Target").size() >= kMaxVxTargets) return fail(VOKA_STATUS_TGTTBL_FULL);

    const auto initiator_name = get_initiator_name(lhba);
    if (!initiator_name) {
        log_error("%s:Failed to get InitiatoriSCSIName.\n", __func__);
        return kFailed;
    }
    if (find_target(lhba, name) != nullptr) return fail(VOKA_STATUS_DUPLICATE_TARGET_ENTRY);
    apply_port_default(call);
    if (add_open_iscsi_record(lhba, name, *portal) != kSuccess) return kFailed;

    const Call origin{lhba, call.action, call.params};
    Node* target = setup_target(lhba, name, TargetType::configured, &origin);
    if (target == nullptr) {
        // The firmware's default timeout may have been unreadable, which says nothing of itself.
        record_unless_said(VOKA_STATUS_FAILED);
        return kFailed;
    }
    if (add_saved_portal(*target, *portal) != kSuccess) {
        delete_node(*target);
        return kFailed;
    }

    // open-iscsi makes its own logins, but only the firmware can make one before the host has booted.
    const bool boot = iequals(call["BootTarget"], "True");
    if (OPEN_ISCSI_DRIVER_LOADED && !boot) return kSuccess;
    const SessionKey key{.portal = *portal, .initiator_name = *initiator_name};
    if (add_persistent_login(call, *target, {.key = key, .boot = boot}, __func__) != kSuccess) return kFailed;

    if (!boot || get_vx_type(lhba) != Chip::zephrin) return kSuccess;
    // The boot entry is written from the session's record: without the session the adapter would not boot from the
    // target, and the client must learn that the login stands without its entry.
    Node* session = get_first_instance(*target, "Session");
    return session != nullptr ? write_boot_entry(*session) : fail(VOKA_STATUS_ADD_BOOT_TLV_FAILED);
}

Status do_AddTargetPortal(Call& call) {
    Node& target = call.context;
    if (!call.given("IPAddress")) {
        log_error("%s:Invalid TargetIPAddress\n", __func__);
        return kFailed;
    }
    const auto portal = requested_portal(call);
    if (!portal) return kFailed;
    const auto initiator_name = get_initiator_name(target.parent());
    if (!initiator_name) {
        log_error("%s:Failed to get InitiatoriSCSIName.\n", __func__);
        return kFailed;
    }
    apply_port_default(call);
    if (find_target_portal(target, *portal) != nullptr) return fail(VOKA_STATUS_PORTAL_FOUND);
    if (add_open_iscsi_record(target.parent(), name_of_target(target), *portal) != kSuccess) return kFailed;
    if (add_saved_portal(target, *portal) != kSuccess) return kFailed;

    if (OPEN_ISCSI_DRIVER_LOADED) return kSuccess;
    const SessionKey key{.portal = *portal, .initiator_name = *initiator_name};
    return add_persistent_login(call, target, {.key = key}, __func__);
}

Status do_DeleteTargetPortal(Call& call) {
    Node& target = call.context;
    Node* instance = selected_instance(call, "TargetPortal");
    if (instance == nullptr) return kFailed;
    if (is_held_by_link(*instance)) return VOKA_STATUS_RESOURCE_BUSY;

    const Portal portal = Portal::of(*instance);
    const auto forgotten = forget_closed_sessions(target, portal);
    if (!forgotten) return kFailed;
    if (OPEN_ISCSI_DRIVER_LOADED && VOKA_delete_open_iscsi_tpg(target, portal) != kSuccess) {
        return refused_by_open_iscsi(target, *forgotten);
    }
    return delete_node(*instance);
}

Status do_DeleteTarget(Call& call) {
    Node* target = selected_instance(call, "Target");
    if (target == nullptr) return kFailed;
    if (is_held_by_link(*target)) return VOKA_STATUS_RESOURCE_BUSY;
    const auto forgotten = forget_closed_sessions(*target);
    if (!forgotten) return kFailed;

    const bool has_records = OPEN_ISCSI_DRIVER_LOADED && get_first_instance(*target, "TargetPortal") != nullptr;
    if (has_records && VOKA_delete_open_iscsi_target(*target) != kSuccess) {
        return refused_by_open_iscsi(*target, *forgotten);
    }
    return delete_node(*target);
}

}  // namespace voka
