// Numbers in text. A client's integers are read through Call::integer() and integer_of() of tree/call.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace voka {

enum class Base {
    detect = 0,  ///< "0x" is hexadecimal, "0" octal
    decimal = 10,
    hex = 16,  ///< with or without "0x"
};

/// The number that the whole text is, after any blanks and a sign. One too large saturates.
std::optional<std::int64_t> parse_number(std::string_view text, Base base = Base::decimal);

/// The number that the text begins with, and 0 without one. One too large saturates.
std::int64_t leading_number(std::string_view text, Base base = Base::decimal);

/// leading_number() within the range of an int.
int leading_int(std::string_view text, Base base = Base::decimal);

}  // namespace voka
