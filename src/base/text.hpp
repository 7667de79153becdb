// Text. "Any case" and "blank" mean ASCII, whatever the locale of the hosting process.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace voka {

/// What a property shows for a fact that does not apply or cannot be known.
inline constexpr char kNotAvailable[] = "N/A";

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

/// Equal in any case.
bool iequals(std::string_view a, std::string_view b);
/// Equal to one of `choices`, in any case.
bool is_one_of(std::string_view text, std::initializer_list<std::string_view> choices);
/// Equal to one item of a comma-separated list, in any case.
bool is_item_of(std::string_view text, std::string_view list);
bool contains(std::string_view text, std::string_view part);
bool has_control_character(std::string_view text);

std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
std::string replace_all(std::string_view text, char from, char to);
/// `text` with a point for each control character: safe to log.
std::string printable(std::string_view text);
/// The same, but a tab stays a tab: a line of a listing or a file, logged as it was read.
std::string printable_line(std::string_view text);

// These return views of `text`, which must outlive them.
std::string_view trim(std::string_view text);
/// Every field, empty ones too; an empty text is one empty field.
std::vector<std::string_view> split(std::string_view text, char separator);
/// The runs of characters between blanks.
std::vector<std::string_view> words(std::string_view text);
/// The lines without their line feeds; the last need not have one.
std::vector<std::string_view> lines(std::string_view text);

std::string join(std::span<const std::string> items, std::string_view separator);

constexpr const char* true_false(bool state) {
    return state ? "True" : "False";
}
constexpr const char* enabled_disabled(bool state) {
    return state ? "Enabled" : "Disabled";
}
constexpr const char* yes_no(bool state) {
    return state ? "Yes" : "No";
}

}  // namespace voka
