#include "tree/validate.hpp"

#include <bit>

#include "base/address.hpp"
#include "base/number.hpp"
#include "base/text.hpp"

namespace voka {
namespace {

constexpr Status verdict(bool valid) {
    return valid ? kSuccess : VOKA_STATUS_INVALID_VALUE;
}

Status voka_validate_val_string(std::string_view text, const Rule& rule) {
    const auto length = std::ssize(text);
    return length >= rule.minval && length <= rule.maxval ? kSuccess : VOKA_STATUS_INVALID_LENGTH;
}

Status voka_validate_val_integer(std::string_view text, const Rule& rule) {
    const auto number = parse_number(text, Base::detect);
    if (!number || has_control_character(text)) return VOKA_STATUS_INVALID_VALUE;
    return *number >= rule.minval && *number <= rule.maxval ? kSuccess : VOKA_STATUS_VALUE_OUT_OF_RANGE;
}

/// Four decimal numbers up to 255 with points between them, the first in the top byte.
std::optional<std::uint32_t> dotted_quad(std::string_view text) {
    constexpr std::size_t kLongest = 15;
    const auto fields = split(text, '.');
    if (text.size() > kLongest || fields.size() != 4 || has_control_character(text)) return std::nullopt;

    std::uint32_t quad = 0;
    for (const std::string_view field : fields) {
        const auto number = parse_number(field);
        if (!number || *number < 0 || *number > 0xFF) return std::nullopt;
        quad = quad << 8 | static_cast<std::uint32_t>(*number);
    }
    return quad;
}

Status voka_validate_ip(std::string& text) {
    if (contains(text, ":") && text.size() > 2) return validateIPv6Address(text);

    constexpr std::uint32_t kLoopback = 127;
    constexpr std::uint32_t kBroadcast = 255;
    const auto quad = dotted_quad(text);
    return verdict(quad && *quad != 0 && *quad >> 24 != kLoopback && *quad >> 24 != kBroadcast);
}

Status voka_validate_subnetmask(std::string_view text) {
    const auto mask = dotted_quad(text);
    return verdict(mask && *mask != 0 && std::countl_one(*mask) == std::popcount(*mask));
}

}  // namespace

Status voka_validate(std::string& text, const Rule& rule) {
    switch (rule.datatype) {
    case Datatype::string: return voka_validate_val_string(text, rule);
    case Datatype::integer: return voka_validate_val_integer(text, rule);
    case Datatype::ip_address: return voka_validate_ip(text);
    case Datatype::subnet_mask: return voka_validate_subnetmask(text);
    case Datatype::list: return verdict(is_item_of(text, rule.list));
    }
    return kSuccess;
}

Status refuse_text(Status verdict, const Rule& rule, std::string_view parameter) {
    std::string message = parameter.empty() ? "" : std::string(parameter) + ": ";
    if (verdict == VOKA_STATUS_INVALID_LENGTH) {
        message += format("Number of characters should be from %d to %d.", rule.minval, rule.maxval);
    } else if (verdict == VOKA_STATUS_VALUE_OUT_OF_RANGE) {
        message += format("Value out of range. Valid range is from %d to %d.", rule.minval, rule.maxval);
    } else {
        message += "Invalid value.";
    }
    return fail(verdict, message);
}

}  // namespace voka
