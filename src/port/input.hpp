// Clients' texts on their way into a port's settings. Each refusal records the last status 6 or 7.
#pragma once

#include <optional>
#include <string_view>

#include "base/bytes.hpp"
#include "tree/node.hpp"

namespace voka {

/// Whether `value` is the word `on`, for a property that takes one of two words. Nothing for a third, such as the
/// "N/A" of a replayed configuration, which must not pass for "off".
std::optional<bool> switch_of(const Node& property, std::string_view value, std::string_view on = "Enabled");

/// A number from 0 to `greatest`, in decimal, hexadecimal or octal; an empty text is 0. A refusal names `parameter`.
std::optional<u32> unsigned_of(std::string_view text, int greatest, std::string_view parameter = "");

/// A number whose bit p stands for priority p.
std::optional<u8> priority_bitmap_of(std::string_view text, std::string_view parameter = "");

}  // namespace voka
