// Running the host's tools: an argument vector, no shell, LC_ALL=C, and the output through pipes.
#pragma once

#include <string>
#include <vector>

namespace voka {

/// The tool's name, which is looked up in PATH and the system's directories, then its arguments.
using Arguments = std::vector<std::string>;

struct ToolResult {
    static constexpr int kNotRun = 127;

    int exit_status = kNotRun;  ///< 128 and the signal's number when it was killed
    std::string output;
    std::string errors;

    bool ok() const { return exit_status == 0; }
};

/// Runs a tool that changes something, or whose answer must be fresh. Earlier queries are forgotten.
/// The arguments are not logged: they may hold secrets.
ToolResult run_tool(const Arguments& arguments);

/// Runs a tool that only reports, unless the same query has been answered since the last change.
ToolResult query_tool(const Arguments& arguments);

/// What a query printed, or "" when the tool did not end well: one that failed or was killed may have stopped
/// anywhere, and a line cut short can read as another value.
std::string query_output(const Arguments& arguments);

/// Every exported call ends with this: nothing is remembered from one to the next.
void forget_queries() noexcept;

}  // namespace voka
