// What never changes about a node, and the builders with which the schema writes one row for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/status.hpp"

namespace voka {

class Node;
struct Call;

/// A property's text on its way to or from the client.
using Value = std::string;

enum class Operation { get, set };

/// On a get, `value` starts empty and receives the answer; on a set, it is the new text.
using PropertyHandler = Status(Node& property, Value& value, Operation operation);
/// `call.context` is a group that offers the action.
using ActionHandler = Status(Call& call);
using GroupHandler = Status(Node& group);

/// The handler of a property whose value lives in the tree alone.
PropertyHandler handle_internal_property;

// The values are those of the public NODE_TYPE_, PROPERTY_FLAG_ and DATATYPE_ constants.
enum class Kind : std::uint8_t { any, group, property, action, link };
enum class Access : std::uint8_t { read_only = 1, settable = 2 };
enum class Datatype : std::uint8_t { string, integer, ip_address, subnet_mask, list };

/// The texts that a client may give. Bounds are published for every datatype, and applied to strings and integers.
struct Rule {
    Datatype datatype = Datatype::string;
    int minval = 0;
    int maxval = 0;
    std::string_view list = "";
};

constexpr Rule text(int shortest, int longest) {
    return {Datatype::string, shortest, longest};
}
constexpr Rule integer(int least, int greatest) {
    return {Datatype::integer, least, greatest};
}
constexpr Rule ip_address(int minval, int maxval) {
    return {Datatype::ip_address, minval, maxval};
}
constexpr Rule subnet_mask(int minval, int maxval) {
    return {Datatype::subnet_mask, minval, maxval};
}
constexpr Rule one_of(std::string_view list, int minval, int maxval) {
    return {Datatype::list, minval, maxval, list};
}

enum class Presence : std::uint8_t { optional, mandatory };

struct Parameter {
    std::string_view name;
    Presence presence;
    Rule rule;
    std::string_view description;
};

constexpr Parameter mandatory(std::string_view name, Rule rule, std::string_view description) {
    return {name, Presence::mandatory, rule, description};
}
constexpr Parameter optional(std::string_view name, Rule rule, std::string_view description) {
    return {name, Presence::optional, rule, description};
}

/// A global action that stands directly below ROOT is offered in every group.
enum class Scope : std::uint8_t { local, global };

struct Descriptor {
    Kind kind = Kind::any;
    std::string_view name = "";
    std::string_view description = "";

    // A property.
    Access access = Access::read_only;
    Rule rule = {};
    std::string_view initial = "";
    PropertyHandler* handler = nullptr;

    // An action.
    ActionHandler* run = nullptr;
    std::span<const Parameter> parameters = {};
    Scope scope = Scope::local;

    // A group.
    const Descriptor* first_row = nullptr;
    std::size_t row_count = 0;
    GroupHandler* refresh = nullptr;
    int max_instances = 0;  ///< above 0 for a type with numbered instances

    /// Set in a row that makes no node, but lets instances of this type stand below the group.
    const Descriptor* held_type = nullptr;

    constexpr std::span<const Descriptor> rows() const { return {first_row, row_count}; }
};

constexpr Descriptor read_only(std::string_view name, Rule rule, std::string_view initial, std::string_view description,
                               PropertyHandler* handler = handle_internal_property) {
    return {.kind = Kind::property,
            .name = name,
            .description = description,
            .rule = rule,
            .initial = initial,
            .handler = handler};
}

constexpr Descriptor settable(std::string_view name, Rule rule, std::string_view initial, std::string_view description,
                              PropertyHandler* handler = handle_internal_property) {
    Descriptor row = read_only(name, rule, initial, description, handler);
    row.access = Access::settable;
    return row;
}

constexpr Descriptor action(std::string_view name, std::string_view description, ActionHandler* run,
                            std::span<const Parameter> parameters = {}) {
    return {.kind = Kind::action, .name = name, .description = description, .run = run, .parameters = parameters};
}

/// A subgroup that is built with its parent.
constexpr Descriptor group(std::string_view name, std::string_view description, std::span<const Descriptor> rows,
                           GroupHandler* refresh = nullptr) {
    return {.kind = Kind::group,
            .name = name,
            .description = description,
            .first_row = rows.data(),
            .row_count = rows.size(),
            .refresh = refresh};
}

/// A type of group whose instances are numbered from 0 below each parent.
constexpr Descriptor group_type(std::string_view name, int max_instances, std::string_view description,
                                std::span<const Descriptor> rows, GroupHandler* refresh = nullptr) {
    Descriptor type = group(name, description, rows, refresh);
    type.max_instances = max_instances;
    return type;
}

/// The row that lets instances of a group_type() stand below a group.
constexpr Descriptor holds(const Descriptor& type) {
    return {.held_type = &type};
}

}  // namespace voka
