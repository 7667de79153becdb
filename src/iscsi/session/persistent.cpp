#include "iscsi/session/persistent.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

#include "frame/handler.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "iscsi/target/targets.hpp"
#include "tree/values.hpp"

namespace voka {
namespace {

/// A target tells sessions apart by name and qualifier, whichever adapter of the host they come from.
std::set<u16> qualifiers_in_use(std::string_view target_name, std::string_view initiator_name) {
    std::set<u16> used;
    for (Node* adapter : tree().root()->run_of("Tarvex")) {
        for (Node* function : adapter->run_of("iSCSIPhysicalHBA")) {
            Node* lhba = get_first_instance(*function, "LogicalHBA");
            Node* target = lhba != nullptr ? find_target(*lhba, target_name) : nullptr;
            if (target == nullptr) continue;
            for (Node* session : target->run_of("Session")) {
                if (iequals(cached(*session, "SessionInitiatorName"), initiator_name))
                    used.insert(qualifier_of(*session));
            }
        }
    }
    return used;
}

/// The qualifier in a login's line, written as the line's key has it; nothing for a portal's own line, which has none.
std::optional<u16> saved_qualifier(const std::string& field) {
    u16 qualifier = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), qualifier);
    if (error != std::errc{} || end != field.data() + field.size() || decimal(qualifier) != field) return std::nullopt;
    return qualifier;
}

/// A saved line's key holds no initiator name: the qualifiers under which logins of other initiators to the key's
/// portal have their lines, or would have (their sessions'). A login under one of them would share that line, and a
/// delete of either would take it from both.
std::set<u16> held_by_other_initiators(Node& target, const SessionKey& key) {
    const auto is_other = [&](std::string_view initiator_name) { return !iequals(initiator_name, key.initiator_name); };
    std::set<u16> held;
    for (Node& session : instances(target, "Session")) {
        if (destination_of(session) == key.portal && is_other(cached(session, "SessionInitiatorName")))
            held.insert(qualifier_of(session));
    }
    for (const Fields& line :
         kTargetTable.find(target_portal_key(target, key.portal)).value_or(std::vector<Fields>{})) {
        const auto qualifier = saved_qualifier(line[target_column::qualifier]);
        if (qualifier && is_other(line[target_column::initiator_name])) held.insert(*qualifier);
    }
    return held;
}

}  // namespace

bool check_for_isid_existence(u16 qualifier, std::string_view target_name, std::string_view initiator_name) {
    return qualifiers_in_use(target_name, initiator_name).contains(qualifier);
}

std::optional<LOGIN_TARGET_PARAMS_IN> login_request(Node& target, const SessionKey& key, u32 session_flags) {
    const auto alias = read_property(target.parent(), "InitiatoriSCSIName/InitiatorAlias");
    const auto portal = key.portal.record();
    if (!alias || !portal) return std::nullopt;

    LOGIN_TARGET_PARAMS_IN request{
        .ip_address = portal->ip_address,
        .tcp_port = portal->port_number,
        .session_flags = session_flags,
        .extended_timeout = kNoExtendedTimeout,
        .isid_qualifier = key.qualifier,
        .tgt_login_options = login_record(current_login_options(subgroup(target, "TargetLoginOptions"))),
        .btl_mapping = {.os_bus = kNoOsMapping, .os_target = kNoOsMapping},
    };
    set_text(request.tgt_iscsi_name, name_of_target(target));
    set_text(request.initiator_name, key.initiator_name);
    set_text(request.initiator_alias, *alias);
    return request;
}

namespace {

std::optional<LOGIN_TARGET_PARAMS_IN> persistent_login_request(Node& target, const PersistentLogin& login) {
    const u32 flags = login.flags != 0 ? login.flags : kSessionNormal;
    auto request = login_request(target, login.key, flags | (login.boot ? kSessionBootTarget : 0));
    if (!request) return std::nullopt;
    if (login.eto != 0) request->extended_timeout = login.eto;
    if (login.options) request->tgt_login_options = *login.options;
    return request;
}

Status send(Node& target, const LOGIN_TARGET_PARAMS_IN& request) {
    const Status status = ioctl_add_persistent_target.send(iscsi_function(target), request);
    return status == kSuccess || !is_negotiation_failure(status) ? status : fail(status);
}

}  // namespace

Status send_persistent_login(Node& target, const PersistentLogin& login) {
    const SessionKey& key = login.key;
    const auto request = persistent_login_request(target, login);
    if (!request) return kFailed;
    if (check_for_isid_existence(key.qualifier, name_of_target(target), key.initiator_name)) {
        return fail(VOKA_STATUS_ISID_ALREADY_IN_USE);
    }
    return send(target, *request);
}

Status send_persistent_login_again(Node& target, const PersistentLogin& login) {
    const auto request = persistent_login_request(target, login);
    return request ? send(target, *request) : kFailed;
}

bool has_saved_line(const PersistentLogin& login) {
    return !OPEN_ISCSI_DRIVER_LOADED || login.boot;
}

u16 generate_isid_qualifier(Node& target, const PersistentLogin& login) {
    const SessionKey& key = login.key;
    std::set<u16> used = qualifiers_in_use(name_of_target(target), key.initiator_name);
    if (has_saved_line(login)) used.merge(held_by_other_initiators(target, key));
    u16 qualifier = 0;
    while (qualifier < std::numeric_limits<u16>::max() && used.contains(qualifier)) ++qualifier;
    return qualifier;
}

Status make_session_persistent(Node& target, const PersistentLogin& login) {
    const SessionKey& key = login.key;
    // The line first: one whose login the firmware has not made brings back no session, while a login without its
    // line could never be taken back by a delete.
    if (has_saved_line(login) && held_by_other_initiators(target, key).contains(key.qualifier)) {
        return fail(VOKA_STATUS_ISID_ALREADY_IN_USE);
    }
    SavedFile::Before saved;
    if (has_saved_line(login) && VOKA_update_tgt_entry(target, key.portal, key.qualifier, &saved) != kSuccess) {
        log_error("%s:Failed to save the persistent login.\n", __func__);
        return kFailed;
    }
    if (const Status status = send_persistent_login(target, login); status != kSuccess) {
        explain_refusal(status, VOKA_STATUS_ADD_PERSIST_FAILED);
        const KeptStatus refusal;
        put_back_saved_lines(saved);
        refusal.put_back();
        return status;
    }
    return kSuccess;
}

}  // namespace voka
