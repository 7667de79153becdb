// The start: against its tool runs and commands alone, and against that of a smaller host.
#include "bare.hpp"
#include "base/text.hpp"
#include "measure.hpp"
#include "scenes.hpp"
#include "sim/machine/publish.hpp"
#include "tree/tree.hpp"

namespace voka::bench {
namespace {

constexpr double kStartGoal = 1.25;

Work start_of(unsigned adapter_count) {
    const auto run = [=] {
        start_library();
        require(tree().root()->run_of("Tarvex").size() == adapter_count, "the start finds every adapter");
    };
    return {.run = run, .prepare = VOKA_exit};
}

}  // namespace

void start() {
    const Work work = start_of(boot("largest").adapters.size());
    work.run();  // a host's very first start also creates the saved files
    work.prepare();
    const Recording recording = recording_of(work.run);
    compare(format("start on `largest` (%zu tool runs, %zu commands)", recording.tool_runs.size(),
                   recording.commands.size()),
            work, {.run = [&] { recording.replay(); }, .prepare = VOKA_exit}, kStartGoal);
}

void adapters() {
    sim::Host& host = boot("largest");
    const unsigned count = host.adapters.size();
    const double all = seconds_of(start_of(count));

    for (sim::Function* function : host.functions()) function->present = function->adapter.index == 0;
    sim::publish(host);
    print_ratio(format("start, per adapter: %u against 1", count), all / count, seconds_of(start_of(1)), kGrowthGoal);
}

}  // namespace voka::bench
