#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/model/host.hpp"
#include "sim/model/image.hpp"
#include "sim/model/registry.hpp"

/// All that a file of sim/tools/ needs.
namespace voka::sim {

/// One run of a host tool.
struct ToolRun {
    /// Whether the words fit a pattern such as "ip link set * vf ...", in which "*" is any one word
    /// and "..." is whatever remains.
    bool matches(std::string_view pattern) const;
    /// The words, joined by blanks.
    std::string line() const;

    void fail(int status, std::string_view message) {
        exit_status = status;
        errors = message;
    }
    /// Leaves the job to the machine's own tool. `output` is printed after the tool's, if it succeeds.
    void run_real_tool() { real = true; }

    Host& host;
    std::string directory;           ///< the tool's working directory
    std::vector<std::string> words;  ///< the tool's name, then its arguments
    std::string output{};
    std::string errors{};
    int exit_status = 0;
    bool real = false;
};

/// Of the rows that match, the one with the longest pattern is taken; without any, the real tool runs.
struct ToolRow {
    std::string_view pattern;
    void (*handler)(ToolRun&);
};

/// `const Tools kTools{{"ethtool -t * online", self_test}, ...};`
using Tools = Registry<ToolRow>;

void dispatch(ToolRun& run);

/// The tools whose runs pass through the model.
std::vector<std::string> tool_names();

}  // namespace voka::sim
