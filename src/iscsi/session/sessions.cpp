// One session: building its groups, and showing its record in them.
#include "iscsi/session/sessions.hpp"

#include "frame/handler.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

void set_session_login_options(Node& group, const MGMT_SESSION_LOGIN_OPTIONS& options) {
    const auto has = [&](u8 flag) { return (options.flags & flag) != 0; };
    // The first burst is data that the target did not ask for; with these two settings there is none.
    const bool has_first_burst = has(kImmediateDataFlag) || !has(kInitialR2TFlag);

    set_prop_val(group, "InitialR2T", yes_no(has(kInitialR2TFlag)));
    set_prop_val(group, "ImmediateData", yes_no(has(kImmediateDataFlag)));
    set_prop_val(group, "FirstBurstLength", has_first_burst ? decimal(options.first_burst_length) : "Irrelevant");
    set_prop_val(group, "MaxConnections", options.max_connections);
    set_prop_val(group, "MaxBurstLength", options.max_burst_length);
    set_prop_val(group, "MaxOutstandingR2T", options.max_outstanding_r2t);
    set_prop_val(group, "DataPDUInOrder", yes_no(has(kDataPduInOrderFlag)));
    set_prop_val(group, "DataSequenceInOrder", yes_no(has(kDataSequenceInOrderFlag)));
    set_prop_val(group, "DefaultTime2Wait", options.default_time2wait);
    set_prop_val(group, "DefaultTime2Retain", options.default_time2retain);
    set_prop_val(group, "ErrorRecoveryLevel", options.error_recovery_level);
}

Status VOKA_update_connection_props(Node& session, const MGMT_CONN_INFO& info) {
    Node* connection = get_first_instance(session, "Connection");
    if (connection == nullptr || !has_handle(*connection)) return kFailed;
    if (connection->handle().connection_handle != info.connection_handle) {
        log_error("%s:Invalid connection node.\n", __func__);
        return kFailed;
    }
    const bool logged_in = (info.connection_status & kConnectionLoggedIn) != 0;
    const bool redirected = (info.connection_status & kConnectionRedirected) != 0;

    Node& group = *connection;
    const Status written = set_prop_val(group, "iSCSIConnectionID", info.cid) |
                           set_prop_val(group, "Status", logged_in ? "Logged-in" : "Connection closed") |
                           set_prop_val(group, "SourcePortNumber", info.src_port) |
                           set_prop_val(group, "DestinationPortNumber", info.dest_port) |
                           set_prop_val(group, "SourceIPAddress", ipaddr_to_string(info.src_ipaddr)) |
                           set_prop_val(group, "DestinationIPAddress", ipaddr_to_string(info.dest_ipaddr)) |
                           set_prop_val(group, "RedirectedDestinationPort",
                                        redirected ? decimal(info.dest_port_redirected) : kNotAvailable) |
                           set_prop_val(group, "RedirectedDestinationIPAddress",
                                        redirected ? ipaddr_to_string(info.dest_ipaddr_redirected) : kNotAvailable);
    if (written == kSuccess) return kSuccess;
    log_error("%s:Failed to set connection related properties.\n", __func__);
    return kFailed;
}

}  // namespace

// ---- As last seen ----

std::optional<Portal> destination_of(Node& session) {
    Node* connection = get_first_instance(session, "Connection");
    if (connection == nullptr) return std::nullopt;
    return Portal::of(*connection);
}

u16 qualifier_of(Node& session) {
    return static_cast<u16>(leading_number(cached(session, "ISIDQualifier"), Base::hex));
}

std::optional<SessionKey> key_of(Node& session) {
    const auto portal = destination_of(session);
    if (!portal) return std::nullopt;
    return SessionKey{*portal, qualifier_of(session), cached(session, "SessionInitiatorName")};
}

Node* find_session(Node& target, const Portal& portal) {
    for (Node* session : target.run_of("Session")) {
        // A session that lost its connection is still being built or torn down: the search ends there.
        const auto destination = destination_of(*session);
        if (!destination) return nullptr;
        if (*destination == portal) return session;
    }
    return nullptr;
}

bool is_closed(std::string_view session_status) {
    return is_one_of(session_status, {"Closed", "Login Failed"});
}

bool reads_closed(Node& session) {
    return is_closed(read_passing_over(session, "SessionStatus").value_or(""));
}

bool is_boot_session_in_state(Node& session, std::string_view session_status) {
    return iequals(cached(session, "iSCSIBoot"), "True") && iequals(cached(session, "SessionStatus"), session_status);
}

// ---- From the firmware ----

namespace {

/// The first that applies counts.
constexpr Named kSessionStates[] = {
    {kSessionOpen, "Open"},
    {kSessionClosed, "Closed"},
    {kSessionLoginInProgress, "Login in Progress"},
    {kSessionLoginFailed, "Login failed"},
    {kSessionLogoutFailed, "Logout failed"},
    {kSessionInRecovery, "In Recovery"},
    {kSessionDeleted, "Deleted"},
};

}  // namespace

const char* session_status_text(u32 status) {
    for (const Named& state : kSessionStates) {
        if ((status & state.code) != 0) return state.name;
    }
    return "Unknown";
}

std::string qualifier_text(const MGMT_SESSION_INFO& info) {
    return to_hex(bytes_of(info.isid.qualifier));
}

SessionKey key_of(const MGMT_SESSION_INFO& info) {
    return {Portal(ipaddr_to_string(info.conn_list.dest_ipaddr), info.conn_list.dest_port), info.isid.qualifier,
            text_of(info.initiator_iscsiname)};
}

std::optional<MGMT_SESSION_INFO> VOKA_get_session_params(const Function& function, u32 session_handle) {
    MGMT_SESSION_INFO info{.session_handle = session_handle};
    const Status status = ioctl_get_a_session(function, info);
    if (status == kSuccess) return info;
    log_error("%s:ioctl_get_a_session failed with status = %d\n", __func__, status);
    record(VOKA_STATUS_GET_SESSION_FAILED);
    return std::nullopt;
}

std::optional<MGMT_SESSION_INFO> record_of(Node& session) {
    if (!has_handle(session)) return std::nullopt;
    return VOKA_get_session_params(iscsi_function(session), session.handle().session_handle);
}

bool is_gone_from_firmware(Node& session) {
    if (!has_handle(session)) return false;
    MGMT_SESSION_INFO info{.session_handle = session.handle().session_handle};
    return ioctl_get_a_session(iscsi_function(session), info) == VOKA_STATUS_INVALID_SESSION_ID;
}

Standing standing_of(Node& session) {
    const KeptStatus kept;
    if (const auto status = read_property(session, "SessionStatus")) {
        return is_closed(*status) ? Standing::closed : Standing::logged_in;
    }
    if (!is_gone_from_firmware(session)) return Standing::logged_in;
    kept.put_back();  // the failed read tells nothing
    return Standing::gone;
}

Status show_session_record(Node& session, const MGMT_SESSION_INFO& info) {
    set_prop_val(session, "SessionTSIH", info.tsih);
    set_prop_val(session, "ISIDQualifier", qualifier_text(info));
    set_prop_val(session, "ISID", to_hex(bytes_of(info.isid)));
    set_prop_val(session, "SessionStatus", session_status_text(info.status));
    set_prop_val(session, "SessionInitiatorName", text_of(info.initiator_iscsiname));
    if (iscsi_function(session).domain == 0) set_prop_val(session, "Persistent", true_false(is_persistent(info)));
    return info.conn_count != 0 ? VOKA_update_connection_props(session, info.conn_list) : kSuccess;
}

Status get_session_attribs(Node& session) {
    // Under open-iscsi, the firmware speaks only for a boot session that is not open.
    const bool is_boot = iequals(cached(session, "iSCSIBoot"), "True");
    if (OPEN_ISCSI_DRIVER_LOADED && (!is_boot || is_boot_session_in_state(session, "Open"))) {
        set_prop_val(session, "SessionTSIH", kNotAvailable);
        set_prop_val(session, "Persistent", "True");
        return kSuccess;
    }
    const auto info = record_of(session);
    return info ? show_session_record(session, *info) : kFailed;
}

// ---- Building ----

void show_negotiated_options(Node& session, const MGMT_SESSION_LOGIN_OPTIONS& negotiated) {
    set_session_login_options(subgroup(session, "SessionNegotiatedLoginOptions"), negotiated);
}

void show_negotiated_options(Node& session, const MGMT_CONN_LOGIN_OPTIONS& negotiated) {
    Node* connection = get_first_instance(session, "Connection");
    if (connection == nullptr) return;
    Node& group = subgroup(*connection, "ConnectionNegotiatedLoginOptions");
    const LoginOptions options = with_negotiated({.method = cached(group, "AuthenticationMethod")}, negotiated);
    set_prop_val(group, "HeaderDigest", options.header_digest);
    set_prop_val(group, "DataDigest", options.data_digest);
    set_prop_val(group, "TCPMSS", negotiated.tcp_mss);
    set_prop_val(group, "AuthenticationMethod", options.method);
}

Node* setup_session(Node& target, u32 session_handle, const MGMT_SESSION_LOGIN_OPTIONS& negotiated, Node& portal,
                    const Call* origin) {
    Node* session = initialize_Session(target, origin);
    if (session == nullptr) return nullptr;
    session->handle() = {.vx_port_number = iscsi_function(target).vx_port_number,
                         .session_handle = session_handle,
                         .portalgrouptag = static_cast<u32>(leading_number(cached(portal, "PortalGroupTag")))};
    show_negotiated_options(*session, negotiated);
    copy_login_options(subgroup(*session, "SessionLoginOptions"), subgroup(target, "TargetLoginOptions"));
    return session;
}

Node* setup_connection(Node& session, u32 connection_handle, const MGMT_CONN_LOGIN_OPTIONS& negotiated) {
    Node* connection = initialize_Connection(session);
    if (connection == nullptr) return nullptr;
    connection->handle() = {.vx_port_number = session.handle().vx_port_number, .connection_handle = connection_handle};
    show_negotiated_options(session, negotiated);
    return connection;
}

}  // namespace voka
