// The initiator's operations for the hosting process.
#include <cstring>

#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "base/text.hpp"
#include "iscsi/session/fallback_login.hpp"
#include "iscsi/session/logout.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"
#include "tree/lookup.hpp"
#include "voka/backend_api.h"

using namespace voka;

namespace {

static_assert(sizeof(LOGIN_TARGET_PARAMS_IN) == VOKA_LOGIN_REQUEST_SIZE);

/// The group of this type that `handle` is, or stands below; or null.
Node* group_at(node* handle, std::string_view type) {
    return handle != nullptr ? enclosing(*node_of(handle), type) : nullptr;
}

}  // namespace

VOKA_status_t VOKA_esx_login(node* action, node* login_parameters, void* request,
                             char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE], const char* initiator_name,
                             int session_found, int target_kind) {
    return guarded([&] {
        if (action == nullptr || request == nullptr || params == nullptr || initiator_name == nullptr) return kFailed;
        if (login_parameters == nullptr || node_of(login_parameters)->parent().name() != "Target") return kFailed;
        const auto address = text_in(params[0]);
        const auto port = text_in(params[1]);
        const auto boot = text_in(params[4]);
        const auto initiator = text_in(initiator_name);
        if (!address || !port || !boot || !initiator) return kFailed;

        const FallbackLogin login{.settings = *node_of(login_parameters),
                                  .kind = static_cast<TargetKind>(target_kind),
                                  .portal = Portal(*address, *port),
                                  .initiator_name = *initiator,
                                  .boot = iequals(*boot, "True"),
                                  .session_found = session_found != 0};
        LOGIN_TARGET_PARAMS_IN exchange;
        std::memcpy(&exchange, request, sizeof exchange);
        const Status status = voka::VOKA_esx_login(login, exchange);
        std::memcpy(request, &exchange, sizeof exchange);
        return status;
    });
}

VOKA_status_t VOKA_cleanup_sessions(node* target, node* session, unsigned int /*domainid*/,
                                    unsigned int /*phba_port*/) {
    return guarded([&] {
        Node* group = group_at(session, "Session");
        if (group == nullptr || &group->parent() != node_of(target)) return kFailed;
        return voka::VOKA_cleanup_sessions(*group);
    });
}

VOKA_status_t VOKA_get_tgt_persistent_val(node* parent, const char* target_name, char* tgt_persistent) {
    return guarded([&] {
        if (group_at(parent, "iSCSIPhysicalHBA") == nullptr) return kFailed;
        if (target_name == nullptr || tgt_persistent == nullptr) return kFailed;
        // Read no further than a value reaches: a longer name matches no session's.
        const std::string_view name(target_name, strnlen(target_name, VOKA_VALUE_SIZE));
        std::optional<bool> persistent;
        const Status status = voka::VOKA_get_tgt_persistent_val(*node_of(parent), name, persistent);
        if (persistent.has_value()) copy_out(true_false(*persistent), tgt_persistent);
        return status;
    });
}

VOKA_status_t add_target_from_file(node* logical_hba) {
    return guarded([&] {
        Node* lhba = group_at(logical_hba, "LogicalHBA");
        return lhba != nullptr ? voka::add_target_from_file(*lhba) : kFailed;
    });
}
