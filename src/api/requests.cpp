// The public calls that run a handler: get, set, action and refresh. Each holds its adapter's semaphore throughout.
#include "api/adapter_lock.hpp"
#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "api/secrets.hpp"
#include "tree/call.hpp"
#include "tree/tree.hpp"
#include "tree/validate.hpp"
#include "tree/values.hpp"

using namespace voka;

namespace {

/// Runs `body` under the semaphore of the adapter that `node` lies in.
template <class Body>
Status locked(Node* node, const char* call, const Body& body) {
    return guarded([&] {
        const AdapterLock lock(node, call);
        if (!lock) return refuse_busy(call);
        reset_last_status();
        return body();
    });
}

/// The node of this kind that a tag finally stands for, or null.
Node* resolve(node_tag_t tag, Kind kind) {
    Node* node = tree().find(tag);
    return node != nullptr && node->resolved().kind() == kind ? &node->resolved() : nullptr;
}

/// The property that `tag` stands for; null unless it, and every link on the way to it, is a child of `parent`.
Node* property_in(node_tag_t parent, node_tag_t tag) {
    Node* group = tree().find(parent);
    if (group == nullptr) return nullptr;
    for (Node* node = tree().find(tag); node != nullptr && &node->parent() == &group->followed();) {
        if (node->kind() != Kind::link) return node->kind() == Kind::property ? node : nullptr;
        node = &node->followed();
    }
    return nullptr;
}

/// Validates the text in a client's buffer, where an IPv6 address takes its full form. A refusal is recorded.
std::optional<std::string> accept_text(char* buffer, const Rule& rule, std::string_view parameter = "") {
    auto text = text_in(buffer);
    const Status verdict = text ? voka_validate(*text, rule) : VOKA_STATUS_INVALID_LENGTH;
    if (verdict != kSuccess) {
        refuse_text(verdict, rule, parameter);
        return std::nullopt;
    }
    if (*text != buffer) copy_out(*text, buffer);
    return text;
}

std::optional<std::string> accept_parameter(char* buffer, const Parameter& parameter) {
    if (buffer[0] != VOKA_PARAM_ABSENT) return accept_text(buffer, parameter.rule, parameter.name);
    if (parameter.presence == Presence::mandatory) {
        fail(VOKA_STATUS_PARAMETER_MISSING, std::string(parameter.name) + ": Parameter missing.");
        return std::nullopt;
    }
    std::memset(buffer, 0, VOKA_VALUE_SIZE);
    return "";
}

/// Reports the tags of new groups into a client's array for as long as it lives.
class NewTagReport {
public:
    explicit NewTagReport(node_tag_t* tags) {
        if (tags == nullptr) return;
        tags[0] = 0;
        tree().report_new_tags({tags, VOKA_MAX_NEW_TAGS});
    }
    NewTagReport(const NewTagReport&) = delete;
    NewTagReport& operator=(const NewTagReport&) = delete;
    ~NewTagReport() { tree().report_new_tags({}); }
};

}  // namespace

VOKA_status_t VOKA_get_property_val(node_tag_t parent, node_tag_t tag, char* val, int len) {
    trace_entering(__func__);
    return locked(tree().find(tag), __func__, [&] {
        Node* property = property_in(parent, tag);
        if (property == nullptr || val == nullptr || len > VOKA_VALUE_SIZE) return kFailed;

        Value value;
        const Status status = run_handler(*property, value, Operation::get);
        if (is_secret(*property)) value = kSecretMask;
        // A handler that fails may still leave a text, such as "N/A".
        if (status == kSuccess || !value.empty()) copy_out(value, val);
        return status;
    });
}

VOKA_status_t VOKA_set_property_val(node_tag_t parent, node_tag_t tag, char* val, int len) {
    const char* const name = __func__;
    trace_entering(name);
    return locked(tree().find(tag), name, [&] {
        Node* property = property_in(parent, tag);
        if (property == nullptr || val == nullptr) return kFailed;
        if (property->descriptor().access == Access::read_only) return fail(VOKA_STATUS_READ_ONLY_PROPERTY);
        if (len > VOKA_VALUE_SIZE) return kFailed;

        auto value = accept_text(val, property->descriptor().rule);
        if (!value) return kFailed;
        if (property->descriptor().handler == nullptr) trace_leaving(name);
        return run_handler(*property, *value, Operation::set);
    });
}

VOKA_status_t VOKA_do_action(node_tag_t context_group_tag, node_tag_t action,
                             char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE], node_tag_t* voka_new_tags) {
    const char* const name = __func__;
    trace_entering(name);
    // The handler works on the context, which may lie in another adapter than the action node.
    Node* context = resolve(context_group_tag, Kind::group);
    return locked(context, name, [&] {
        Node* action_node = resolve(action, Kind::action);
        if (context == nullptr || action_node == nullptr || params == nullptr) return kFailed;

        const NewTagReport report(voka_new_tags);
        Call call{*context, *action_node, {}, params};
        const auto parameters = action_node->descriptor().parameters;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const auto text = accept_parameter(params[i], parameters[i]);
            if (!text) return kFailed;
            call.params[i] = *text;
        }
        // The texts past the action's own parameters are kept as given, so that the creation record holds all six.
        for (std::size_t i = parameters.size(); i < call.params.size(); ++i) {
            if (params[i][0] != VOKA_PARAM_ABSENT)
                call.params[i].assign(params[i], strnlen(params[i], VOKA_VALUE_SIZE - 1));
        }
        const Status status = run_action(call);
        trace_leaving(name);
        return status;
    });
}

VOKA_status_t VOKA_refresh_group(node_tag_t group_tag) {
    return locked(tree().find(group_tag), __func__, [&] {
        if (Node* group = tree().find(group_tag)) refresh_group(*group);
        return kSuccess;
    });
}
