#include "service/diagnostics/traffic.hpp"

#include <algorithm>
#include <charconv>

#include "base/text.hpp"
#include "tree/values.hpp"

namespace voka {

std::optional<u64> pattern_of(std::string_view text) {
    constexpr int kHexadecimal = 16;
    if (iequals(text.substr(0, 2), "0x")) text.remove_prefix(2);

    u64 pattern = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, pattern, kHexadecimal);
    if (stop != end || error == std::errc::invalid_argument) {
        record(VOKA_STATUS_INVALID_PATTERN);
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        voka_set_last_status(VOKA_STATUS_VALUE_OUT_OF_RANGE, "Value out of range.");
        return std::nullopt;
    }
    return pattern;
}

void show_result(Node& diagnostics, const TrafficResult& result) {
    // What was never sent is not received either, so the errors may count a loop twice: the error time is then
    // longer than the test, and the loops completed are never fewer than none.
    const u32 errors = result.send_errors + result.receive_errors;
    const u32 complete = result.loop_count - std::min(errors, result.loop_count);
    const auto time_of = [&](u32 loops) { return loops == 0 ? 0 : result.time * loops / result.loop_count; };

    set_prop_val(diagnostics, "TotalTestCycles", result.time);
    set_prop_val(diagnostics, "TotalCompleteCycles", time_of(complete));
    set_prop_val(diagnostics, "TotalErrorCycles", time_of(errors));
    set_prop_val(diagnostics, "SendErrorCount", result.send_errors);
    set_prop_val(diagnostics, "ReceiveErrorCount", result.receive_errors);
    set_prop_val(diagnostics, "DataMiscompareCount", result.receive_errors);
    set_prop_val(diagnostics, "TotalCompleteCount", complete);
}

}  // namespace voka
