// Checking a client's text against the rule of its property or parameter.
#pragma once

#include <string>
#include <string_view>

#include "tree/descriptor.hpp"

namespace voka {

/// 0, or 6 (invalid), 7 (out of range) or 8 (length). An accepted IPv6 address is rewritten in its full form.
Status voka_validate(std::string& text, const Rule& rule);

/// Records why a text was refused with `verdict`, naming the parameter if it was one, and returns 1.
Status refuse_text(Status verdict, const Rule& rule, std::string_view parameter = "");

}  // namespace voka
