#include "tree/values.hpp"

#include "base/log.hpp"
#include "base/status.hpp"
#include "base/text.hpp"
#include "tree/lookup.hpp"

namespace voka {
namespace {

/// Says nothing when there is none: whether a group has a property is for the caller to judge.
Node* find_property(Node& group, std::string_view name) {
    return find_node(group, name, Kind::property);
}

}  // namespace

Status handle_internal_property(Node& property, Value& value, Operation operation) {
    if (operation == Operation::get) return answer_cached(property, value);
    property.set_value(value);
    return kSuccess;
}

const std::string& cached(Node& group, std::string_view name) {
    static const std::string nothing;
    const Node* property = find_property(group, name);
    return property != nullptr ? property->value() : nothing;
}

Status set_prop_val(Node& group, std::string_view name, std::string_view text) {
    Node* property = find_property(group, name);
    if (property == nullptr) return kFailed;
    property->set_value(text);
    return kSuccess;
}

Status answer(Node& property, Value& value, std::string_view text) {
    property.set_value(text);
    return answer_cached(property, value);
}

Status answer_cached(const Node& property, Value& value) {
    value = property.value();
    return kSuccess;
}

Status internal_get_property(Node& group, std::string_view name, Value& value) {
    Node* property = find_property(group, name);
    if (property == nullptr) return kFailed;
    value.clear();
    return run_handler(*property, value, Operation::get);
}

Status internal_set_property(Node& group, std::string_view name, std::string_view text) {
    Node* property = find_property(group, name);
    if (property == nullptr) return kFailed;
    Value value(text);
    return run_handler(*property, value, Operation::set);
}

std::optional<Value> read_property(Node& group, std::string_view name) {
    Value value;
    if (internal_get_property(group, name, value) != kSuccess) return std::nullopt;
    return value;
}

std::optional<Value> read_passing_over(Node& group, std::string_view name) {
    const KeptStatus before;
    auto value = read_property(group, name);
    if (!value) before.put_back();
    return value;
}

Node* get_matchnode_by_propvalue(Node& parent, std::string_view type, std::string_view name, std::string_view text) {
    for (Node& instance : instances(parent, type)) {
        const auto value = read_property(instance, name);
        if (!value) return nullptr;
        if (iequals(*value, text)) return &instance;
    }
    return nullptr;
}

Status run_handler(Node& property, Value& value, Operation operation) {
    if (PropertyHandler* handler = property.descriptor().handler) return handler(property, value, operation);
    return operation == Operation::get ? answer_cached(property, value) : VOKA_STATUS_NOT_IMPLEMENTED;
}

}  // namespace voka
