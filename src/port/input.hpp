// Clients' texts on their way into a port's settings. Each refusal records the last status 6 or 7.
#pragma once

#include <optional>
#include <string_view>

#include "base/bytes.hpp"
#include "tree/node.hpp"

namespace voka {

/// A number from 0 to `greatest`, in decimal, hexadecimal or octal; an empty text is 0. A refusal names `parameter`.
std::optional<u32> unsigned_of(std::string_view text, int greatest, std::string_view parameter = "");

/// A number whose bit p stands for priority p.
std::optional<u8> priority_bitmap_of(std::string_view text, std::string_view parameter = "");

}  // namespace voka
