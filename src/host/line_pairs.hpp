// Which lines of one version of a file stand again in another.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace voka {

/// For each line of `from`, the line of `to` that it pairs with when as many lines as can be pair up in order; none
/// for a line that `to` does not keep. The time grows with the lengths times the number of lines that differ, and the
/// memory with the lengths alone: a put-back on a file of thousands of lines, of which a few changed, stays quick.
std::vector<std::optional<std::size_t>> pairs_of(const std::vector<std::string>& from,
                                                 const std::vector<std::string>& to);

}  // namespace voka
