// What a client of the shared library sees, with the simulator in another process as under voka-sim.
#include <cstdlib>
#include <sstream>

#include "base/text.hpp"
#include "measure.hpp"
#include "scenes.hpp"
#include "sim/machine/process.hpp"

namespace voka::bench {
namespace {

constexpr int kStarts = 100;
constexpr double kBytesPerNode = 256;
constexpr double kStartSeconds = 2;

}  // namespace

void memory() {
    boot("largest");
    // The allocator would count the freed blocks in its cache as still in use.
    setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0", 1);
    const auto [exit_status, output] = sim::run_program({VOKA_BENCH_CLIENT, std::to_string(kStarts)});

    int nodes = 0;
    double taken = 0;
    double gained = 0;
    double seconds = 0;
    require(exit_status == 0 && std::istringstream(output) >> nodes >> taken >> gained >> seconds,
            "the client prints its figures");
    print_limit("start on `largest`, with the simulator in another process", seconds, kStartSeconds, "s");
    print_limit(format("heap per node on `largest` (%d nodes)", nodes), taken / nodes, kBytesPerNode, "B");
    print_limit(format("heap gained in %d starts and stops on `largest`", kStarts), gained, 0, "B");
}

}  // namespace voka::bench
