#include "frame/health.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "host/tool.hpp"
#include "tree/values.hpp"

namespace voka {
namespace {

/// What the link test gives when the driver cannot reach the firmware. Each is looked for in a run of its own.
constexpr std::string_view kFatalResults[] = {"-1", "-5", "-16"};

bool link_test_gives(const std::string& interface, std::string_view result) {
    // ethtool also fails for a link that is merely down, so only its report counts.
    const ToolResult report = run_tool({"ethtool", "-t", interface, "online"});
    return std::ranges::any_of(lines(report.output), [&](std::string_view line) {
        return contains(line, "Link test") && contains(line, result);
    });
}

}  // namespace

Status VOKA_check_adapter_health(const Function& nic) {
    const auto interface = read_property(*nic.group, "IfName");
    if (!interface) return kFailed;
    const auto found = [&](std::string_view result) { return link_test_gives(*interface, result); };
    return std::ranges::any_of(kFatalResults, found) ? kFailed : kSuccess;
}

}  // namespace voka
