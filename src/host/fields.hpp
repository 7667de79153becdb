// Picking whole fields out of what a tool prints. The results are views of the text, which must outlive them.
#pragma once

#include <optional>
#include <string_view>

namespace voka {

/// The trimmed value of the first line that reads "label: value".
std::optional<std::string_view> labelled_value(std::string_view text, std::string_view label);

/// The first run of characters between blanks; empty when there is none.
std::string_view first_word(std::string_view text);

/// The word that follows the first word equal to `keyword`; empty when there is none. Commas count as blanks.
std::string_view word_after(std::string_view text, std::string_view keyword);

}  // namespace voka
