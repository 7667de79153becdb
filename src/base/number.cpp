#include "base/number.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace voka {

std::optional<std::int64_t> parse_number(std::string_view text, Base base) {
    const std::string terminated(text);
    char* end = nullptr;
    const std::int64_t number = std::strtoll(terminated.c_str(), &end, static_cast<int>(base));
    if (text.empty() || end != terminated.c_str() + terminated.size()) return std::nullopt;
    return number;
}

std::int64_t leading_number(std::string_view text, Base base) {
    return std::strtoll(std::string(text).c_str(), nullptr, static_cast<int>(base));
}

int leading_int(std::string_view text, Base base) {
    return static_cast<int>(std::clamp<std::int64_t>(leading_number(text, base), INT_MIN, INT_MAX));
}

}  // namespace voka
