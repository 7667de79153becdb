// Two-way tables between the firmware's codes or bits and the words that clients see.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/text.hpp"

namespace voka {

struct Named {
    std::uint32_t code;
    const char* name;
};

const char* name_of(std::span<const Named> table, std::uint32_t code, const char* otherwise = kNotAvailable);

/// The code of the first row with this name, in any case.
std::optional<std::uint32_t> code_of(std::span<const Named> table, std::string_view name);

/// The names of the rows whose code shares a bit with `mask`, in table order.
std::string names_of_bits(std::span<const Named> table, std::uint32_t mask, std::string_view separator = ",");

}  // namespace voka
