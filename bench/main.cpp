// voka-bench [SCENE]...: prints the table of docs/performance.md, or the rows of the scenes named.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "measure.hpp"
#include "scenes.hpp"
#include "sim/machine/files.hpp"
#include "sim/machine/machine.hpp"
#include "sim/machine/process.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"

namespace voka::bench {
namespace {

struct Scene {
    const char* name;
    void (*play)();
};

// Scenes play in this order, whatever the order of the arguments.
constexpr Scene kScenes[] = {
    {"cached", cached_get}, {"command", get_with_command},
    {"start", start},       {"adapters", adapters},
    {"crowd", crowd},       {"targets", targets},
    {"events", events},     {"routes", routes},
    {"dump", core_dump},    {"memory", memory},
};

// Ends the process at once, without exit handlers or a flush of stdout. The message still appears,
// as stderr is unbuffered.
[[noreturn]] void give_up(const std::string& reason) {
    std::fprintf(stderr, "voka-bench: %s\n", reason.c_str());
    _exit(EXIT_FAILURE);
}

// The parent returns here with the child's outcome. The child never returns: it leaves through
// exit or give_up, so it cannot go on to the caller's next scene.
bool play_apart(const Scene& scene) {
    if (const pid_t child = sim::checked(fork(), "fork"); child != 0) return sim::wait_for(child) == 0;
    try {
        scene.play();
    } catch (const std::exception& error) {
        give_up(std::string(scene.name) + ": " + error.what());
    }
    std::exit(EXIT_SUCCESS);
}

/// Work and floor take turns, so that a busy moment of the machine falls on both.
void interleave_repetitions(char* program) {
    // Set before any scene forks, so every child inherits it.
    char flag[] = "--benchmark_enable_random_interleaving=true";
    char* arguments[] = {program, flag};
    int count = std::size(arguments);
    benchmark::Initialize(&count, arguments);
}

}  // namespace

sim::Host& boot(std::string_view host_name) {
    // Installed before the boot, so that a violation during the boot also ends the process.
    sim::model().on_violation = give_up;
    sim::boot(host_name);
    return sim::model().host;
}

void start_library() {
    require(VOKA_init() == VOKA_STATUS_SUCCESS, "the library starts");
}

Node& node_at(std::string_view path, Kind kind) {
    Node* const node = find_node(*tree().root(), path, kind);
    if (node == nullptr) give_up("the tree lacks " + std::string(path));
    return *node;
}

}  // namespace voka::bench

int main(int count, char** arguments) {
    using namespace voka::bench;
    const std::set<std::string_view> named(arguments + 1, arguments + count);
    // All names are checked before the heading, so a mistyped one stops the run before anything is
    // played.
    for (const std::string_view name : named) {
        if (std::ranges::count(kScenes, name, &Scene::name) == 0) give_up("there is no scene " + std::string(name));
    }

    interleave_repetitions(arguments[0]);
    print_heading();
    bool played = true;
    for (const Scene& scene : kScenes) {
        // The &= does not short-circuit: after a scene fails, the later ones still play. A missed
        // goal does not count as a failure here, only a scene that ends with a nonzero status.
        if (named.empty() || named.contains(scene.name)) played &= play_apart(scene);
    }
    return played ? EXIT_SUCCESS : EXIT_FAILURE;
}
