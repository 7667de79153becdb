#include "host/fields.hpp"

#include "base/text.hpp"

namespace voka {

std::optional<std::string_view> labelled_value(std::string_view text, std::string_view label) {
    for (const std::string_view line : lines(text)) {
        const std::size_t colon = line.find(':');
        if (colon != line.npos && trim(line.substr(0, colon)) == label) return trim(line.substr(colon + 1));
    }
    return std::nullopt;
}

std::string_view first_word(std::string_view text) {
    const auto all = words(text);
    return all.empty() ? "" : all.front();
}

std::string_view word_after(std::string_view text, std::string_view keyword) {
    bool found = false;
    for (const std::string_view clause : split(text, ',')) {
        for (const std::string_view word : words(clause)) {
            if (found) return word;
            found = word == keyword;
        }
    }
    return "";
}

}  // namespace voka
