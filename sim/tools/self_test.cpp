/*
 * Answers ethtool's online self-test for an interface of the simulated host, and leaves the
 * command to the real tool when no function has that name.
 */
#include "sim/tools/self_test.hpp"

#include "sim/model/image.hpp"
#include "sim/model/tool.hpp"

namespace voka::sim {
namespace {

void run_self_test(ToolRun& run) {
    const Function* const function = run.host.find_interface(run.words[2]);
    if (function == nullptr) return run.run_real_tool();

    const int error = function->adapter.state<SelfTest>().error;
    // A driver error hides the link state: -5 is printed as it is, a link that is down gives 1,
    // and both exit with 1.
    const int result = error != 0 ? error : !function->port().link_up;
    run.exit_status = result != 0;
    run.output = printed("The test result is %s\nThe test extra info:\nMAC Loopback test\t 0\nLink test\t %d\n\n",
                         result == 0 ? "PASS" : "FAIL", result);
}

const Tools kTools{{"ethtool -t * online", run_self_test}};

}  // namespace
}  // namespace voka::sim
