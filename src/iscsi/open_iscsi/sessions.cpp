// Keeping the Session groups in line with the sessions that open-iscsi runs.
#include "iscsi/session/sessions.hpp"

#include "frame/handler.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/open_iscsi/mirror.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"

namespace voka {
namespace {

/// A boot session is the firmware's, and stays when open-iscsi does not run it. One whose mark cannot be read goes.
bool has_ended(Node& session, const SessionSnapshot& snapshot) {
    if (snapshot.find(session) != nullptr) return false;
    return !iequals(read_property(session, "iSCSIBoot").value_or(""), "True");
}

Status show_luns_of(Node& session, const SessionSnapshot& snapshot) {
    purge_nodes_within(session.parent(), "LUN");
    return VOKA_op_initialize_luns(session, snapshot);
}

/// The result of the target's last portal, which is `without_session` when it has none running. A target without
/// portals ends a walk over the targets: nothing. The target is left with the LUNs of the session on its last portal.
std::optional<Status> update_target(Node& target, const SessionSnapshot& snapshot, Status without_session) {
    for (Node& session : instances(target, "Session")) {
        if (!has_ended(session, snapshot)) continue;
        purge_nodes_within(target, "LUN");
        delete_node(session);
    }
    if (snapshot.lists_none()) return kSuccess;

    const Instances portals = instances(target, "TargetPortal");
    if (portals.empty()) return std::nullopt;
    Status status = kSuccess;
    for (Node& group : portals) {
        const Portal portal = Portal::of(group);
        Node* session = find_session(target, portal);
        const SessionOrigin origin = session != nullptr ? origin_of(*session) : SessionOrigin::library;
        if (snapshot.find(target, portal, origin) == nullptr) {
            status = without_session;
            continue;
        }

        if (session == nullptr) session = VOKA_op_setup_session(target);
        const bool shown = session != nullptr &&
                           VOKA_op_update_session_details(*session, portal, snapshot) == kSuccess &&
                           show_luns_of(*session, snapshot) == kSuccess;
        status = shown ? kSuccess : kFailed;
    }
    return status;
}

}  // namespace

Node* VOKA_op_setup_session(Node& target, const Call* origin) {
    const auto options = read_login_options(subgroup(target, "TargetLoginOptions"));
    Node* session = options ? initialize_Session(target, origin) : nullptr;
    if (session == nullptr) return nullptr;
    cache_login_options(subgroup(*session, "SessionLoginOptions"), *options);
    // The login makes both, and must be repeated only once from a saved configuration.
    initialize_Connection(*session);
    return session;
}

Status VOKA_list_op_sessions_luns(Node& lhba) {
    const Instances targets = instances(lhba, "Target");
    if (targets.empty()) return kFailed;

    const SessionSnapshot snapshot(__func__);
    Status status = kSuccess;
    for (Node& target : targets) {
        const auto updated = update_target(target, snapshot, kSuccess);
        if (!updated) return kFailed;
        status = *updated;
    }
    return status;
}

Status VOKA_per_target_session_update(Node& target) {
    // One target's walk tells whether its last portal has a session.
    return update_target(target, SessionSnapshot(__func__), kFailed).value_or(kFailed);
}

Status VOKA_op_refresh_session_attribs(Node& session) {
    // Without its connection a session cannot be told from the others: nothing is asked.
    const auto portal = destination_of(session);
    if (!portal) return kFailed;
    const SessionSnapshot snapshot(__func__);
    if (!snapshot.is_complete()) return kFailed;

    if (has_ended(session, snapshot)) {
        Node& target = session.parent();
        delete_node(session);
        VOKA_op_get_all_luns(target);
        return kFailed;
    }
    if (snapshot.find(session) == nullptr) return kFailed;
    VOKA_op_update_session_details(session, *portal, snapshot);
    return show_luns_of(session, snapshot);
}

}  // namespace voka
