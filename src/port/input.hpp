// Clients' texts on their way into a port's settings. Each refusal records the last status 6 or 7.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/bytes.hpp"
#include "tree/node.hpp"

namespace voka {

/// A number that is not negative, in decimal, hexadecimal or octal; an empty text is 0. A refusal names `parameter`.
std::optional<std::int64_t> natural_of(std::string_view text, std::string_view parameter = "");

/// A number from 0 to `greatest`, in decimal, hexadecimal or octal; an empty text is 0. A refusal names `parameter`.
std::optional<u32> unsigned_of(std::string_view text, int greatest, std::string_view parameter = "");

/// A number whose bit p stands for priority p; of a larger number only the eight priorities' bits count.
std::optional<u8> priority_bitmap_of(std::string_view text, std::string_view parameter = "");
u8 priorities_in(std::int64_t bitmap);

}  // namespace voka
