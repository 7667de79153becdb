#include "iscsi/saved_settings.hpp"

#include <algorithm>

#include "frame/handler.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

/// Without options, which the caller puts in.
std::optional<Fields> target_line(Node& target, const Fields& key) {
    const auto initiator_name = get_initiator_name(target.parent());
    const auto type = read_property(target, "TargetType");
    if (!initiator_name || !type) return std::nullopt;

    Fields line = kTargetTable.line_of(key, {});
    line[target_column::initiator_name] = *initiator_name;
    line[target_column::type] = *type;
    line[target_column::persistent] = "True";
    return line;
}

Status add_target_line(Node& target, const Fields& key, const LoginOptions& options,
                       SavedFile::Before* before = nullptr) {
    auto line = target_line(target, key);
    if (!line) return kFailed;
    kTargetTable.put_options(*line, options);
    return kTargetTable.add(key, *line, before);
}

std::optional<SavedFile::Before> take_saved_lines(const Fields& key) {
    SavedFile::Before before;
    if (kTargetTable.remove(key, &before) != kSuccess) return std::nullopt;
    return before;
}

}  // namespace

Fields target_key(Node& target) {
    return saved_key(target, {name_of_target(target)});
}

Fields target_portal_key(Node& target, const Portal& portal) {
    return saved_key(target, {name_of_target(target), portal.address(), portal.port_text()});
}

Fields login_key(Node& target, const Portal& portal, u16 qualifier) {
    Fields key = target_portal_key(target, portal);
    key.push_back(decimal(qualifier));
    return key;
}

Fields send_target_portal_key(Node& discovery, const Portal& portal) {
    return saved_key(discovery, {portal.address(), portal.port_text()});
}

std::optional<std::vector<SavedTarget>> saved_targets(Node& lhba) {
    const auto found = kTargetTable.find(saved_key(lhba));
    if (!found) return std::nullopt;

    std::vector<SavedTarget> targets;
    for (const Fields& line : *found) {
        targets.push_back({line[target_column::name], Portal(line[target_column::address], line[target_column::port]),
                           line[target_column::type], kTargetTable.options_in(line)});
    }
    return targets;
}

std::optional<LoginOptions> initiator_login_options(Node& lhba) {
    auto options = read_login_options(subgroup(lhba, "InitiatorLoginOptions"));
    // They read nothing of a missing or unreadable file, and say nothing of it.
    if (!options) record_unless_said(VOKA_STATUS_FAILED);
    return options;
}

Status VOKA_add_target_into_file(Node& target, const Portal& portal) {
    const Fields key = target_portal_key(target, portal);
    if (kTargetTable.holds(key)) {
        log_info("%s:found duplicate_target\n", __func__);
        return kSuccess;
    }
    const auto options = initiator_login_options(target.parent());
    if (!options) return kFailed;
    if (add_target_line(target, key, *options) != kSuccess) return kFailed;

    cache_login_options(subgroup(target, "TargetLoginOptions"), *options);
    return kSuccess;
}

Status VOKA_update_tgt_entry(Node& target, const Portal& portal, u16 qualifier, SavedFile::Before* before) {
    const auto options = read_login_options(subgroup(target, "TargetLoginOptions"));
    if (!options) return kFailed;
    const Fields key = login_key(target, portal, qualifier);
    return kTargetTable.holds(key) ? kSuccess : add_target_line(target, key, *options, before);
}

std::optional<Fields> login_line(Node& target, const Portal& portal, u16 qualifier) {
    return target_line(target, login_key(target, portal, qualifier));
}

Status remove_saved_login(Node& target, const Portal& portal, u16 qualifier) {
    return kTargetTable.remove(login_key(target, portal, qualifier));
}

std::optional<SavedFile::Before> take_saved_portal(Node& target, const Portal& portal) {
    return take_saved_lines(target_portal_key(target, portal));
}

std::optional<SavedFile::Before> take_saved_target(Node& target) {
    return take_saved_lines(target_key(target));
}

void put_back_saved_lines(const SavedFile::Before& before) {
    if (kTargetTable.file.put_back(before) == kSuccess) return;
    log_error("%s:Failed to restore %s\n", __func__, kTargetTable.file.path);
}

std::vector<SavedSendTargetPortal> saved_send_target_portals(Node& lhba) {
    std::vector<SavedSendTargetPortal> portals;
    for (const Fields& line : kSendTargetPortalTable.find(saved_key(lhba)).value_or(std::vector<Fields>{})) {
        portals.push_back({Portal(line[portal_column::address], line[portal_column::port]), line[portal_column::mac],
                           kSendTargetPortalTable.options_in(line)});
    }
    return portals;
}

Node* restore_send_target_portal(Node& discovery, const SavedSendTargetPortal& saved, const Call* origin) {
    const Call from_file{discovery,
                         *find_node(discovery, "AddSendTargetPortal", Kind::action),
                         {saved.portal.address(), saved.portal.port_text()}};
    Node* instance = initialize_SendTargetPortal(discovery, origin != nullptr ? origin : &from_file);
    if (instance == nullptr) return nullptr;

    set_prop_val(*instance, "IPAddress", saved.portal.address());
    set_prop_val(*instance, "PortNumber", saved.portal.port());
    set_prop_val(*instance, "PortMacAddress", saved.mac);
    cache_login_options(subgroup(*instance, "SendTargetPortalLoginOptions"), saved.options);
    return instance;
}

}  // namespace voka
