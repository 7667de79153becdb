#include "iscsi/discovery/send_targets.hpp"

#include "firmware/wire/firmware_config.hpp"
#include "firmware/wire/session.hpp"
#include "frame/handler.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

/// Successive discovery sessions of the process take successive qualifiers.
u16 next_qualifier = 0;

struct Inquiry {
    const Call& call;
    Node& lhba;
    Function function;
    std::string text_key = "SendTargets=All";
    /// Only a Zephrin can hand out the rest of a list that did not fit.
    std::optional<u32> max_target_count = std::nullopt;
};

std::optional<u32> read_max_target_count(const Function& function) {
    VX_FW_CFG config{};
    if (ioctl_get_fw_config(function, config) != kSuccess) return std::nullopt;
    const u32 count = config.ulp[0].sq_count + config.ulp[1].sq_count;
    log_debug("%s: max_target_count = %d\n", "discover_targets", static_cast<int>(count));
    return count;
}

bool VOKA_sync_stp_with_file(Node& lhba, const Portal& portal) {
    const auto found = kSendTargetPortalTable.find(send_target_portal_key(lhba, portal));
    if (!found || found->empty()) return false;
    log_debug("%s:found SenTargetPortal in file. ipaddress = %s,port = %s\n", __func__, portal.address().c_str(),
              portal.port_text().c_str());
    return true;
}

/// Nothing when the initiator's name cannot be read, or the portal has lost its saved line.
std::optional<LOGIN_TARGET_PARAMS_IN> discovery_login(const Inquiry& inquiry) {
    const Portal portal = Portal::of(inquiry.call.context);
    const auto address = portal.record();
    if (!address || !VOKA_sync_stp_with_file(inquiry.lhba, portal)) return std::nullopt;

    const auto name = get_initiator_name(inquiry.lhba);
    const auto options = get_login_options(subgroup(inquiry.call.context, "SendTargetPortalLoginOptions"));
    if (!name || !options) return std::nullopt;

    LOGIN_TARGET_PARAMS_IN request{.tgt_iscsi_name = "iSCSI",
                                   .ip_address = address->ip_address,
                                   .tcp_port = address->port_number,
                                   .session_flags = kSessionDiscovery | kSessionNotPersistent,
                                   .extended_timeout = kNoExtendedTimeout,
                                   .isid_qualifier = next_qualifier++,
                                   .tgt_login_options = *options};
    set_text(request.initiator_name, *name);
    set_text(request.initiator_alias, cached(inquiry.lhba, "InitiatoriSCSIName/InitiatorAlias"));
    return request;
}

/// A list that did not fit its buffer is still good as far as it goes.
bool is_answer(Status status) {
    if (status == kSuccess || status == VOKA_STATUS_INSUFFICIENT_BUFFER) return true;
    record(VOKA_STATUS_CANNOT_DISCOVER_TARGET);
    return false;
}

u32 target_count_in(ByteView answer) {
    return answer.read_padded<SEND_TARGETS_PARSED_DATA>().target_count;
}

Status fetch_rest(const Inquiry& inquiry, u32 received) {
    const ISCSI_RETRIEVE_PARSED_TARGET_INFO_PARAMS_IN request{
        .target_index = static_cast<u16>(received),
        .num_of_targets = static_cast<u16>(*inquiry.max_target_count - received),
        .target_inf_flags = kTargetsWithPortals};
    Buffer answer = buffer_with(request, kListPayloadSize);
    if (const Status status = ioctl_sendtargets_info(inquiry.function, answer); !is_answer(status)) return status;

    log_debug("%s:additional target_count = %d\n", "discover_targets", static_cast<int>(target_count_in(answer)));
    return BuildTargetInfoList(answer, inquiry.lhba, inquiry.call);
}

Status send_targets(const Inquiry& inquiry, const LOGIN_TARGET_PARAMS_OUT& session) {
    if ((session.session_status & kSessionOpen) == 0) return fail(VOKA_STATUS_CANNOT_DISCOVER_TARGET);

    SEND_TARGETS_PARAMS_IN request{.session_handle = session.session_handle, .parse_data = 1};
    set_text(request.textkey, inquiry.text_key);
    Buffer answer = buffer_with(request, kListPayloadSize);
    const Status status = ioctl_sendtargets(inquiry.function, answer);
    if (!is_answer(status)) return status;
    if (BuildTargetInfoList(answer, inquiry.lhba, inquiry.call) != kSuccess) return kFailed;

    const bool more_pending = status == VOKA_STATUS_INSUFFICIENT_BUFFER;
    return more_pending && inquiry.max_target_count ? fetch_rest(inquiry, target_count_in(answer)) : kSuccess;
}

Status run_discovery_session(const Inquiry& inquiry) {
    const auto request = discovery_login(inquiry);
    if (!request) return kFailed;
    LOGIN_TARGET_PARAMS_OUT session{};
    if (const Status status = ioctl_login_target(inquiry.function, *request, session); status != kSuccess)
        return status;

    const auto log_out = [&] {
        return ioctl_logout_target.send(inquiry.function, LOGOUT_TARGET_PARAMS{session.session_handle});
    };
    Status status = kFailed;
    try {
        status = send_targets(inquiry, session);
    } catch (...) {
        log_out();  // no node will ever stand for this session
        throw;
    }
    // The result carries both the discovery's failure and the logout's.
    return status | log_out();
}

Status discover_through_firmware(const Call& call) {
    Inquiry inquiry{call, *enclosing(call.context, "LogicalHBA"), iscsi_function(call.context)};
    const Chip chip = inquiry.function.chip();
    if (chip == Chip::undetermined) return kFailed;
    if (call.given("TargetName")) {
        const auto name = validateISCSIName(call["TargetName"]);
        if (!name) return kFailed;
        inquiry.text_key = "SendTargets=" + *name;
    }
    if (chip == Chip::zephrin) {
        inquiry.max_target_count = read_max_target_count(inquiry.function);
        if (!inquiry.max_target_count) return kFailed;
    }
    return run_discovery_session(inquiry);
}

}  // namespace

Status discover_targets(const Call& call) {
    const Status status =
        OPEN_ISCSI_DRIVER_LOADED ? VOKA_discover_op_targets(call.context) : discover_through_firmware(call);
    // A step that failed without a word of its own, such as a refused login or a portal without its saved line, still
    // tells the client that nothing was discovered.
    if (status != kSuccess && last_status_code() == kSuccess) record(VOKA_STATUS_CANNOT_DISCOVER_TARGET);
    return status;
}

}  // namespace voka
