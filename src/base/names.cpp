#include "base/names.hpp"

namespace voka {

const char* name_of(std::span<const Named> table, std::uint32_t code, const char* otherwise) {
    for (const Named& row : table) {
        if (row.code == code) return row.name;
    }
    return otherwise;
}

std::optional<std::uint32_t> code_of(std::span<const Named> table, std::string_view name) {
    for (const Named& row : table) {
        if (iequals(row.name, name)) return row.code;
    }
    return std::nullopt;
}

std::string names_of_bits(std::span<const Named> table, std::uint32_t mask, std::string_view separator) {
    std::vector<std::string> names;
    for (const Named& row : table) {
        if ((row.code & mask) != 0) names.emplace_back(row.name);
    }
    return join(names, separator);
}

}  // namespace voka
