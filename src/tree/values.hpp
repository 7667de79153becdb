// The values of properties, as handlers read and write them. `name` may be a path below `group`.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "tree/node.hpp"

namespace voka {

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

/// A whole number in decimal: a plain one, or a field of a payload.
template <Integer T>
std::string decimal(T number) {
    return std::to_string(+number);
}
template <class Field>
    requires requires(const Field& field) { decimal(field.value()); } && (!requires(const Field& field) { *field; })
std::string decimal(const Field& field) {
    return decimal(field.value());
}

template <class T>
concept Number = requires(const T& number) { decimal(number); };

// ---- The cache: no handler runs ----

/// The cached value of a property; empty when there is no such property.
const std::string& cached(Node& group, std::string_view name);

/// Writes the cached value of a property. Returns 1 when there is no such property.
Status set_prop_val(Node& group, std::string_view name, std::string_view text);
Status set_prop_val(Node& group, std::string_view name, const Number auto& number) {
    return set_prop_val(group, name, decimal(number));
}

// ---- Ending a get ----

/// Caches `text` in the property and hands it to the caller. Returns 0.
Status answer(Node& property, Value& value, std::string_view text);
Status answer(Node& property, Value& value, const Number auto& number) {
    return answer(property, value, decimal(number));
}

/// Hands the property's cached value to the caller. Returns 0.
Status answer_cached(const Node& property, Value& value);

// ---- Through a property's handler: no validation, no lock, and secrets in clear ----

/// The handler's status; 1, with `value` untouched, when there is no such property.
Status internal_get_property(Node& group, std::string_view name, Value& value);
Status internal_set_property(Node& group, std::string_view name, std::string_view text);

/// internal_get_property() for callers that need only know whether it worked.
std::optional<Value> read_property(Node& group, std::string_view name);
/// read_property() for a step that passes over a property that cannot be read: that failure is no failure of the
/// caller's, and leaves the last status as it was.
std::optional<Value> read_passing_over(Node& group, std::string_view name);

/// The first instance of `type` whose property reads as `text`, in any case. Null as soon as a read fails.
Node* get_matchnode_by_propvalue(Node& parent, std::string_view type, std::string_view name, std::string_view text);

/// Runs the handler of `property`. Without one, a get answers from the cache and a set returns 3.
Status run_handler(Node& property, Value& value, Operation operation);

}  // namespace voka
