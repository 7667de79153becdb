#include "iscsi/settings/closed_sessions.hpp"

#include <algorithm>

#include "frame/handler.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/session/boot.hpp"
#include "iscsi/session/persistent.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

constexpr char kUpdateAuthentication[] = "VOKA_update_session_authentication";

/// A session whose status cannot be read may well be logged in.
bool reads_closed(Node& session) {
    return is_closed(read_property(session, "SessionStatus").value_or(""));
}

/// Removes one persistent login from the firmware, and records 127 when it refuses.
Status delete_from_firmware(Node& target, const Portal& portal, u16 qualifier, std::string_view initiator_name) {
    const auto address = portal.record();
    if (!address) return fail(VOKA_STATUS_DEL_PERSIST_FAILED);

    DELETE_PERSISTENT_TARGET_PARAMS request{.portal = *address, .isid = kIsidGiven | qualifier};
    set_text(request.target_name, name_of_target(target));
    set_text(request.initiator_name, initiator_name);
    if (const Status status = ioctl_del_persistent_target.send(iscsi_function(target), request); status != kSuccess) {
        log_error("%s:ioctl_del_persistent_target is failed\n", "delete_persistent");
        record(VOKA_STATUS_DEL_PERSIST_FAILED);
        return status;
    }
    return kSuccess;
}

/// The mark as last seen counts when it cannot be read: a boot session must not pass for an ordinary one.
bool reads_boot(Node& session) {
    return is_boot_session(session) || iequals(cached(session, "iSCSIBoot"), "True");
}

/// A boot session whose login stays keeps its mark, in the firmware and in flash.
/// The client learns of the refusal that called for this, not of its repair.
void restore_boot_mark(Node& session) {
    const Status refusal = last_status_code();
    const std::string message(last_status_message());
    if (set_boot_mark(session) != kSuccess || write_boot_entry(session) != kSuccess) {
        log_error("%s: Failed to restore the boot mark\n", "VOKA_check_session_status");
    }
    voka_set_last_status(refusal, message);
}

/// Takes a closed session's boot mark and persistent login out of the firmware; its saved line is the caller's.
/// Nothing, with the firmware as it was, when a step is refused.
std::optional<ForgottenLogin> delete_persistent_login(Node& session, const SessionKey& key) {
    const ForgottenLogin login{.session = &session, .key = key, .boot = reads_boot(session)};
    if (login.boot && clear_boot_mark(session, "VOKA_check_session_status") != kSuccess) {
        restore_boot_mark(session);
        return std::nullopt;
    }
    if (delete_from_firmware(session.parent(), key.portal, key.qualifier, key.initiator_name) != kSuccess) {
        if (login.boot) restore_boot_mark(session);
        return std::nullopt;
    }
    return login;
}

/// The login goes back with the target's options, as a delete finds them, and with its mark.
Status make_login_again(Node& target, const ForgottenLogin& login, u32 eto) {
    auto request = login_request(target, login.key, kSessionNormal | (login.boot ? kSessionBootTarget : 0));
    if (!request) return kFailed;
    if (eto != 0) request->extended_timeout = eto;
    return ioctl_add_persistent_target.send(iscsi_function(target), *request);
}

/// Read while the target's first session still has its login, for the logins that a refusal makes again. A read
/// that fails leaves no status behind: the delete goes on.
u32 eto_before_delete(Node& target) {
    const Status kept = last_status_code();
    const std::string message(last_status_message());
    const auto eto = static_cast<u32>(leading_int(read_property(target, "ETO").value_or("")));
    voka_set_last_status(kept, message);
    return eto;
}

Status persist_anew(Node& session, u32 eto, const LoginOptions* previous) {
    Node& target = session.parent();
    const bool boot = reads_boot(session);
    const auto key = key_of(session);
    if (!key || (boot && clear_boot_mark(session, kUpdateAuthentication) != kSuccess)) return kFailed;

    delete_persistent(target, key->portal, key->qualifier, key->initiator_name);
    delete_node(session);
    const PersistentLogin login{.key = *key, .boot = boot, .eto = eto};
    if (make_session_persistent(target, login) == kSuccess) return kSuccess;

    // The firmware would lose the login altogether, so it gets back the options that it was made with.
    if (previous != nullptr) {
        const MGMT_LOGIN_OPTIONS options = login_record(*previous);
        PersistentLogin as_before = login;
        as_before.options = &options;
        if (make_session_persistent(target, as_before) != kSuccess) {
            log_error("%s: Failed to restore the persistent login\n", kUpdateAuthentication);
        }
    }
    // The change that called for this stands, so the client must learn that the firmware's login does not carry it.
    return fail(VOKA_STATUS_ADD_PERSIST_FAILED);
}

void log_no_session() {
    log_info("%s:There are no session to update the authentication details.\n", kUpdateAuthentication);
}

Status restore_boot_entries(Node& target) {
    if (get_vx_type(target) != Chip::zephrin) return kSuccess;
    const Instances sessions = instances(target, "Session");
    if (sessions.empty()) {
        log_no_session();
        return kFailed;
    }
    for (Node& session : sessions) {
        if (reads_closed(session) && reads_boot(session) && write_boot_entry(session) != kSuccess) return kFailed;
    }
    return kSuccess;
}

}  // namespace

Status delete_persistent(Node& target, const Portal& portal, u16 qualifier, std::string_view initiator_name) {
    const auto taken = take_saved_login(target, portal, qualifier);
    if (!taken) return kFailed;
    const Status status = delete_from_firmware(target, portal, qualifier, initiator_name);
    if (status != kSuccess) put_back_saved_lines(*taken);
    return status;
}

Status forget_unsaved_login(Node& target, const SessionKey& key) {
    return delete_from_firmware(target, key.portal, key.qualifier, key.initiator_name);
}

std::optional<ForgottenSessions> forget_closed_sessions(Node& target, const std::optional<Portal>& only_portal) {
    if (get_vx_type(target) == Chip::undetermined) {
        log_error("%s: Failed to get vx_type\n", "VOKA_check_session_status");
        return std::nullopt;
    }

    Instances sessions = instances(target, "Session");
    if (only_portal) std::erase_if(sessions, [&](Node& session) { return destination_of(session) != only_portal; });
    std::vector<Standing> standings;
    for (Node& session : sessions) standings.push_back(standing_of(session));
    if (std::ranges::count(standings, Standing::logged_in) != 0) {
        record(VOKA_STATUS_ACTIVE_SESSIONS_PRESENT);
        return std::nullopt;
    }
    std::vector<std::pair<Node*, SessionKey>> keys;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (standings[i] == Standing::gone) continue;  // its login went with its portal
        auto key = key_of(sessions[i]);
        if (!key) return std::nullopt;
        keys.emplace_back(&sessions[i].get(), std::move(*key));
    }

    const u32 eto = keys.empty() ? 0 : eto_before_delete(target);
    auto lines = only_portal ? take_saved_portal(target, *only_portal) : take_saved_target(target);
    if (!lines) return std::nullopt;
    ForgottenSessions forgotten{.lines = std::move(*lines), .eto = eto};
    for (const auto& [session, key] : keys) {
        auto login = delete_persistent_login(*session, key);
        if (!login) {
            remember_closed_sessions(target, forgotten);
            return std::nullopt;
        }
        forgotten.logins.push_back(std::move(*login));
    }
    return forgotten;
}

void remember_closed_sessions(Node& target, const ForgottenSessions& forgotten) {
    const Status refusal = last_status_code();
    const std::string message(last_status_message());
    SavedFile::Before lines = forgotten.lines;
    std::vector<Node*> replaced;
    for (const ForgottenLogin& login : forgotten.logins) {
        if (make_login_again(target, login, forgotten.eto) == kSuccess) {
            replaced.push_back(login.session);
            continue;
        }
        log_error("%s: Failed to restore the persistent login\n", "VOKA_check_session_status");
        drop_saved_login(target, lines, login.key.portal, login.key.qualifier);
    }
    put_back_saved_lines(lines);
    if (!replaced.empty()) {
        // The logins made again have handles of their own: their sessions come back from the firmware, and a boot
        // session's entry goes back to flash.
        for (Node* session : replaced) delete_node(*session);
        get_all_sessions(target.parent(), &target);
        restore_boot_entries(target);
    }
    voka_set_last_status(refusal, message);
}

Status VOKA_update_session_authentication(Node& target, const LoginOptions* previous) {
    if (get_vx_type(target) == Chip::undetermined) {
        log_error("%s: Failed to get vx_type\n", kUpdateAuthentication);
        return kFailed;
    }
    Instances sessions = instances(target, "Session");
    if (sessions.empty()) {
        log_no_session();
        return kFailed;
    }
    // On the software route, only a boot session has a persistent login in the firmware.
    std::erase_if(sessions, [](Node& session) {
        return !reads_closed(session) || (OPEN_ISCSI_DRIVER_LOADED && !reads_boot(session));
    });
    if (sessions.empty()) return kSuccess;

    const auto eto = static_cast<u32>(leading_int(read_property(target, "ETO").value_or("")));
    Status status = kSuccess;
    for (Node& session : sessions) {
        status = persist_anew(session, eto, previous);
        if (status != kSuccess) break;
    }
    // Also after a failure: the sessions come back from the firmware, and a boot session's entry goes back to flash.
    get_all_sessions(target.parent(), &target);
    const Status restored = restore_boot_entries(target);
    return status != kSuccess ? status : restored;
}

}  // namespace voka
