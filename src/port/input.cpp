/*
 * Turns clients' texts into numbers for a port's settings. The limited number and the priority
 * bitmap both go through natural_of, which treats an empty text as 0 and records the refusal of a
 * malformed or negative one. Its callers pass an empty result on without recording a second
 * refusal.
 */
#include "port/input.hpp"

#include <climits>
#include <cstdint>

#include "base/number.hpp"
#include "base/text.hpp"
#include "tree/validate.hpp"

namespace voka {

std::optional<std::int64_t> natural_of(std::string_view text, std::string_view parameter) {
    if (text.empty()) return 0;
    const auto number = parse_number(text, Base::detect);
    if (!number || *number < 0) {
        fail(VOKA_STATUS_INVALID_VALUE, std::string(parameter) + (parameter.empty() ? "" : ": ") + "Invalid Value.");
        return std::nullopt;
    }
    return number;
}

std::optional<u32> unsigned_of(std::string_view text, int greatest, std::string_view parameter) {
    const auto number = natural_of(text, parameter);
    if (!number) return std::nullopt;
    // Compared at 64 bits, before the narrowing cast, so 4294967296 is refused and cannot wrap to
    // 0.
    if (*number > greatest) {
        refuse_text(VOKA_STATUS_VALUE_OUT_OF_RANGE, integer(0, greatest), parameter);
        return std::nullopt;
    }
    return static_cast<u32>(*number);
}

std::optional<u8> priority_bitmap_of(std::string_view text, std::string_view parameter) {
    const auto number = natural_of(text, parameter);
    if (!number) return std::nullopt;
    // A number too large is cut, not refused: 0x1ff becomes 0xff.
    return priorities_in(*number);
}

u8 priorities_in(std::int64_t bitmap) {
    // Bits above the eighth name no priority, and the firmware keeps none of them.
    return static_cast<u8>(bitmap & UCHAR_MAX);
}

}  // namespace voka
