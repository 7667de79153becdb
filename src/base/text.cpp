/*
 * Builds, compares, cleans and cuts up text for the rest of the library, and keeps no state
 * between calls. The functions that change characters share one helper that copies the input, so
 * their results always have its length. The cutting functions copy no characters. words leans on
 * trim, and lines and is_item_of on split, so a change to either shows in those too.
 */
#include "base/text.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace voka {
namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";

constexpr char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Where char is signed, bytes from 0x80 up are negative and would count as control characters
// without the cast. With it, UTF-8 text passes unchanged.
constexpr bool is_control(char c) {
    return static_cast<unsigned char>(c) < ' ' || c == '\x7F';
}

template <class Map>
std::string mapped(std::string_view text, Map map) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), map);
    return result;
}

}  // namespace

std::string format(const char* pattern, ...) {
    va_list arguments;
    va_start(arguments, pattern);
    // The first pass only measures: "0x%04x" with 0x1f gives 6. It uses up the argument list,
    // which must be started again for the second.
    const int length = std::vsnprintf(nullptr, 0, pattern, arguments);
    va_end(arguments);

    // A negative length reports a failed conversion and gives an empty text.
    std::string text(std::max(length, 0), '\0');
    va_start(arguments, pattern);
    // The extra byte lets the terminator land on the string's own.
    std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
    va_end(arguments);
    return text;
}

bool iequals(std::string_view a, std::string_view b) {
    // Equal sizes also keep the backward comparison within `b`, whose end it is not given.
    if (a.size() != b.size()) return false;
    // Every lookup comes here. Names that match are mostly spelt alike, and those of siblings differ at their ends.
    return a == b || std::equal(a.rbegin(), a.rend(), b.rbegin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> choices) {
    return std::ranges::any_of(choices, [&](std::string_view choice) { return iequals(text, choice); });
}

bool is_item_of(std::string_view text, std::string_view list) {
    // Items are compared untrimmed: "b" is not found in "a, b". An empty text matches an empty
    // list, which splits into one empty item.
    return std::ranges::any_of(split(list, ','), [&](std::string_view item) { return iequals(text, item); });
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool has_control_character(std::string_view text) {
    return std::ranges::any_of(text, is_control);
}

std::string to_lower(std::string_view text) {
    return mapped(text, lower);
}

std::string to_upper(std::string_view text) {
    return mapped(text, upper);
}

std::string replace_all(std::string_view text, char from, char to) {
    return mapped(text, [=](char c) { return c == from ? to : c; });
}

std::string printable(std::string_view text) {
    return mapped(text, [](char c) { return is_control(c) ? '.' : c; });
}

std::string printable_line(std::string_view text) {
    return mapped(text, [](char c) { return is_control(c) && c != '\t' ? '.' : c; });
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return "";
    // For "  ab " the first is 2 and the last 3, so two characters remain. A last one exists,
    // since a first was found.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t end = text.find(separator);
        // Without a further separator this takes all that is left, so "a," gives "a" and an empty
        // field.
        fields.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return fields;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    // `text` still begins with the word just found, so its size is what to cut: "ab  c" leaves "
    // c", trimmed to "c".
    for (text = trim(text); !text.empty(); text = trim(text.substr(found.back().size()))) {
        found.push_back(text.substr(0, text.find_first_of(kBlanks)));
    }
    return found;
}

std::vector<std::string_view> lines(std::string_view text) {
    auto found = split(text, '\n');
    // split returns at least one field, so back() is valid. "a\n\n" gives "a" and an empty line;
    // an empty text gives no lines.
    if (found.back().empty()) found.pop_back();
    return found;
}

std::string join(std::span<const std::string> items, std::string_view separator) {
    std::string text;
    for (const std::string& item : items) {
        // The first item is told by its address, not its value, so a repeated or empty item still
        // gets its separator.
        if (&item != items.data()) text += separator;
        text += item;
    }
    return text;
}

}  // namespace voka
