// What the loopback test and the DMA test share: the pattern that they send, and the properties of their results.
#pragma once

#include <optional>
#include <string_view>

#include "base/bytes.hpp"
#include "tree/node.hpp"

namespace voka {

/// The hexadecimal number, with or without "0x". Nothing, with the last status 78 or 7, for any other text.
std::optional<u64> pattern_of(std::string_view text);

struct TrafficResult {
    u32 loop_count = 0;
    u32 send_errors = 0;     ///< at most `loop_count`
    u32 receive_errors = 0;  ///< likewise
    u64 time = 0;
};

/// Fills the result properties of a Diagnostics group; an empty result clears them.
void show_result(Node& diagnostics, const TrafficResult& result);

}  // namespace voka
