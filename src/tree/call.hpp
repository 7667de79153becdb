// One run of an action, and the integers and switches that clients give as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/names.hpp"
#include "base/number.hpp"
#include "tree/node.hpp"

namespace voka {

/// A saved configuration is replayed without validation, so a handler must expect any text of up to 255 characters.
struct Call {
    Node& context;
    Node& action;
    Params params = {};
    /// The client's own parameter buffers, which some actions write into; null when no client gave them.
    char (*client)[VOKA_VALUE_SIZE] = nullptr;

    // A name that the action's descriptor lacks is a mistake of the program, and throws std::logic_error.

    /// The text of a parameter; empty when it was not given.
    const std::string& operator[](std::string_view name) const;
    bool given(std::string_view name) const { return !(*this)[name].empty(); }

    /// A parameter as integer_of() reads it.
    std::optional<int> integer(std::string_view name, Base base = Base::decimal) const;
    /// The same, with `otherwise` for a parameter that was not given.
    std::optional<int> integer_or(std::string_view name, int otherwise, Base base = Base::decimal) const;

    /// A parameter as switch_of() reads it. An optional one that was not given is off.
    std::optional<bool> switch_of(std::string_view name, std::string_view on = "Enabled") const;

    /// Puts `text` into a parameter, and into the client's buffer of it.
    void put(std::string_view name, std::string_view text);
    /// Empties all the parameters, and the client's buffers.
    void clear();

    /// The code of the word that a parameter holds. Nothing, with the last status 6, for a word that `words` lacks.
    std::optional<std::uint32_t> code(std::string_view name, std::span<const Named> words) const;
};

/// The integer that a client sets a property to: hexadecimal after "0x", else in `base`. Nothing, with the last
/// status 6 or 7 recorded, when the text is no number or the number is outside the bounds of an integer property.
std::optional<int> integer_of(const Node& property, std::string_view text, Base base = Base::decimal);

/// Returns 1, with the last status 6 recorded, unless `value` is one of the words that the property takes. A replayed
/// configuration holds "N/A" for whatever could not be read.
Status require_word(const Node& property, std::string_view value);

/// Whether `value` is the word `on`, for a property that takes one of two words. A third must not pass for "off": it
/// yields nothing, and is refused as by require_word().
std::optional<bool> switch_of(const Node& property, std::string_view value, std::string_view on = "Enabled");

/// Runs the action's handler. Returns 1 when the context is not a group that offers this action.
Status run_action(Call& call);

/// Runs the action that `group` offers under this name, without validation or lock. Returns 1 when there is none.
Status run_action(Node& group, std::string_view name, Params params = {});

/// Runs a group's refresh handler, if it has one.
Status refresh_group(Node& group);

}  // namespace voka
