// One run of an action, and the integers and switches that clients give as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/number.hpp"
#include "tree/node.hpp"

namespace voka {

/// A saved configuration is replayed without validation, so a handler must expect any text of up to 255 characters.
struct Call {
    Node& context;
    Node& action;
    Params params = {};

    // A name that the action's descriptor lacks is a mistake of the program, and throws std::logic_error.

    /// The text of a parameter; empty when it was not given.
    const std::string& operator[](std::string_view name) const;
    bool given(std::string_view name) const { return !(*this)[name].empty(); }

    /// A parameter as integer_of() reads it.
    std::optional<int> integer(std::string_view name, Base base = Base::decimal) const;
    /// The same, with `otherwise` for a parameter that was not given.
    std::optional<int> integer_or(std::string_view name, int otherwise, Base base = Base::decimal) const;
};

/// The integer that a client sets a property to: hexadecimal after "0x", else in `base`. Nothing, with the last
/// status 6 or 7 recorded, when the text is no number or the number is outside the bounds of an integer property.
std::optional<int> integer_of(const Node& property, std::string_view text, Base base = Base::decimal);

/// Whether `value` is the word `on`, for a property that takes one of two words. Nothing for a third, such as the
/// "N/A" of a replayed configuration, which must not pass for "off".
std::optional<bool> switch_of(const Node& property, std::string_view value, std::string_view on = "Enabled");

/// Runs the action's handler. Returns 1 when the context is not a group that offers this action.
Status run_action(Call& call);

/// Runs the action that `group` offers under this name, without validation or lock. Returns 1 when there is none.
Status run_action(Node& group, std::string_view name, Params params = {});

/// Runs a group's refresh handler, if it has one.
Status refresh_group(Node& group);

}  // namespace voka
