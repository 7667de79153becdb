#include "iscsi/session/persistent.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include "frame/handler.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "iscsi/target/targets.hpp"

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

}  // namespace

bool check_for_isid_existence(u16 qualifier, std::string_view target_name, std::string_view initiator_name) {
    return qualifiers_in_use(target_name, initiator_name).contains(qualifier);
}

u16 generate_isid_qualifier(std::string_view target_name, std::string_view initiator_name) {
    const std::set<u16> used = qualifiers_in_use(target_name, initiator_name);
    u16 qualifier = 0;
    while (qualifier < std::numeric_limits<u16>::max() && used.contains(qualifier)) ++qualifier;
    return qualifier;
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

/// A saved line's key holds no initiator name: a login whose line would have another's key would share that line, and
/// a delete of either would take it from both.
bool shares_saved_line(Node& target, const SessionKey& key) {
    const auto other_login = [&](Node& session) {
        return destination_of(session) == key.portal && qualifier_of(session) == key.qualifier &&
               !iequals(cached(session, "SessionInitiatorName"), key.initiator_name);
    };
    if (std::ranges::any_of(instances(target, "Session"), other_login)) return true;
    const auto lines = kTargetTable.find(login_key(target, key.portal, key.qualifier));
    return lines && std::ranges::any_of(*lines, [&](const Fields& line) {
               return !iequals(line[target_column::initiator_name], key.initiator_name);
           });
}

bool has_saved_line(const PersistentLogin& login) {
    return !OPEN_ISCSI_DRIVER_LOADED || login.boot;
}

Status make_session_persistent(Node& target, const PersistentLogin& login) {
    const SessionKey& key = login.key;
    // The line first: one whose login the firmware has not made brings back no session, while a login without its
    // line could never be taken back by a delete.
    if (has_saved_line(login) && shares_saved_line(target, key)) return fail(VOKA_STATUS_ISID_ALREADY_IN_USE);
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
