// The firmware's list of active sessions, and the refreshes that bring the tree in line with it.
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

/// Under open-iscsi, the target of a boot session may be known to the firmware alone.
Node* VOKA_get_boot_target(Node& lhba, const MGMT_SESSION_INFO& info) {
    const std::string name = text_of(info.target_name);
    Node* target = is_safe_target_name(name) ? setup_target(lhba, name, TargetType::configured) : nullptr;
    if (target == nullptr || info.conn_count == 0) return target;
    const Portal portal = key_of(info).portal;
    setup_portal(*target, portal);
    if (VOKA_add_target_into_file(*target, portal) != kSuccess) log_error("%s:Failed to save the target.\n", __func__);
    return target;
}

/// The group that shows this very session and connection, or null.
Node* VOKA_check_for_duplicate_session(Node& target, u32 session_handle, const MGMT_CONN_INFO& info) {
    for (Node* session : target.run_of("Session")) {
        if (!has_handle(*session) || session->handle().session_handle != session_handle) continue;
        Node* connection = get_first_instance(*session, "Connection");
        if (connection != nullptr && connection->handle().connection_handle == info.connection_handle) return session;
    }
    return nullptr;
}

Status add_session(Node& target, Node& portal, u32 session_handle, const MGMT_SESSION_INFO& info) {
    const SessionKey key = key_of(info);
    const MGMT_CONN_LOGIN_OPTIONS& negotiated = info.conn_list.negotiated_login_options;

    // open-iscsi shows a boot session too. The firmware's view takes the place of that one.
    Node* twin = find_session(target, key.portal);
    if (twin != nullptr && !has_handle(*twin)) delete_node(*twin);

    if ((info.status & kSessionOpen) != 0) {
        setup_initiator_target_loginopts(subgroup(target, "TargetLoginOptions"), negotiated);
    }
    const Call login{target,
                     *find_node(target, "Login", Kind::action),
                     {key.portal.address(), key.portal.port_text(), key.initiator_name, decimal(key.qualifier)}};
    Node* session = setup_session(target, session_handle, info.negotiated_login_options, portal, &login);
    if (session == nullptr) return kFailed;

    setup_connection(*session, info.conn_list.connection_handle, negotiated);
    setup_initiator_target_loginopts(subgroup(*session, "SessionLoginOptions"), negotiated);
    set_prop_val(*session, "iSCSIBoot", true_false(is_boot(info)));
    show_session_record(*session, info);

    // The timeout shown is the first session's, and one of open-iscsi's has none.
    if (!has_handle(*get_first_instance(target, "Session"))) return kSuccess;
    return get_eto_prop(target) == kSuccess ? kSuccess : kFailed;
}

Status mirror_session(Node& target, u32 session_handle, const MGMT_SESSION_INFO& info) {
    if (info.conn_count == 0) return kSuccess;
    Node* portal = find_target_portal(target, key_of(info).portal);
    if (portal == nullptr) return kFailed;

    Node* session = VOKA_check_for_duplicate_session(target, session_handle, info.conn_list);
    if (session == nullptr) return add_session(target, *portal, session_handle, info);

    const MGMT_CONN_LOGIN_OPTIONS& negotiated = info.conn_list.negotiated_login_options;
    setup_initiator_target_loginopts(subgroup(*session, "SessionLoginOptions"), negotiated);
    show_negotiated_options(*session, negotiated);
    return kSuccess;
}

void delete_firmware_sessions(Node& target) {
    for (Node& session : instances(target, "Session")) {
        if (has_handle(session)) delete_node(session);
    }
}

}  // namespace

Status get_session_handles(const Function& function, std::vector<u32>& handles) {
    std::size_t size = 0;
    const Status status = ioctl_get_activesessionidbuffersize(function, list_request(), size);
    if (status != kSuccess || size == 0) {
        log_warning("session_buffer_size = 0\n");
        record(VOKA_STATUS_INSUFFICIENT_BUFFER);
        return status != kSuccess ? status : kFailed;
    }
    auto listed = fetch_session_handles(function, size);
    if (!listed) return fail(VOKA_STATUS_SESSION_ID_FAILURE);
    handles = std::move(*listed);
    return kSuccess;
}

Status get_all_sessions(Node& lhba, Node* target) {
    const Function function = iscsi_function(lhba);
    std::vector<u32> handles;
    if (const Status status = get_session_handles(function, handles); status != kSuccess) return status;
    if (handles.empty() && target != nullptr) delete_firmware_sessions(*target);

    for (const u32 handle : handles) {
        const auto info = VOKA_get_session_params(function, handle);
        if (!info) return kFailed;
        if (OPEN_ISCSI_DRIVER_LOADED && !is_boot(*info)) {
            log_info("%s: non boot session detected, so continuing to next session\n", __func__);
            continue;
        }
        const std::string name = text_of(info->target_name);
        if (target != nullptr && !iequals(name_of_target(*target), name)) continue;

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
