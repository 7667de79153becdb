#include "iscsi/lun/luns.hpp"

#include <set>

#include "frame/handler.hpp"
#include "host/file.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/lun/scsi.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"
#include "tree/validate.hpp"

namespace voka {
namespace {

constexpr std::size_t kMaxLunsPerSession = 255;
constexpr std::string_view kDriverName = "de2diziv";

Nexus nexus_through(Node& session, const Lun& lun = {}) {
    return {iscsi_function(session), session.handle().session_handle, lun};
}

bool is_in_service(Node& session) {
    const auto status = read_passing_over(session, "SessionStatus");
    return status && !is_closed(*status) && has_handle(session);
}

Status add_luns(Node& session, std::span<const Lun> luns) {
    Node& target = session.parent();
    // One rescan in a replayed configuration brings all of them back.
    const Call rescan{target, *find_node(target, "ReScanLUNS", Kind::action)};
    for (const Lun& lun : luns) {
        Node* group = initialize_LUN(target, &lun == luns.data() ? &rescan : nullptr);
        if (group == nullptr) return kFailed;
        group->handle() = {.vx_port_number = session.handle().vx_port_number,
                           .session_handle = session.handle().session_handle,
                           .lun = lun};
    }
    return kSuccess;
}

/// Runs a command on a LUN through its target's first session, with a second try. A LUN that refuses it again (or a
/// target without a session to reach it through) says nothing more than that it failed: status 1.
Status command_lun(Node& lun, const auto& command) {
    Node* session = get_first_instance(lun.parent(), "Session");
    if (session == nullptr || !has_handle(*session)) return fail(VOKA_STATUS_FAILED);
    const Nexus nexus = nexus_through(*session, lun.handle().lun);
    const Status status = with_retry([&] { return command(nexus); });
    if (status != kSuccess) record_unless_said(VOKA_STATUS_FAILED);
    return status;
}

Status rescan_through_open_iscsi(Node& target) {
    for (Node& session : instances(target, "Session")) {
        const auto boot = read_property(session, "iSCSIBoot");
        if (!boot) return kFailed;
        if (!iequals(*boot, "True")) continue;
        if (VOKA_op_get_all_luns(target, get_first_instance(target, "Session")) != kSuccess) {
            log_error("%s:Failed to get LUN info for some sessions.\n", "do_ReScanLUNS");
        }
        return kSuccess;
    }
    return rescan_op_target(target);
}

}  // namespace

LunScan get_all_luns(Node& target) {
    std::multiset<Lun> before;
    for (Node* lun : target.run_of("LUN")) {
        if (!has_handle(*lun)) return {kFailed};
        before.insert(lun->handle().lun);
    }
    if (const Status status = purge_nodes_within(target, "LUN"); status != kSuccess) return {status};
    if (target.run_of("Session").empty()) return {VOKA_STATUS_SESSION_NOT_FOUND};

    LunScan scan;
    bool found_new = false;
    for (Node& session : instances(target, "Session")) {
        if (!is_in_service(session)) continue;
        std::vector<Lun> luns;
        const Status status = FetchReportLUNData(nexus_through(session), luns);
        if (status == VOKA_STATUS_PASS_THRU_FAILED) {
            log_error("Failed to scan LUNs for Session%d.\n", session.instance());
            scan.status = status;
        }
        if (status != kSuccess) continue;

        if (luns.size() > kMaxLunsPerSession) luns.resize(kMaxLunsPerSession);
        if (add_luns(session, luns) != kSuccess) return {kFailed};
        for (const Lun& lun : luns) found_new = found_new || !before.contains(lun);
        scan.changed = found_new || target.run_of("LUN").size() != before.size();
    }
    return scan;
}

void scan_from_os() {
    const std::string hosts = "/sys/class/scsi_host/";
    for (const std::string& host : list_directory(hosts)) {
        if (trim(read_file(hosts + host + "/proc_name").value_or("")) != kDriverName) continue;
        write_attribute(hosts + host + "/scan", "- - -");  // every channel, target and LUN
    }
}

Status do_ReScanLUNS(Call& call) {
    scan_from_os();
    if (OPEN_ISCSI_DRIVER_LOADED) return rescan_through_open_iscsi(call.context);

    const Status status = get_all_luns(call.context).status;
    if (status == VOKA_STATUS_SESSION_NOT_FOUND) return notice(status);
    if (status != VOKA_STATUS_PASS_THRU_FAILED) return status;
    voka_set_last_status(status,
                         "Failed to get LUN info for some sessions. Please check voka2d.log for the actual sessions "
                         "failed.");
    return kSuccess;
}

Status do_StdInquiry(Call& call) {
    if (OPEN_ISCSI_DRIVER_LOADED) return fail(VOKA_STATUS_FAILED);  // open-iscsi's LUNs are the host's disks
    if (Node* session = get_first_instance(call.context.parent(), "Session"); session && !has_handle(*session)) {
        log_error("%s:pSessionInfo is NULL.\n", __func__);
        return fail(VOKA_STATUS_FAILED);
    }
    STANDARD_INQUIRY_DATA data{};
    return command_lun(call.context, [&](const Nexus& nexus) { return FetchScsiInquiryData(nexus, data); });
}

Status do_SCSIWrite(Call& call) {
    if (OPEN_ISCSI_DRIVER_LOADED) return fail(VOKA_STATUS_SCSIWRITE_NOT_SUPPORTED);
    const auto first_block = call.integer("StartBlockAddress");
    const auto count = call.integer("Count");
    if (!first_block || !count) return kFailed;
    if (*count > int{kMaxBlocksPerWrite}) {
        return refuse_text(VOKA_STATUS_VALUE_OUT_OF_RANGE, integer(1, kMaxBlocksPerWrite), "Count");
    }
    return command_lun(call.context, [&](const Nexus& nexus) {
        return IssueSCSIReadWrite(nexus, static_cast<u32>(*first_block), static_cast<u16>(*count));
    });
}

}  // namespace voka
