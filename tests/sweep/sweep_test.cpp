// Sweeps over the whole tree of every simulated host, under failing firmware, garbled answers and hostile text.
// The sanitizers and the test's time limit catch crashes, leaks and hangs. VOKA_SWEEP_SEEDS sets how many seeds garble.
#include <fcntl.h>
#include <semaphore.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "base/text.hpp"
#include "host/file.hpp"
#include "support/simulated_host.hpp"
#include "sweep/steps.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"

namespace voka::test {
namespace {

using Verb = Step::Verb;

const std::string kHosts[] = {"full", "vx2",   "vx3",        "pellion", "zephrin",
                              "ryn",  "inbox", "open-iscsi", "vm",      "largest"};

/// The commands that change an adapter, as subsystem and opcode.
const std::set<std::pair<unsigned, unsigned>> kWrites = {
    {1, 2},   {1, 7},   {1, 28},  {1, 57},  {1, 62},  {1, 67},  {1, 69},  {1, 79},  {1, 82},  {1, 87}, {1, 95},
    {1, 124}, {1, 126}, {1, 132}, {1, 153}, {1, 165}, {1, 168}, {1, 169}, {1, 172}, {1, 202}, {2, 9},  {2, 11},
    {2, 14},  {2, 17},  {2, 18},  {2, 21},  {2, 23},  {2, 29},  {2, 62},  {6, 7},   {6, 17},  {6, 23}, {6, 24},
    {6, 27},  {6, 28},  {6, 53},  {11, 19}, {15, 2},  {16, 2},  {16, 5},  {18, 10},
};

class Sweep : public SimulatedHost {
protected:
    /// Starts on a host, and checks at the end that the library gave everything back.
    template <class Body>
    void sweep(const std::string& host_name, const Body& body) {
        boot(host_name);
        ASSERT_EQ(chdir("/tmp"), 0);
        start();
        stop();
        const std::size_t descriptors = open_files();

        start();
        body();
        behave();
        stop();
        EXPECT_EQ(voka_counter, 0);
        EXPECT_EQ(open_files(), descriptors);
        expect_free_semaphores();
    }

    /// `largest` is one adapter sixteen times: its last stands for all.
    static std::vector<Step> steps() {
        std::vector<Step> found = all_steps();
        if (host().name == "largest") {
            std::erase_if(found, [](const Step& step) { return !step.path.starts_with("Tarvex15"); });
        }
        return found;
    }

    Outcome take(const Step& step) {
        clear_history();
        const Outcome outcome = step.take();
        EXPECT_TRUE(step.verb != Verb::get || outcome.value.size() <= kMaxValueLength) << step.text();
        EXPECT_EQ(log_text().find("Internal error"), std::string::npos) << step.text() << '\n' << log_text();
        EXPECT_EQ(ftruncate(fileno(voka_log_fp), 0), 0);
        for (const std::string& violation : take_violations()) ADD_FAILURE() << step.text() << ": " << violation;
        return outcome;
    }

private:
    /// The model, in this same process, has sockets of its own that come and go.
    static std::size_t open_files() {
        return std::ranges::count_if(list_directory("/proc/self/fd"), [](const std::string& name) {
            int domain = 0;
            socklen_t size = sizeof domain;
            const int descriptor = std::stoi(name);
            if (fcntl(descriptor, F_GETFD) < 0) return false;
            return getsockopt(descriptor, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || domain != AF_UNIX;
        });
    }

    static void expect_free_semaphores() {
        for (const std::string& file : list_directory("/dev/shm")) {
            if (!file.starts_with("sem.")) continue;
            sem_t* semaphore = sem_open(file.substr(std::strlen("sem.")).c_str(), 0);
            int value = -1;
            sem_getvalue(semaphore, &value);
            sem_close(semaphore);
            EXPECT_EQ(value, 1) << file;
        }
    }
};

TEST_F(Sweep, TheFullHostHasEveryTypeOfGroup) {
    start("full");
    std::set<const Descriptor*> types;
    for_each_node(*voka::tree().root(), [&](const Node& node) {
        if (node.is_instance()) types.insert(&node.descriptor());
    });
    EXPECT_EQ(types.size(), 34U);
}

class EveryHost : public Sweep, public testing::WithParamInterface<std::string> {};

TEST_P(EveryHost, EachCommandOfEachStepFailsInTurn) {
    sweep(GetParam(), [&] {
        for (const Step& step : steps()) {
            for (unsigned n = 1; step.is_possible(); ++n) {
                const CommandRule& failure = fail_any(sim::kFailed).nth(n);
                const Outcome outcome = take(step);
                const bool struck = failure.hits() > 0;
                behave();
                if (!struck) break;

                const sim::Request refused = requests().at(n - 1);
                if (step.verb < Verb::set || !kWrites.contains({refused.subsystem, refused.opcode})) continue;
                EXPECT_NE(outcome, succeeded())
                    << step.text() << " hides the refusal of " << refused.subsystem << ':' << refused.opcode;
            }
        }
    });
}

TEST_P(EveryHost, EveryTextIsHostile) {
    const std::string texts[] = {
        "",   std::string(255, '9'), std::string(256, 'x'), "%s%n%s%n", "$(x);`x`&'\"*", "-o", "a,b|c:d/../e", "1\n2",
        "-1",
    };
    sweep(GetParam(), [&] {
        for (const Step& believable : steps()) {
            for (std::size_t i = 0; i < believable.arguments.size(); ++i) {
                for (const std::string& text : texts) {
                    Step step = believable;
                    step.arguments[i].second = text;
                    if (step.is_possible()) take(step);
                }
            }
        }
        restart();
        EXPECT_EQ(log_text().find("corrupted"), std::string::npos) << "hostile text reached a saved file";
    });
}

void replay(std::string lines) {
    FILE* stream = fmemopen(lines.data(), lines.size(), "r");
    EXPECT_EQ(restore_hm(stream), 0) << lines;
    std::fclose(stream);
}

// The replay hands text to the handlers unvalidated, and sets read-only properties too.
TEST_P(EveryHost, EveryReplayedTextIsHostile) {
    const std::string texts[] = {"", std::string(255, '9'), "%s%n%s%n", "-1", "a,b:c/../d"};
    sweep(GetParam(), [&] {
        auto all = steps();
        std::erase_if(all, [](const Step& step) { return step.descriptor->handler == handle_internal_property; });
        for (const Step& step : all) {
            const std::string path = "|ROOT/" + step.path;
            for (const std::string& text : texts) {
                std::string lines = step.verb == Verb::get ? "PROPERTY" + path + '|' + text + '\n' : "";
                for (std::size_t i = 0; step.verb == Verb::run && i < step.arguments.size(); ++i) {
                    lines += "GROUP|" + path.substr(0, path.rfind('/')) + path;
                    for (const auto& argument : step.arguments) {
                        lines += '|' + (&argument == &step.arguments[i] ? text : argument.second);
                    }
                    lines += '\n';
                }
                if (lines.empty()) continue;
                replay(lines);
                for (const std::string& violation : take_violations()) ADD_FAILURE() << lines << violation;
                clear_history();
            }
        }
    });
}

// A save holds "N/A" for whatever could not be read, which must not pass for "off". The log level always reads as a
// number, and a replayed one is the number that its text begins with.
TEST_P(EveryHost, AReplayedPlaceholderChangesNoChoice) {
    sweep(GetParam(), [&] {
        for (const Step& step : steps()) {
            if (step.verb != Verb::get || step.descriptor->access != Access::settable) continue;
            if (step.descriptor->rule.datatype != Datatype::list || step.path == "VOKADebugLevel") continue;
            const Outcome before = tree.try_get(step.path);
            replay("PROPERTY|ROOT/" + step.path + "|N/A\n");
            EXPECT_EQ(tree.try_get(step.path).value, before.value) << step.path;
        }
    });
}

TEST_P(EveryHost, EveryActionRefusesAWrongGroup) {
    sweep(GetParam(), [&] {
        for (const Step& step : steps()) {
            if (step.verb != Verb::run) continue;
            for (const char* wrong : {"", "Tarvex0/OEM"}) {
                char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {};
                for (std::size_t i = 0; i < step.arguments.size(); ++i) step.arguments[i].second.copy(params[i], 255);
                EXPECT_EQ(VOKA_do_action(tree.tag(wrong), tree.tag(step.path), params, nullptr), 1) << step.text();
            }
        }
        EXPECT_TRUE(requests().empty());
    });
}

std::string test_name(const testing::TestParamInfo<std::string>& host) {
    return replace_all(host.param, '-', '_');
}

INSTANTIATE_TEST_SUITE_P(Sweep, EveryHost, testing::ValuesIn(kHosts), test_name);

/// For a sweep that starts dozens of times. The hosts left out add no chip, and start slowly.
class EveryChip : public EveryHost {};

TEST_P(EveryChip, EachKindOfCommandFailsThroughoutTheStart) {
    sweep(GetParam(), [&] {
        stop();
        try_start();
        std::set<std::pair<unsigned, unsigned>> commands;
        for (const sim::Request& request : requests()) commands.emplace(request.subsystem, request.opcode);

        for (const auto& [subsystem, opcode] : commands) {
            stop();
            fail(subsystem, opcode, sim::kFailed);
            EXPECT_EQ(try_start().result, 0) << subsystem << ':' << opcode;
            behave();
            clear_history();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Sweep, EveryChip,
                         testing::Values("vx2", "vx3", "pellion", "zephrin", "ryn", "open-iscsi", "vm"), test_name);

/// Seeds take the hosts in turn. Every other round garbles the start too, which leaves less of a tree to walk.
class Garbled : public Sweep, public testing::WithParamInterface<unsigned> {};

TEST_P(Garbled, AnswersBreakNothing) {
    const unsigned seed = GetParam();
    sweep(kHosts[seed % std::size(kHosts)], [&] {
        garble(seed);
        if (seed / std::size(kHosts) % 2 == 1) {
            stop();
            try_start();
        }
        // What the library sends back of a garbled answer may well be malformed.
        for (const Step& step : steps()) {
            if (step.is_possible()) step.take();
            clear_history();
        }
        take_violations();
        EXPECT_EQ(log_text().find("Internal error"), std::string::npos);
    });
}

unsigned seed_count() {
    const char* wanted = std::getenv("VOKA_SWEEP_SEEDS");
    return wanted != nullptr ? std::stoul(wanted) : 2 * std::size(kHosts);
}

INSTANTIATE_TEST_SUITE_P(Sweep, Garbled, testing::Range(0U, seed_count()));

}  // namespace
}  // namespace voka::test
