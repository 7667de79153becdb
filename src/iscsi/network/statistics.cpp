// The initiator's and the sessions' counters and attributes. A get reads all that come in the same answer.
#include "firmware/wire/initiator_statistics.hpp"
#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

/// A property and its text. Without a text, it keeps the one it has.
struct Shown {
    const char* name;
    std::optional<std::string> text;
};
using Table = std::vector<Shown>;

constexpr Named kSessionFailures[] = {
    {0, "OtherErrors"}, {1, "DigestErrors"}, {2, "ConnectionTimeoutErrors"}, {3, "FormatErrors"}};

constexpr Named kLoginFailures[] = {
    {0, "UnknownFailure"},          {1, "LoginAcceptFailure"},        {2, "OtherFailure"},
    {3, "LoginRedirectFailure"},    {4, "LoginAuthorizationFailure"}, {5, "LoginAuthenticationFailure"},
    {6, "LoginNegotiationFailure"},
};

std::optional<std::string> known_name(std::span<const Named> names, u32 code) {
    const char* name = name_of(names, code, nullptr);
    return name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

std::string hexadecimal(unsigned number) {
    return format("%x", number);
}

Table table_of(const GET_ISCSI_NODE_ATTRIB_PARAMS& node) {
    return {
        {"NodeRoles", hexadecimal(node.node_attrib.node_roles)},
        {"NodeCount", decimal(node.node_count)},
        {"PortalCount", hexadecimal(node.node_attrib.node_portal_count)},
        {"PortRowStatus", decimal(node.node_portal.node_portal_status)},
        {"PortalRole", hexadecimal(node.node_portal.node_portal_role)},
        {"PortalProtocol", hexadecimal(node.node_portal.node_portal_protocol)},
        {"PortalTag", decimal(node.node_portal.node_portal_tag)},
    };
}

Table table_of(const MIB_INITIATOR_INSTANCE_STATISTICS& instance) {
    return {
        {"SessionCount", decimal(instance.iscsi_ctl_session_count)},
        {"SessionFailureCount", decimal(instance.iscsi_ctl_ssn_failure_count)},
        {"LastSessionFailureType", known_name(kSessionFailures, instance.iscsi_ctl_last_ssn_failure_type)},
        {"LastSessionRmtNodeName", text_of(instance.iscsi_ctl_last_ssn_rmt_node_name)},
        {"SessionDigestErrors", decimal(instance.iscsi_ctl_ssn_digest_errors)},
        {"SessionConnectionTimeout", decimal(instance.iscsi_ctl_ssn_cxn_timeout_errors)},
        {"SessionFormatErrors", decimal(instance.iscsi_ctl_ssn_format_errors)},
    };
}

Table table_of(const MIB_INTR_LOGIN_STATISTICS& login) {
    return {
        {"LoginFailures", decimal(login.iscsi_intr_login_failures)},
        {"LastFailureTime", decimal(login.iscsi_intr_last_failure_time)},
        {"LastFailureType", known_name(kLoginFailures, login.iscsi_intr_last_failure_type)},
        {"LastTgtFailureName", text_of(login.iscsi_intr_last_tgt_failure_name)},
        {"LastTgtFailureAddr", ipaddr_to_string(login.iscsi_intr_last_tgt_failure_addr)},
        {"LoginAcceptRsps", decimal(login.iscsi_intr_login_accept_rsps)},
        {"LoginOtherFailRsps", decimal(login.iscsi_intr_login_other_fail_rsps)},
        {"LoginRedirectRsps", decimal(login.iscsi_intr_login_redirect_rsps)},
        {"LoginAuthFailRsps", decimal(login.iscsi_intr_login_auth_fail_rsps)},
        {"LoginAuthFails", decimal(login.iscsi_intr_login_authenticate_fails)},
        {"LoginNegoFails", decimal(login.iscsi_intr_login_negotiate_fails)},
        {"LogoutNormals", decimal(login.iscsi_intr_logout_normals)},
        {"LogoutOthers", decimal(login.iscsi_intr_logout_others)},
    };
}

Table table_of(const MIB_SESSION_ATTRIBUTES& session) {
    const MIB_ISCSI_STATISTICS& counters = session.iscsi_ssn_statistics;
    return {
        {"SessionDirection", decimal(session.iscsi_ssn_direction)},
        {"CmdPdus", decimal(counters.iscsi_cmd_pdus)},
        {"RspPdus", decimal(counters.iscsi_rsp_pdus)},
        {"TxDataOctetsHigh", decimal(counters.iscsi_tx_data_octets)},
        {"RxDataOctetsHigh", decimal(counters.iscsi_rx_data_octets)},
        {"DigestErrors", decimal(counters.iscsi_digest_errors)},
        {"CxnTimeoutErrors", decimal(counters.iscsi_cxn_timeout_errors)},
        {"SessionTargetAlias", text_of(session.iscsi_target_alias)},
    };
}

void cache(Node& group, const Table& table) {
    for (const auto& [name, text] : table) {
        if (text) set_prop_val(group, name, *text);
    }
}

/// Under open-iscsi the firmware takes no part in logins, and so has nothing to count.
template <Wire Record>
Status answer_statistic(Node& property, Value& value, const Command<sizeof(Record)>& command, Status failure) {
    Record statistics{};
    if (OPEN_ISCSI_DRIVER_LOADED) {
        for (const Shown& shown : table_of(statistics)) set_prop_val(property.parent(), shown.name, kNotAvailable);
    } else {
        if (command(iscsi_function(property), statistics) != kSuccess) return fail(failure);
        cache(property.parent(), table_of(statistics));
    }
    return answer_cached(property, value);
}

Status fetch_attributes(const Function& function, std::span<const u32> handles,
                        std::vector<MIB_SESSION_ATTRIBUTES>& sessions) {
    using Params = GET_SESSION_ATTRIBUTES_PARAMS;
    Buffer payload;
    append(payload, Params::Request{.session_id_count = static_cast<u32>(handles.size())});
    for (const u32 handle : handles) append(payload, le32(handle));
    payload.resize(Params::kPayloadSize);

    const Status status = ioctl_get_SsnAttr_params(function, payload);
    if (status != kSuccess) {
        return fail(status == VOKA_STATUS_SESSION_ALREADY_CLOSED ? status : VOKA_STATUS_SESSION_ATTRIB_FAILED);
    }
    const ByteView reply(payload);
    const auto head = reply.read_padded<Params::Response>();
    sessions = reply.records<MIB_SESSION_ATTRIBUTES>(sizeof head, head.session_attribs_count);
    return kSuccess;
}

Status get_ssnAttr_Params(Node& session) {
    if (OPEN_ISCSI_DRIVER_LOADED && !is_boot_session_in_state(session, "Closed")) {
        return read_op_session_statistics(session);
    }

    const Function function = iscsi_function(session);
    Status status = kSuccess;
    const auto handles = get_session_handles(function, status);
    if (!handles) return status;
    if (handles->empty()) return kSuccess;

    for (std::span<const u32> rest = *handles; !rest.empty();) {
        const auto batch = rest.first(std::min(rest.size(), GET_SESSION_ATTRIBUTES_PARAMS::kMostSessions));
        rest = rest.subspan(batch.size());
        std::vector<MIB_SESSION_ATTRIBUTES> sessions;
        if (fetch_attributes(function, batch, sessions) != kSuccess) return kFailed;
        // A session that the firmware does not name keeps what it shows, once the firmware has answered.
        if (!has_handle(session)) return kSuccess;
        for (const MIB_SESSION_ATTRIBUTES& attributes : sessions) {
            if (attributes.session_handle != session.handle().session_handle) continue;
            cache(subgroup(session, "iSCSISessionStatistics"), table_of(attributes));
            return kSuccess;
        }
    }
    return kFailed;  // the firmware no longer lists the session
}

Status answer_session_attribute(Node& session, Node& property, Value& value) {
    const Status status = get_session_attribs(session);
    if (status == kSuccess) return answer_cached(property, value);
    record_unless_said(VOKA_STATUS_FAILED);  // a session without a firmware handle has no record to read
    return status;
}

}  // namespace

Status handle_NodeAttr_properties(Node& property, Value& value, Operation) {
    return answer_statistic<GET_ISCSI_NODE_ATTRIB_PARAMS>(property, value, ioctl_get_node_params,
                                                          VOKA_STATUS_NODE_ATTRIB_FAILED);
}

Status handle_intrInstStat_properties(Node& property, Value& value, Operation) {
    return answer_statistic<MIB_INITIATOR_INSTANCE_STATISTICS>(property, value, ioctl_get_intr_inst_params,
                                                               VOKA_STATUS_INTR_STATS);
}

Status handle_intrLoginStat_properties(Node& property, Value& value, Operation) {
    return answer_statistic<MIB_INTR_LOGIN_STATISTICS>(property, value, ioctl_get_login_params,
                                                       VOKA_STATUS_INTR_LOGIN_STATS);
}

Status handle_SsnAttr_properties(Node& property, Value& value, Operation) {
    if (get_ssnAttr_Params(property.parent().parent()) == kSuccess) return answer_cached(property, value);
    // A session that the firmware or open-iscsi no longer lists, or an iscsiadm that fails, says nothing more.
    record_unless_said(VOKA_STATUS_FAILED);
    return kFailed;
}

Status handle_session_properties(Node& property, Value& value, Operation) {
    return answer_session_attribute(property.parent(), property, value);
}

Status handle_connection_properties(Node& property, Value& value, Operation) {
    return answer_session_attribute(property.parent().parent(), property, value);
}

}  // namespace voka
