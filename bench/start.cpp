// The start: against its tool runs and commands alone, and against that of a smaller host.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "bare.hpp"
#include "base/text.hpp"
#include "measure.hpp"
#include "scenes.hpp"
#include "sim/machine/files.hpp"
#include "sim/machine/machine.hpp"
#include "sim/machine/process.hpp"
#include "sim/machine/publish.hpp"
#include "tree/tree.hpp"

namespace voka::bench {
namespace {

constexpr double kStartGoal = 1.25;
/// Interfaces of containers, say, which the library must look at and pass over.
constexpr unsigned kForeignPairs = 1500;
constexpr unsigned kSimultaneousStarts = 3;
constexpr char kLibraryLog[] = "/var/opt/quenmar/voka/logs/voka2d.log";

Work start_of(unsigned adapter_count) {
    const auto run = [=] {
        start_library();
        require(tree().root()->run_of("Tarvex").size() == adapter_count, "the start finds every adapter");
    };
    return {.run = run, .prepare = VOKA_exit};
}

void add_foreign_interfaces(unsigned pairs) {
    std::string lines;
    for (unsigned pair = 0; pair < pairs; ++pair) {
        lines += format("link add name veth%u type veth peer name peer%u\n", pair, pair);
    }
    sim::configure_network(lines);
}

/// Whether every one of `count` processes that start at once gets its tree.
bool all_start_at_once(unsigned count) {
    std::vector<pid_t> clients;
    for (unsigned client = 0; client < count; ++client) {
        const pid_t process = sim::checked(fork(), "fork");
        if (process == 0) _exit(VOKA_init() == VOKA_STATUS_SUCCESS ? EXIT_SUCCESS : EXIT_FAILURE);
        clients.push_back(process);
    }
    bool all = true;
    for (const pid_t client : clients) all &= sim::wait_for(client) == 0;
    return all;
}

/// The work, in one of the host's networks.
Work in_network(int network, Work work) {
    work.prepare = [network, before = work.prepare] {
        if (before) before();
        sim::enter_network(network);
    };
    return work;
}

std::size_t log_entries() {
    return std::ranges::count(sim::read_file(kLibraryLog), '\n');
}

std::size_t entries_of_a_start(unsigned adapter_count) {
    const Work work = start_of(adapter_count);
    work.prepare();
    const std::size_t before = log_entries();
    work.run();
    return log_entries() - before;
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

/// The start on a bare network and on a crowded one, and what the interfaces of each ask of any start, all in turns.
void crowd() {
    const unsigned count = boot("full").adapters.size();
    const int bare = sim::current_network();
    const unsigned own_interfaces = pass_over_interfaces();
    const std::size_t own_entries = entries_of_a_start(count);

    const int crowded = sim::add_network();
    add_foreign_interfaces(kForeignPairs);
    const unsigned foreign = 2 * kForeignPairs;
    require(pass_over_interfaces() == own_interfaces + foreign, "the host lists every interface added");
    require(entries_of_a_start(count) >= own_entries + foreign, "a start logs every interface that it passes over");
    require(all_start_at_once(kSimultaneousStarts), "three processes that start at once all start");

    const Work pass{.run = [] { pass_over_interfaces(); }};
    const auto seconds = seconds_in_turns({{"bare start", in_network(bare, start_of(count))},
                                           {"bare pass", in_network(bare, pass)},
                                           {"crowded start", in_network(crowded, start_of(count))},
                                           {"crowded pass", in_network(crowded, pass)}});
    // The floor is the start among the adapters' interfaces, and what the other interfaces ask of any start.
    const double floor = seconds.at("bare start") + seconds.at("crowded pass") - seconds.at("bare pass");
    print_ratio(format("start on `full` among %u interfaces of no adapter", foreign), seconds.at("crowded start"),
                floor, kStartGoal);
}

}  // namespace voka::bench
