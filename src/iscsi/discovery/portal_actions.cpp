// The actions of the Discovery group and of its send-target portals.
#include <algorithm>

#include "frame/handler.hpp"
#include "iscsi/action_parameters.hpp"
#include "iscsi/discovery/send_targets.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/lun/luns.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

/// Records the last status 46 when it is not.
bool is_enabled(Node& lhba) {
    if (!iequals(cached(lhba, "Enabled"), "False")) return true;
    record(VOKA_STATUS_ISCSI_NOT_ENABLED);
    return false;
}

bool is_known(Node& discovery, const Portal& portal) {
    const auto is_it = [&](Node& instance) { return Portal::of(instance) == portal; };
    return std::ranges::any_of(instances(discovery, "SendTargetPortal"), is_it) ||
           kSendTargetPortalTable.holds(send_target_portal_key(discovery, portal));
}

Status save(Node& discovery, const SavedSendTargetPortal& saved, SavedFile::Before& before) {
    const Fields key = send_target_portal_key(discovery, saved.portal);
    Fields line = kSendTargetPortalTable.line_of(key, saved.options);
    line[portal_column::mac] = saved.mac;
    return kSendTargetPortalTable.add(key, line, &before);
}

/// open-iscsi's discovery record comes last: its delete may be refused too, while the saved line can be taken back
/// whole.
Status add_open_iscsi_record(Node& lhba, const Portal& portal, const SavedFile::Before& before) {
    if (!OPEN_ISCSI_DRIVER_LOADED || VOKA_op_add_sendtaregtportal(lhba, portal) == kSuccess) return kSuccess;
    if (kSendTargetPortalTable.file.put_back(before) != kSuccess) {
        log_error("%s: Failed to restore %s\n", __func__, kSendTargetPortalTable.file.path);
    }
    return fail(VOKA_STATUS_SET_DISCOVERY_FAILED);
}

Status discover_through_isns(Node& lhba) {
    const Instances servers = instances(subgroup(lhba.parent(), "iSNS"), "iSNSServer");
    std::size_t failures = 0;
    Status last = kSuccess;
    for (Node& server : servers) {
        last = VOKA_discover_isns_targets(server, lhba);
        if (last != kSuccess) ++failures;
    }
    if (failures == 0) return kSuccess;
    if (last == VOKA_STATUS_ISNS_DISCOVERY_NOT_SUPPORTED) return fail(last);
    return fail(VOKA_STATUS_REFRESH_TARGET_FAILURE,
                format("%zu out of %zu iSNSServers failed to discover targets.", failures, servers.size()));
}

Status refresh_from_open_iscsi(Node& lhba) {
    if (discover_through_isns(lhba) != kSuccess) return kFailed;

    const Status listed = VOKA_list_op_iscsi_targets(lhba, TargetListing::all);
    VOKA_sync_targets_with_file(lhba);
    if (listed != kSuccess)
        return fail(VOKA_STATUS_REFRESH_TARGET_FAILURE, "Failed to update the Targets from iscsiadm");
    return VOKA_list_op_sessions_luns(lhba);
}

Status refresh_targets(Node& lhba) {
    if (const Status status = OPEN_ISCSI_DRIVER_LOADED ? kSuccess : get_all_targets(lhba, Discovery::perform);
        status != kSuccess) {
        log_error("%s:get_all_targets failed with status = %d\n", __func__, status);
        return kFailed;
    }

    // A portal that does not answer must not keep the others, the sessions or the LUNs from being refreshed.
    const Instances portals = instances(subgroup(lhba, "Discovery"), "SendTargetPortal");
    std::size_t failures = 0;
    for (Node& portal : portals) {
        if (run_action(portal, "DiscoverTargets") != kSuccess) ++failures;
    }
    get_all_sessions(lhba);

    if (OPEN_ISCSI_DRIVER_LOADED) {
        if (refresh_from_open_iscsi(lhba) != kSuccess) return kFailed;
    } else {
        for (Node& target : instances(lhba, "Target")) get_all_luns(target);
    }
    if (failures == 0) return kSuccess;
    return fail(VOKA_STATUS_REFRESH_TARGET_FAILURE,
                format("%zu out of %zu SendTargetsPortals are failed to discover targets.", failures, portals.size()));
}

}  // namespace

Status do_AddSendTargetPortal(Call& call) {
    Node& discovery = call.context;
    Node& lhba = discovery.parent();
    const auto portal = requested_portal(call);
    if (!portal || !is_enabled(lhba)) return kFailed;
    if (is_known(discovery, *portal)) return fail(VOKA_STATUS_DUPLICATE_STP);

    const auto options = initiator_login_options(lhba);
    if (!options) return kFailed;

    const SavedSendTargetPortal saved{*portal, cached(lhba.parent(), "Network/NICConfiguration/MACAddress"), *options};
    Node* instance = restore_send_target_portal(discovery, saved, &call);
    if (instance == nullptr) return fail(VOKA_STATUS_TGTTBL_FULL);  // the initiator has all the portals it can take

    // A portal without its line could never be used.
    SavedFile::Before before;
    if (save(discovery, saved, before) == kSuccess && add_open_iscsi_record(lhba, *portal, before) == kSuccess) {
        return kSuccess;
    }
    delete_node(*instance);
    return kFailed;
}

Status do_DeleteSendTargetPortal(Call& call) {
    Node* instance = selected_instance(call, "SendTargetPortal");
    if (instance == nullptr) return kFailed;
    if (is_held_by_link(*instance)) return VOKA_STATUS_RESOURCE_BUSY;
    // With the file gone, the portal has no line to remove.
    if (!kSendTargetPortalTable.exists()) return fail(VOKA_STATUS_PORTAL_NOT_FOUND);
    if (kSendTargetPortalTable.remove(send_target_portal_key(call.context, Portal::of(*instance))) != kSuccess) {
        return kFailed;
    }
    delete_node(*instance);
    return kSuccess;
}

Status do_DiscoverTargets(Call& call) {
    return is_enabled(*enclosing(call.context, "LogicalHBA")) ? discover_targets(call) : kFailed;
}

Status do_RefreshAvailableTargets(Call& call) {
    Node& lhba = call.context.parent();
    return is_enabled(lhba) ? refresh_targets(lhba) : kFailed;
}

}  // namespace voka
