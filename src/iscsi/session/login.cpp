// The Login action. A login is made persistent first, so that it comes back after a reboot.
#include <algorithm>

#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/lun/luns.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/boot.hpp"
#include "iscsi/session/persistent.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/settings/closed_sessions.hpp"
#include "iscsi/target/targets.hpp"
#include "iscsi/target/timeout.hpp"

namespace voka {
namespace {

constexpr std::size_t kMaxSessions = 64;

/// What a login through the firmware has settled on.
struct Login {
    Node& target;
    Node& portal;
    bool boot;
    SessionKey key;
    Node* reused = nullptr;  ///< a closed session, which has its persistent login already
    bool marked = false;     ///< the reused session has been given the boot mark by this login
};

/// The portal that the call names, or else the first; null, with the last status recorded, when there is none.
Node* first_portal(const Call& call) {
    Instances portals = instances(call.context, "TargetPortal");
    log_debug("%s:Total target portal count = %d\n", "do_Login", static_cast<int>(portals.size()));
    if (call.given("IPAddress") || call.given("PortNumber")) {
        const auto port = call.integer_or("PortNumber", 0);
        if (!port) return {};
        const std::string address = normalised_address(call["IPAddress"]);
        constexpr char kValidation[] = "validate_target_portal";
        log_info("%s:ip = %s port = %s\n", kValidation, address.c_str(), call["PortNumber"].c_str());
        const auto named = std::ranges::find_if(portals, [&](Node& group) {
            const Portal portal = Portal::of(group);
            log_info("%s:tip = %s tport = %s\n", kValidation, portal.address().c_str(), portal.port_text().c_str());
            return portal.address() == address && (*port == 0 || portal.port() == *port);
        });
        portals = named != portals.end() ? Instances{*named} : Instances{};
    }
    if (portals.empty()) {
        log_info("no portal\n");
        record(VOKA_STATUS_PORTAL_NOT_FOUND);
        return nullptr;
    }
    return &portals.front().get();
}

/// The call that makes this session again when a saved configuration is replayed.
Call replay_of(const Call& call, const Portal& portal, const std::string& initiator_name) {
    return {call.context,
            call.action,
            {portal.address(), portal.port_text(), initiator_name, call["ISIDQualifier"], call["BootTarget"]}};
}

bool wants_boot(const Call& call) {
    return iequals(call["BootTarget"], "True");
}

/// The target's first session to the portal, read anew; or null.
Node* matching_session(Node& target, const Portal& portal) {
    for (Node& session : instances(target, "Session")) {
        if (get_session_attribs(session) == kSuccess && destination_of(session) == portal) return &session;
    }
    return nullptr;
}

/// The name that the client gave, or else the one that the login takes, which the client is then told.
std::optional<std::string> session_initiator_name(Call& call, const Portal& portal) {
    Node* match = matching_session(call.context, portal);
    const std::string given = call["SessionInitiatorName"];
    if (!given.empty()) return given;
    if (OPEN_ISCSI_DRIVER_LOADED && !wants_boot(call) && (match == nullptr || !is_boot_session(*match))) return given;
    const auto taken = match != nullptr ? std::optional(cached(*match, "SessionInitiatorName"))
                                        : get_initiator_name(call.context.parent());
    if (taken) call.put("SessionInitiatorName", *taken);
    return taken;
}

/// The client is told the portal of each attempt.
void show_portal(Call& call, const Portal& portal) {
    call.put("IPAddress", portal.address());
    call.put("PortNumber", portal.port_text());
}

/// Chooses the qualifier, and with it the closed session to reuse, if any.
Status VOKA_get_isid(const Call& call, Login& login) {
    const Instances sessions = instances(login.target, "Session");
    if (sessions.empty()) log_debug("%s:There are no sessions. So generating ISID.\n", __func__);

    std::optional<int> given;
    if (!sessions.empty() && call.given("ISIDQualifier")) {
        given = call.integer("ISIDQualifier", Base::detect);
        if (!given) {
            return fail(VOKA_STATUS_INVALID_LENGTH,
                        "ISIDQualifier: Value out of range. Valid range is from 0 to 65535");
        }
    }
    SessionKey& key = login.key;
    for (Node& session : sessions) {
        const KeptStatus kept;
        const auto state = read_property(session, "SessionStatus");
        if (destination_of(session) != key.portal || (given && qualifier_of(session) != *given)) {
            kept.put_back();  // not one that this login would take again
            continue;
        }
        // A session that the login could take again and whose state the firmware does not tell may be the closed one:
        // a login beside it would leave the target a second persistent login to the portal.
        if (!state && has_handle(session)) return kFailed;
        if (!state) {
            kept.put_back();
            continue;
        }
        if (!is_closed(*state)) continue;
        login.reused = &session;
        key.qualifier = qualifier_of(session);
        return kSuccess;
    }
    const std::string& target_name = name_of_target(login.target);
    key.qualifier =
        given ? static_cast<u16>(*given) : generate_isid_qualifier(login.target, {.key = key, .boot = login.boot});
    const bool taken = given && check_for_isid_existence(key.qualifier, target_name, key.initiator_name);
    return taken ? fail(VOKA_STATUS_ISID_ALREADY_IN_USE) : kSuccess;
}

/// A boot login marks the closed session that it takes again before it logs in, as a new one is made persistent with
/// its mark: the session never runs without it. False when the firmware refuses the mark, and nothing has changed.
bool mark_reused_boot_session(Login& login) {
    if (login.reused == nullptr || !login.boot || is_boot_session(*login.reused)) return true;
    if (set_boot_mark(*login.reused) != kSuccess) return false;
    login.marked = true;
    return true;
}

/// Takes back the persistent login that this login made, or the mark that it gave a closed session, so that no
/// session comes up at the next boot.
void take_back(const Login& login) {
    const SessionKey& key = login.key;
    if (login.reused == nullptr) delete_persistent(login.target, key.portal, key.qualifier, key.initiator_name);
    if (login.marked) {
        const KeptStatus refusal;
        if (take_back_boot_mark(*login.reused) != kSuccess) {
            log_error("%s: the boot mark of a session that did not log in could not be taken back\n", "do_Login");
        }
        refusal.put_back();
    }
}

/// Leaves nothing behind of a login that the firmware refused with `status`.
Status give_up(const Login& login, Status status) {
    take_back(login);
    if (is_negotiation_failure(status)) return record(status);
    return status == VOKA_STATUS_INTERNAL_ERROR ? fail(VOKA_STATUS_LOGIN_FAILED) : status;
}

Node* show_session(const Call& call, const Login& login, const LOGIN_TARGET_PARAMS_OUT& opened) {
    const MGMT_LOGIN_OPTIONS& negotiated = opened.negotiated_login_options;
    if (login.reused != nullptr) {
        show_negotiated_options(*login.reused, negotiated.session);
        show_negotiated_options(*login.reused, negotiated.connection);
        return login.reused;
    }
    const Call origin = replay_of(call, login.key.portal, login.key.initiator_name);
    Node* session = setup_session(login.target, opened.session_handle, negotiated.session, login.portal, &origin);
    if (session == nullptr || setup_connection(*session, opened.connection_handle, negotiated.connection) == nullptr) {
        return nullptr;
    }
    set_prop_val(*session, "iSCSIBoot", true_false(login.boot));
    return session;
}

/// The session is logged in whatever fails here, so the client gets no more than a notice.
void bring_into_service(Node& session, u32 session_handle, const std::string& eto) {
    Node& target = session.parent();
    if (get_all_luns(target).status == VOKA_STATUS_PASS_THRU_FAILED) {
        voka_set_last_status(VOKA_STATUS_PASS_THRU_FAILED,
                             "Login succeeded but could not get LUN info for some sessions.");
    }
    if (set_eto_prop(target, session_handle, static_cast<u32>(leading_number(eto, Base::detect))) != kSuccess) {
        record(VOKA_STATUS_ETO_FAILED);
        return;
    }
    set_prop_val(session, "Persistent", "True");
}

Status keep_boot_target(const Login& login, Node& session) {
    const bool boots = login.boot || (login.reused != nullptr && is_boot_session(session));
    if (!boots || write_boot_entry(session) == kSuccess) return kSuccess;
    log_error("%s: Login succeeded but adding tlv to iSCSI region has failed with status = %d\n", "do_Login", kFailed);
    return kFailed;
}

Status show_software_session(Node& session, const Portal& portal) {
    const Status details = VOKA_op_get_session_details(session, portal);
    const Status luns = VOKA_op_get_all_luns(session.parent(), &session);
    if (details != kSuccess) record_unless_said(VOKA_STATUS_GET_SESSION_FAILED);
    return details != kSuccess ? details : luns;
}

/// `logged_in` tells whether the firmware's session came up, whatever fails after.
Status finish_login(const Call& call, const Login& login, const LOGIN_TARGET_PARAMS_OUT& opened, bool& logged_in) {
    if ((opened.session_status & kSessionLoginFailed) != 0) {
        log_info("%s:Session status open failed.\n", "do_Login");
        take_back(login);
        return fail(VOKA_STATUS_LOGIN_FAILED);
    }
    logged_in = true;
    const auto eto = read_property(login.target, "ETO");
    Node* session = eto ? show_session(call, login, opened) : nullptr;
    if (session == nullptr) return kFailed;

    // open-iscsi reads the session's state itself, once it is its own.
    if (!OPEN_ISCSI_DRIVER_LOADED) {
        get_session_attribs(*session);
        bring_into_service(*session, opened.session_handle, *eto);
    }
    if (keep_boot_target(login, *session) != kSuccess) return kFailed;
    return OPEN_ISCSI_DRIVER_LOADED ? show_software_session(*session, login.key.portal) : kSuccess;
}

Status log_in_through_firmware(Call& call, Node& portal, bool& logged_in) {
    Node& target = call.context;
    show_portal(call, Portal::of(portal));
    const auto initiator_name = session_initiator_name(call, Portal::of(portal));
    if (!initiator_name) return kFailed;
    Login login{target, portal, wants_boot(call), {.portal = Portal::of(portal), .initiator_name = *initiator_name}};
    if (VOKA_get_isid(call, login) != kSuccess) return kFailed;

    const auto request = login_request(target, login.key, kSessionNormal | kSessionNotPersistent);
    if (!request) return kFailed;
    if (login.reused == nullptr) {
        const Status status = make_session_persistent(target, {.key = login.key, .boot = login.boot});
        if (status != kSuccess) return status;
    }
    if (!mark_reused_boot_session(login)) return kFailed;

    // The one portal gets as many attempts as the target has portals.
    Status status = kFailed;
    for (std::size_t left = target.run_of("TargetPortal").size(); left > 0; --left) {
        LOGIN_TARGET_PARAMS_OUT opened{};
        status = ioctl_login_target(iscsi_function(target), *request, opened);
        if (status == kSuccess) return finish_login(call, login, opened, logged_in);
    }
    return give_up(login, status);
}

/// After a failed attempt, open-iscsi goes on with the portal whose place matches the next attempt's number, whether
/// or not the first attempt was to a portal that the client named.
Instances open_iscsi_attempts(Node& target, Node& first) {
    Instances attempts = instances(target, "TargetPortal");
    attempts.front() = first;
    return attempts;
}

Status log_in_through_open_iscsi(Call& call, Node& first) {
    Node& target = call.context;
    for (Node& group : open_iscsi_attempts(target, first)) {
        const Portal portal = Portal::of(group);
        show_portal(call, portal);
        // A login that goes on through the firmware may be refused there, and then takes back open-iscsi's session
        // and the startup modes that it set.
        const bool may_go_on = wants_boot(call) || find_session(target, portal) != nullptr;
        const StartupModes modes = may_go_on ? VOKA_op_startup_modes(target, portal) : std::nullopt;
        const Status status = VOKA_op_iscsi_login(target, portal);
        if (status == VOKA_STATUS_NOT_SUPPORTED) return fail(VOKA_STATUS_MS_NOT_SUPPORTED);
        if (status != kSuccess) continue;

        set_prop_val(target, "ETO", "0");
        // open-iscsi runs one session with a portal, so an earlier one of its own has ended unnoticed.
        if (Node* ended = find_session(target, portal); ended != nullptr && !has_handle(*ended)) delete_node(*ended);
        if (wants_boot(call) || find_session(target, portal) != nullptr) {
            bool logged_in = false;
            const Status through_firmware = log_in_through_firmware(call, group, logged_in);
            if (through_firmware != kSuccess && !logged_in) {
                const KeptStatus refusal;
                VOKA_op_take_back_login(target, portal, modes);
                refusal.put_back();
            }
            return through_firmware;
        }
        const Call origin = replay_of(call, portal, call["SessionInitiatorName"]);
        Node* session = VOKA_op_setup_session(target, &origin);
        return session != nullptr ? show_software_session(*session, portal) : kFailed;
    }
    // iscsiadm says why only when the target refused the credentials.
    return last_status_code() == kSuccess ? fail(VOKA_STATUS_LOGIN_FAILED) : kFailed;
}

}  // namespace

Status do_Login(Call& call) {
    if (call.context.run_of("Session").size() == kMaxSessions) return fail(VOKA_STATUS_SESSION_COUNT_EXCEEDED);
    Node* portal = first_portal(call);
    if (portal == nullptr) return kFailed;
    if (OPEN_ISCSI_DRIVER_LOADED) return log_in_through_open_iscsi(call, *portal);
    bool logged_in = false;
    return log_in_through_firmware(call, *portal, logged_in);
}

}  // namespace voka
