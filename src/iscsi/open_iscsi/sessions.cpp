// Keeping the Session groups in line with the sessions that open-iscsi runs.
#include "iscsi/session/sessions.hpp"

#include "frame/handler.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/open_iscsi/mirror.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"

namespace voka {
namespace {

/// A boot session is the firmware's, and stays when open-iscsi does not run it.
bool has_ended(Node& session, const SessionSnapshot& snapshot) {
    if (snapshot.find(session) != nullptr) return false;
    return !iequals(read_property(session, "iSCSIBoot").value_or(cached(session, "iSCSIBoot")), "True");
}

Status show_luns_of(Node& session, const SessionSnapshot& snapshot) {
    purge_nodes_within(session.parent(), "LUN");
    return VOKA_op_initialize_luns(session, snapshot);
}

/// The target is left with the LUNs of the session on its last portal.
Status update_target(Node& target, const SessionSnapshot& snapshot) {
    for (Node& session : instances(target, "Session")) {
        if (!has_ended(session, snapshot)) continue;
        purge_nodes_within(target, "LUN");
        delete_node(session);
    }

    const Instances portals = instances(target, "TargetPortal");
    Node* last = nullptr;
    for (Node& group : portals) {
        const Portal portal = Portal::of(group);
        Node* session = find_session(target, portal);
        const SessionOrigin origin = session != nullptr ? origin_of(*session) : SessionOrigin::library;
        if (snapshot.find(target, portal, origin) == nullptr) continue;

        last = session != nullptr ? session : VOKA_op_setup_session(target);
        if (last == nullptr || VOKA_op_update_session_details(*last, portal, snapshot) != kSuccess) return kFailed;
    }
    if (last != nullptr) return show_luns_of(*last, snapshot);
    return portals.empty() ? kFailed : kSuccess;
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

    const SessionSnapshot snapshot;
    Status status = kSuccess;
    for (Node& target : targets) {
        if (update_target(target, snapshot) != kSuccess) status = kFailed;
    }
    return status;
}

Status VOKA_per_target_session_update(Node& target) {
    return update_target(target, SessionSnapshot());
}

Status VOKA_op_refresh_session_attribs(Node& session) {
    const SessionSnapshot snapshot;
    const auto portal = destination_of(session);
    if (!portal || !snapshot.is_complete()) return kFailed;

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
