// The firmware's list of active sessions, and the refreshes that bring the tree in line with it.
#include <algorithm>

#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/lun/luns.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"
#include "iscsi/target/timeout.hpp"

namespace voka {
namespace {

GET_ALL_SESSION_ID_PARAMS::Request list_request() {
    return {.session_flags = kEveryActiveSession};
}

std::optional<std::vector<u32>> fetch_session_handles(const Function& function, std::size_t payload_size) {
    using Response = GET_ALL_SESSION_ID_PARAMS::Response;
    Buffer payload = buffer_with(list_request(), std::max(payload_size, sizeof(Response)));
    if (ioctl_get_activesessionid(function, payload) != kSuccess) return std::nullopt;
    const ByteView answer(payload);
    const auto handles = answer.records<le32>(sizeof(Response), answer.read_padded<Response>().session_id_count);
    return std::vector<u32>(handles.begin(), handles.end());
}

/// Takes a connection's digests and CHAP values into a login-option group.
void setup_initiator_target_loginopts(Node& group, const MGMT_CONN_LOGIN_OPTIONS& negotiated) {
    cache_login_options(group, with_negotiated(cached_login_options(group), negotiated));
}

/// Looks through the target's sessions for the one whose record shows this connection, with `wanted`'s portal,
/// qualifier and initiator name. 335 for a session without a handle; 1 when a record cannot be read (with the last
/// status 85) or a connection has no handle. A closed session that a portal delete kept, and whose login the firmware
/// no longer holds, is passed over: it shows no connection, and must not keep the target's new sessions out.
Status VOKA_check_for_duplicate_session(Node& target, const SessionKey& wanted, Node*& found) {
    found = nullptr;
    const Function function = iscsi_function(target);
    for (Node* session : target.run_of("Session")) {
        if (!has_handle(*session)) return VOKA_STATUS_NO_SESSION_HANDLE;
        const KeptStatus kept;
        const auto info = VOKA_get_session_params(function, session->handle().session_handle);
        if (!info && is_gone_from_firmware(*session)) {
            kept.put_back();
            continue;
        }
        if (!info) return kFailed;
        if (info->conn_count == 0) continue;
        const SessionKey shown = key_of(*info);
        for (Node* connection : session->run_of("Connection")) {
            if (!has_handle(*connection)) return kFailed;
            if (connection->handle().connection_handle != info->conn_list.connection_handle) continue;
            if (shown.portal == wanted.portal && shown.qualifier == wanted.qualifier &&
                iequals(shown.initiator_name, wanted.initiator_name)) {
                found = session;
                return kSuccess;
            }
        }
    }
    return kSuccess;
}

/// The session of the firmware's that shows this record, null when there is none yet, or nothing when the walk ends.
std::optional<Node*> matching_session(Node& target, const SessionKey& key) {
    for (;;) {
        Node* found = nullptr;
        const Status status = VOKA_check_for_duplicate_session(target, key, found);
        if (status == kSuccess) return found;
        // Under open-iscsi a session without a handle is open-iscsi's view of a boot session, which the firmware's
        // record now takes the place of. It goes, not a firmware session before it: open-iscsi's refresh brings it
        // back when open-iscsi still holds it.
        if (status != VOKA_STATUS_NO_SESSION_HANDLE || !OPEN_ISCSI_DRIVER_LOADED) return std::nullopt;
        const auto sessions = target.run_of("Session");
        const auto handleless = std::ranges::find_if(sessions, [](Node* session) { return !has_handle(*session); });
        if (handleless == sessions.end() || delete_node(**handleless) != kSuccess) return std::nullopt;
    }
}

Status add_session(Node& target, Node& portal, u32 session_handle, const MGMT_SESSION_INFO& info) {
    const SessionKey key = key_of(info);
    const MGMT_CONN_LOGIN_OPTIONS& negotiated = info.conn_list.negotiated_login_options;

    if ((info.status & kSessionOpen) != 0) {
        setup_initiator_target_loginopts(subgroup(target, "TargetLoginOptions"), negotiated);
    }
    const Call login{target,
                     *find_node(target, "Login", Kind::action),
                     {key.portal.address(), key.portal.port_text(), key.initiator_name, decimal(key.qualifier)}};
    Node* session = setup_session(target, session_handle, info.negotiated_login_options, portal, &login);
    if (session == nullptr) return kFailed;
    set_prop_val(*session, "iSCSIBoot", true_false(is_boot(info)));
    if (iscsi_function(target).domain == 0) set_prop_val(*session, "Persistent", true_false(is_persistent(info)));
    setup_initiator_target_loginopts(subgroup(*session, "SessionLoginOptions"), negotiated);

    if (get_eto_prop(target) != kSuccess) return kFailed;
    Node* connection = setup_connection(*session, info.conn_list.connection_handle, negotiated);
    if (connection == nullptr) return kFailed;
    const Status written = set_prop_val(*session, "ISIDQualifier", qualifier_text(info)) |
                           set_prop_val(*session, "SessionInitiatorName", key.initiator_name) |
                           set_prop_val(*connection, "DestinationIPAddress", key.portal.address()) |
                           set_prop_val(*connection, "DestinationPortNumber", key.portal.port()) |
                           set_prop_val(*session, "SessionStatus", session_status_text(info.status));
    return written == kSuccess ? kSuccess : kFailed;
}

Status mirror_session(Node& target, u32 session_handle, const MGMT_SESSION_INFO& info) {
    if (info.conn_count == 0) return kSuccess;
    const SessionKey key = key_of(info);
    Node* portal = find_target_portal(target, key.portal);
    if (portal == nullptr) return kFailed;

    const auto session = matching_session(target, key);
    if (!session) return kFailed;
    if (*session == nullptr) return add_session(target, *portal, session_handle, info);

    const MGMT_CONN_LOGIN_OPTIONS& negotiated = info.conn_list.negotiated_login_options;
    setup_initiator_target_loginopts(subgroup(**session, "SessionLoginOptions"), negotiated);
    show_negotiated_options(**session, negotiated);
    return kSuccess;
}

/// Those of open-iscsi stay: the firmware does not speak for them.
void delete_firmware_sessions(Node& target) {
    for (Node& session : instances(target, "Session")) {
        if (has_handle(session)) delete_node(session);
    }
}

}  // namespace

Node* VOKA_get_boot_target(Node& lhba, const MGMT_SESSION_INFO& info) {
    const std::string name = text_of(info.target_name);
    Node* target = is_safe_target_name(name) ? setup_target(lhba, name, TargetType::configured) : nullptr;
    if (target == nullptr || info.conn_count == 0) return target;
    const Portal portal = key_of(info).portal;
    // A target that nobody can reach is no target to boot from.
    if (setup_portal(*target, portal) == nullptr) {
        delete_node(*target);
        return nullptr;
    }
    if (VOKA_add_target_into_file(*target, portal) != kSuccess) log_error("%s:Failed to save the target.\n", __func__);
    return target;
}

std::optional<std::vector<u32>> get_session_handles(const Function& function, Status& status) {
    std::size_t size = 0;
    status = ioctl_get_activesessionidbuffersize(function, list_request(), size);
    if (status != kSuccess || size == 0) {
        log_warning("session_buffer_size = 0\n");
        record(VOKA_STATUS_INSUFFICIENT_BUFFER);
        return std::nullopt;
    }
    auto listed = fetch_session_handles(function, size);
    status = listed ? kSuccess : fail(VOKA_STATUS_SESSION_ID_FAILURE);
    return listed;
}

Status get_all_sessions(Node& lhba, Node* target) {
    const Function function = iscsi_function(lhba);
    Status status = kSuccess;
    const auto handles = get_session_handles(function, status);
    if (!handles) return status;
    if (handles->empty() && target != nullptr) delete_firmware_sessions(*target);

    for (const u32 handle : *handles) {
        const auto info = VOKA_get_session_params(function, handle);
        if (!info) return kFailed;
        if (OPEN_ISCSI_DRIVER_LOADED && !is_boot(*info)) {
            log_info("%s: non boot session detected, so continuing to next session\n", __func__);
            continue;
        }
        const std::string name = text_of(info->target_name);
        if (target != nullptr) {
            const auto wanted = read_property(*target, "TargetISCSIName");
            if (!wanted) return kFailed;
            if (!iequals(*wanted, name)) continue;
        }

        Node* owner = target != nullptr ? target : find_target(lhba, name);
        if (owner == nullptr && OPEN_ISCSI_DRIVER_LOADED) owner = VOKA_get_boot_target(lhba, *info);
        if (owner == nullptr) return fail(VOKA_STATUS_TARGET_NOT_FOUND);
        if (mirror_session(*owner, handle, *info) != kSuccess) return kFailed;
    }
    return kSuccess;
}

Status VOKA_get_tgt_persistent_val(Node& lhba, std::string_view target_name, std::optional<bool>& persistent) {
    const Function function = iscsi_function(lhba);
    const auto handles = fetch_session_handles(function, kListPayloadSize);
    if (!handles) return kFailed;
    for (const u32 handle : *handles) {
        const auto info = VOKA_get_session_params(function, handle);
        if (!info) return kFailed;
        if (!iequals(text_of(info->target_name), target_name)) continue;
        persistent = is_persistent(*info);
        break;
    }
    return kSuccess;
}

Status group_Target(Node& target) {
    get_all_sessions(target.parent(), &target);
    for (Node& session : instances(target, "Session")) {
        if (has_handle(session) && get_session_attribs(session) != kSuccess) delete_node(session);
    }
    if (OPEN_ISCSI_DRIVER_LOADED) {
        VOKA_per_target_session_update(target);
        VOKA_op_get_all_luns(target);
    } else {
        const LunScan scan = get_all_luns(target);
        if (scan.changed && (scan.status == kSuccess || scan.status == VOKA_STATUS_PASS_THRU_FAILED)) scan_from_os();
    }
    log_info("Leaving %s\n", __func__);
    return kSuccess;
}

Status group_Session(Node& session) {
    if (has_handle(session) && get_session_attribs(session) != kSuccess) return kFailed;
    if (OPEN_ISCSI_DRIVER_LOADED) VOKA_op_refresh_session_attribs(session);
    return kSuccess;
}

Status group_LUN(Node& lun) {
    if (OPEN_ISCSI_DRIVER_LOADED) return kSuccess;
    for (Node& session : instances(lun.parent(), "Session")) {
        if (has_handle(session) && get_session_attribs(session) == kSuccess) return kSuccess;
    }
    return kFailed;
}

}  // namespace voka
