#include "iscsi/settings/closed_sessions.hpp"

#include <algorithm>

#include "frame/handler.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/session/boot.hpp"
#include "iscsi/session/boot_flash.hpp"
#include "iscsi/session/persistent.hpp"
#include "iscsi/session/region.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "iscsi/target/targets.hpp"
#include "iscsi/target/timeout.hpp"

namespace voka {
namespace {

constexpr char kUpdateAuthentication[] = "VOKA_update_session_authentication";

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

/// Takes a closed session's boot mark and persistent login out of the firmware; its saved line is the caller's.
/// Nothing, with the firmware as it was, when a step is refused.
std::optional<ForgottenLogin> delete_persistent_login(const ForgottenLogin& login) {
    Node& session = *login.session;
    const SessionKey& key = login.login.key;
    if (login.login.boot && clear_boot_mark(session, "VOKA_check_session_status") != kSuccess) {
        restore_boot_mark(session, "VOKA_check_session_status");
        return std::nullopt;
    }
    if (delete_from_firmware(session.parent(), key.portal, key.qualifier, key.initiator_name) != kSuccess) {
        if (login.login.boot) restore_boot_mark(session, "VOKA_check_session_status");
        return std::nullopt;
    }
    return login;
}

/// Asked before the firmware is changed: a delete takes lines out of savetgt.txt only after the logins that they
/// save, and must not then find that it cannot. False, with the last status 319, when the file cannot be written.
bool can_change_saved_targets() {
    return kTargetTable.check_removal() == kSuccess;
}

/// The firmware replaces a persistent login with the same key, so the session has one throughout, old or new, and
/// keeps its boot mark.
Status persist_anew(Node& session, const PersistentLogin& login) {
    Node& target = session.parent();
    delete_node(session);
    if (send_persistent_login(target, login) == kSuccess) return kSuccess;
    // The change that called for this stands, so the client must learn that the firmware's login does not carry it.
    return fail(VOKA_STATUS_ADD_PERSIST_FAILED);
}

void log_no_session() {
    log_info("%s:There are no session to update the authentication details.\n", kUpdateAuthentication);
}

/// As the firmware's record says; false when it cannot be read.
bool uses_mutual_chap(Node& session) {
    const auto info = has_handle(session) ? record_of(session) : std::nullopt;
    return info && is_mutual_chap(*info);
}

/// Whether a change of login options took mutual CHAP from a boot login.
enum class MutualChap { kept, ended };

/// A boot entry is written whole, and with mutual CHAP the initiator's credentials too. A boot target that no longer
/// has mutual CHAP leaves none of them behind, as taking its entry out of flash would.
Status restore_boot_entries(Node& target, MutualChap mutual_chap = MutualChap::kept) {
    if (get_vx_type(target) != Chip::zephrin) return kSuccess;
    const Instances sessions = instances(target, "Session");
    if (sessions.empty()) {
        log_no_session();
        return kFailed;
    }
    bool written = false;
    for (Node& session : sessions) {
        if (!reads_closed(session) || !reads_boot(session)) continue;
        if (write_boot_entry(session) != kSuccess) return kFailed;
        written = true;
    }
    if (!written || mutual_chap == MutualChap::kept ||
        VOKA_delete_initiator_chap_region(iscsi_function(target)) == kSuccess) {
        return kSuccess;
    }
    // Where the entry goes out of flash, the initiator's credentials go with it.
    log_error("%s: Could not delete iscsi region 2\n", "VOKA_delete_boottarget_tlv");
    return fail(VOKA_STATUS_DELETE_BOOT_TLV_FAILED);
}

}  // namespace

u32 eto_of(Node& target) {
    const KeptStatus kept;
    const u32 eto = static_cast<u32>(leading_int(read_property(target, "ETO").value_or("")));
    kept.put_back();
    return eto;
}

Status delete_persistent(Node& target, const Portal& portal, u16 qualifier, std::string_view initiator_name,
                         const PersistentLogin* again) {
    if (!can_change_saved_targets()) return kFailed;
    if (const Status status = delete_from_firmware(target, portal, qualifier, initiator_name); status != kSuccess) {
        return status;
    }
    // The firmware no longer logs in with it: a line left behind brings back no session.
    if (remove_saved_login(target, portal, qualifier) == kSuccess) return kSuccess;
    if (again != nullptr) {
        // The line stays, so the login comes back with it; the client learns why the delete failed.
        const KeptStatus refusal;
        if (send_persistent_login_again(target, *again) == kSuccess) {
            // It shows as the closed session that it is.
            get_all_sessions(target.parent(), &target);
        } else {
            log_error("%s: Failed to restore the persistent login\n", "delete_persistent");
        }
        refusal.put_back();
    }
    return kFailed;
}

std::optional<PersistentLogin> login_as_held(Node& session) {
    auto key = key_of(session);
    if (!key) return std::nullopt;
    PersistentLogin login{.key = std::move(*key), .boot = reads_boot(session)};
    if (!has_handle(session)) {
        login.eto = eto_of(session.parent());
        return login;
    }
    const auto info = record_of(session);
    const auto eto = info ? session_eto(session) : std::nullopt;
    if (!eto) return std::nullopt;
    login.options = MGMT_LOGIN_OPTIONS{.session = info->negotiated_login_options,
                                       .connection = info->conn_list.negotiated_login_options};
    // The record tells the segment size that the firmware chose; every login that the library asks for leaves it open.
    login.options->connection.tcp_mss = 0;
    login.eto = *eto;
    // The boot mark goes with `boot`.
    login.flags = info->session_flags & ~(kSessionNotPersistent | kSessionBootTarget);
    return login;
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
    // Read while the firmware still holds them, for the logins that a refusal makes again.
    std::vector<ForgottenLogin> logins;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (standings[i] == Standing::gone) continue;  // its login went with its portal
        auto login = login_as_held(sessions[i]);
        if (!login) return std::nullopt;
        logins.push_back({.session = &sessions[i].get(), .login = std::move(*login)});
    }

    if (!can_change_saved_targets()) return std::nullopt;
    ForgottenSessions forgotten;
    for (const ForgottenLogin& each : logins) {
        auto login = delete_persistent_login(each);
        if (!login) {
            remember_closed_sessions(target, forgotten);
            return std::nullopt;
        }
        forgotten.logins.push_back(std::move(*login));
    }
    // The lines go once their logins have.
    auto lines = only_portal ? take_saved_portal(target, *only_portal) : take_saved_target(target);
    if (!lines) {
        remember_closed_sessions(target, forgotten);
        return std::nullopt;
    }
    forgotten.lines = std::move(*lines);
    return forgotten;
}

void remember_closed_sessions(Node& target, const ForgottenSessions& forgotten) {
    const KeptStatus refusal;
    // The lines come back before their logins, so that no login stands in the firmware without its line.
    if (kTargetTable.file.put_back(forgotten.lines) != kSuccess) {
        log_error("%s:Failed to restore %s\n", "put_back_saved_lines", kTargetTable.file.path);
        // The logins stay out with their lines; the client must learn that the file is why.
        record(VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
        return;
    }
    std::vector<Node*> replaced;
    for (const ForgottenLogin& forgotten_login : forgotten.logins) {
        const PersistentLogin& login = forgotten_login.login;
        // The login goes back as the firmware held it, with its mark.
        if (send_persistent_login_again(target, login) == kSuccess) {
            replaced.push_back(forgotten_login.session);
            continue;
        }
        log_error("%s: Failed to restore the persistent login\n", "VOKA_check_session_status");
        // So that the file and the firmware agree.
        if (remove_saved_login(target, login.key.portal, login.key.qualifier) != kSuccess) {
            log_error("%s:Failed to restore %s\n", "put_back_saved_lines", kTargetTable.file.path);
        }
    }
    if (!replaced.empty()) {
        // The logins made again have handles of their own: their sessions come back from the firmware, and a boot
        // session's entry goes back to flash.
        for (Node* session : replaced) delete_node(*session);
        get_all_sessions(target.parent(), &target);
        restore_boot_entries(target);
    }
    refusal.put_back();
}

ClosedLogins closed_logins(Node& target) {
    if (get_vx_type(target) == Chip::undetermined) return {};
    const KeptStatus kept;
    ClosedLogins closed;
    Instances sessions = instances(target, "Session");
    std::erase_if(sessions, [&](Node& session) {
        const auto state = read_property(session, "SessionStatus");
        // A session whose state the firmware was asked for and did not tell may be a closed one.
        if (!state && has_handle(session)) closed.complete = false;
        // On the software route, only a boot session has a persistent login in the firmware.
        return !state || !is_closed(*state) || (OPEN_ISCSI_DRIVER_LOADED && !reads_boot(session));
    });
    for (Node& session : sessions) {
        auto login = login_as_held(session);
        if (!login) {
            closed = {.complete = false};
            break;
        }
        closed.logins.push_back(std::move(*login));
    }
    kept.put_back();
    return closed;
}

Status VOKA_update_session_authentication(Node& target, std::vector<PersistentLogin> logins, const LoginOptions& now,
                                          const SavedFile::Before& before) {
    if (get_vx_type(target) == Chip::undetermined) {
        log_error("%s: Failed to get vx_type\n", kUpdateAuthentication);
        return kFailed;
    }
    if (instances(target, "Session").empty()) {
        log_no_session();
        return kFailed;
    }
    if (logins.empty()) return kSuccess;

    const MGMT_LOGIN_OPTIONS options = login_record(now);
    Status status = kSuccess;
    bool mutual_chap_ended = false;
    auto login = logins.begin();
    for (Node& session : instances(target, "Session")) {
        if (login == logins.end()) break;
        if (key_of(session) != login->key) continue;
        const bool was_mutual = login->boot && uses_mutual_chap(session);
        login->options = options;
        status = persist_anew(session, *login);
        if (status != kSuccess) break;
        mutual_chap_ended = mutual_chap_ended || (was_mutual && !now.is_mutual_chap());
        ++login;
    }
    // The logins that keep their old ones in the firmware keep their old lines, where they were.
    std::vector<Fields> moved;
    std::size_t made = 0;
    for (auto each = logins.begin(); each != logins.end(); ++each) {
        if (!has_saved_line(*each)) continue;
        if (each < login) ++made;
        moved.push_back(login_key(target, each->key.portal, each->key.qualifier));
    }
    if (kTargetTable.put_back_moved(moved, made, before) != kSuccess) {
        log_error("%s: Failed to restore the saved lines of the persistent logins\n", kUpdateAuthentication);
    }
    // Also after a failure: the sessions come back from the firmware, and a boot session's entry goes back to flash.
    get_all_sessions(target.parent(), &target);
    const Status restored = restore_boot_entries(target, mutual_chap_ended ? MutualChap::ended : MutualChap::kept);
    return status != kSuccess ? status : restored;
}

}  // namespace voka
