// Targets from the firmware's list, from a SendTargets answer and from the saved lines.
#include <algorithm>
#include <map>
#include <set>

#include "firmware/wire/discovery.hpp"
#include "frame/handler.hpp"
#include "iscsi/discovery/parameters.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

struct TaggedPortal {
    Portal portal;
    u32 group_tag;
};

struct ReportedTarget {
    std::string name;
    std::vector<TaggedPortal> portals;
};

std::string name_in(const char (&field)[kIscsiNameSize]) {
    return text_of(field).substr(0, kIscsiNameSize - 1);
}

/// A portal that the target has, or that is listed twice, stays one TargetPortal: the saved line and the firmware's
/// login are the portal's, and a second group would take them with it when deleted.
bool add_portals(Node& target, const ReportedTarget& reported) {
    return std::ranges::all_of(reported.portals, [&](const TaggedPortal& entry) {
        return ensure_portal(target, entry.portal, decimal(entry.group_tag)) != nullptr;
    });
}

/// A target that a replayed configuration adds again.
Node* setup_replayable_target(Node& lhba, const std::string& name, const Portal& portal, TargetType type) {
    const Call add{lhba, *find_node(lhba, "AddTarget", Kind::action), {name, portal.address(), portal.port_text()}};
    return setup_target(lhba, name, type, &add);
}

// ---- The firmware's list ----

/// Tells the firmware under which name to ask its iSNS server.
Status announce_initiator(Node& lhba, Discovery& discovery) {
    const Function function = iscsi_function(lhba);
    DISCOVERY_PARAMS current{};
    if (const Status status = read_discovery_params(function, current); status != kSuccess) return status;
    const auto name = get_initiator_name(lhba);
    if (!name) return kFailed;

    DISCOVERY_PARAMS wanted{};
    wanted.isns_param.flags = current.isns_param.flags & kIsnsEnabled;
    set_text(wanted.isns_param.entity.initiator_iscsiname, *name);
    const Status status = write_discovery_params(function, wanted);
    if (status != VOKA_STATUS_DEST_HOST_UNREACHABLE) return status;
    discovery = Discovery::skip;
    return kSuccess;
}

std::optional<std::vector<MGMT_TARGET_ID_PORTAL_COUNT>> get_target_ids(const Function& function, Discovery discovery) {
    using Params = GET_ALL_DISCOVERED_TARGET_ID_PARAMS;
    const Params::Request request{.perform_discovery = discovery == Discovery::perform,
                                  .target_flags = kEveryKindOfTarget};
    Buffer payload = buffer_with(request, kListPayloadSize);
    if (ioctl_get_all_tgt_id(function, payload) != kSuccess) {
        record(VOKA_STATUS_GET_TARGET_ID_FAILED);
        return std::nullopt;
    }
    const ByteView answer(payload);
    return answer.records<MGMT_TARGET_ID_PORTAL_COUNT>(sizeof(Params::Response),
                                                       answer.read_padded<Params::Response>().target_count);
}

std::optional<Buffer> get_target_report(const Function& function, u32 target_id) {
    const REPORT_A_TARGET_PARAMS request{target_id};
    std::size_t size = 0;
    if (ioctl_get_a_target_size(function, request, size) != kSuccess || size < sizeof request) {
        record(VOKA_STATUS_INSUFFICIENT_BUFFER);
        return std::nullopt;
    }
    Buffer report = buffer_with(request, size);
    if (ioctl_get_a_target(function, report) == kSuccess) return report;
    record(VOKA_STATUS_GET_TARGET_FAILURE);
    return std::nullopt;
}

ReportedTarget parse_target_report(ByteView report) {
    const auto info = report.read_padded<MGMT_TARGET_INFO>();
    ReportedTarget target{name_in(info.target_name), {}};
    std::size_t offset = sizeof info;
    for (const auto& group : report.records<MGMT_PORTAL_GROUP>(offset, info.pg_count, kPortalGroupStride)) {
        for (const auto& portal :
             report.records<MGMT_PORTAL>(offset + sizeof group, group.portal_count, sizeof(MGMT_PORTAL_ENTRY))) {
            target.portals.push_back({Portal(portal), group.pg_tag});
        }
        offset += kPortalGroupStride;
    }
    return target;
}

void add_reported_target(Node& lhba, ByteView report, TargetType type) {
    const ReportedTarget reported = parse_target_report(report);
    const Portal first(report.read_padded<MGMT_PORTAL>(sizeof(MGMT_TARGET_INFO) + sizeof(MGMT_PORTAL_GROUP)));
    if (reported.name.empty() || first.address().empty()) return;

    if (Node* known = find_target(lhba, reported.name)) {
        add_portals(*known, reported);
        return;
    }
    if (type == TargetType::discovered && !is_safe_target_name(reported.name)) return;
    Node* created = setup_replayable_target(lhba, reported.name, first, type);
    if (created != nullptr && !add_portals(*created, reported)) delete_node(*created);
}

// ---- SendTargets ----

std::vector<ReportedTarget> parse_send_targets(ByteView answer, u32 count) {
    using Entry = MGMT_ISCSI_DISCOVERED_PORTAL_ENTRY;
    std::vector<ReportedTarget> targets;
    for (u64 offset = sizeof(SEND_TARGETS_PARSED_DATA); targets.size() < count;) {
        const auto head = answer.read<MGMT_ISCSI_SEND_TARGET_PARSED_DATA>(offset);
        if (!head) break;
        offset += sizeof *head;
        const auto entries = answer.records<Entry>(offset, head->num_addr_entries);
        if (entries.size() != head->num_addr_entries) break;
        offset += sizeof(Entry) * std::max<std::size_t>(entries.size(), 1);

        ReportedTarget& target = targets.emplace_back(ReportedTarget{name_in(head->target_name), {}});
        for (const Entry& entry : entries) target.portals.push_back({Portal(entry.portal), entry.pg_tag});
    }
    return targets;
}

}  // namespace

Status get_all_targets(Node& lhba, Discovery discovery) {
    const TargetType type = discovery == Discovery::perform ? TargetType::discovered : TargetType::configured;
    if (const Status status = announce_initiator(lhba, discovery); status != kSuccess) return status;

    const Function function = iscsi_function(lhba);
    const auto ids = get_target_ids(function, discovery);
    if (!ids) return kFailed;
    for (const auto& id : *ids) {
        const auto report = get_target_report(function, id.target_id);
        if (!report) return kFailed;
        add_reported_target(lhba, *report, type);
    }
    return kSuccess;
}

Status BuildTargetInfoList(ByteView answer, Node& lhba, const Call& origin) {
    const Chip chip = get_vx_type(lhba);
    if (chip == Chip::undetermined) return kFailed;
    u32 count = answer.read_padded<SEND_TARGETS_PARSED_DATA>().target_count;
    if (is_vx(chip)) count = std::min(count, kMaxVxTargets);

    unsigned added = 0;
    for (const ReportedTarget& reported : parse_send_targets(answer, count)) {
        if (!is_safe_target_name(reported.name)) continue;
        Node* target = find_target(lhba, reported.name);
        if (target == nullptr) target = setup_target(lhba, reported.name, TargetType::discovered, &origin);
        if (target == nullptr) continue;
        if (!add_portals(*target, reported)) return kFailed;
        ++added;
    }
    log_info("%s:Only %d of %d targets added.\n", __func__, static_cast<int>(added), static_cast<int>(count));
    return kSuccess;
}

// ---- The saved lines ----

Status add_target_from_file(Node& lhba) {
    for (const SavedTarget& saved : saved_targets(lhba).value_or(std::vector<SavedTarget>{})) {
        Node* target = find_target(lhba, saved.name);
        if (target == nullptr) {
            const auto type = iequals(saved.type, "Static") ? TargetType::configured : TargetType::discovered;
            target = setup_replayable_target(lhba, saved.name, saved.portal, type);
            if (target == nullptr) {
                log_error("%s:setup_target failed\n", __func__);
                return kFailed;
            }
            cache_login_options(subgroup(*target, "TargetLoginOptions"), saved.options);
        }
        if (ensure_portal(*target, saved.portal) == nullptr) {
            log_error("%s:setup_portal Failed\n", __func__);
            return kFailed;
        }
    }
    return kSuccess;
}

Status VOKA_sync_targets_with_file(Node& lhba) {
    const auto lines = saved_targets(lhba);
    if (!lines) {
        log_error("%s:There is no savetgt file to opend. So returning success.\n", __func__);
        return kSuccess;
    }
    std::map<std::string, std::set<Portal>> saved;
    for (const SavedTarget& line : *lines) saved[line.name].insert(line.portal);

    for (Node& target : instances(lhba, "Target")) {
        const auto portals = saved.find(name_of_target(target));
        if (portals == saved.end()) {
            delete_node(target);
            continue;
        }
        for (Node& portal : instances(target, "TargetPortal")) {
            if (!portals->second.contains(Portal::of(portal))) delete_node(portal);
        }
    }
    return kSuccess;
}

}  // namespace voka
