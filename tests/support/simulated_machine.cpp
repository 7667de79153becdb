/*
 * Connects a test to the simulated host's model. boot() installs callbacks that append each
 * request, tool run and refusal to the fixture's lists, which are read under the model's lock; the
 * destructor takes the callbacks away and turns the remaining refusals into test failures. The
 * rule functions pass their work to the model and return its rule, so that the caller can narrow
 * it further. The kill functions combine such rules with a forked client that dies at a chosen
 * point.
 */
#include "support/simulated_machine.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "sim/channel/message.hpp"
#include "sim/machine/files.hpp"
#include "sim/machine/machine.hpp"
#include "sim/machine/namespaces.hpp"
#include "sim/machine/publish.hpp"
#include "sim/shim/calls.hpp"

namespace voka::test {
namespace {

using sim::is_command;
using sim::lock_model;
using sim::model;

// Runs the body in the forked child and never returns into the test's code. An exception becomes a
// test failure, and so exit status 1. _exit() skips the exit handlers and static destructors
// copied from the parent, but also the flushing of stdio, which is therefore done by hand.
[[noreturn]] void run_and_exit(const std::function<void()>& body) {
    // Without this, a client would live on if the test process died first.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        body();
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace

SecondClient::SecondClient(const std::function<void()>& body) {
    // Text still buffered at the fork would be in both processes and could be printed twice.
    std::fflush(nullptr);
    process_ = sim::checked(fork(), "fork");
    if (process_ == 0) run_and_exit(body);
}

SecondClient::~SecondClient() {
    if (process_ == 0) return;
    EXPECT_EQ(wait(), 0) << "the second client failed";
}

int SecondClient::wait() {
    if (process_ == 0) throw std::logic_error("the second client has already ended");
    // process_ becomes 0 before the wait, which marks the client as ended: the destructor and
    // kill() then do nothing, and a second wait() throws.
    return sim::wait_for(std::exchange(process_, 0));
}

void SecondClient::kill() {
    if (process_ == 0) return;
    ::kill(process_, SIGKILL);
    // The status is dropped, since death by SIGKILL is what was asked for; the destructor has
    // nothing left to check.
    wait();
}

SimulatedMachine::~SimulatedMachine() {
    sim::shim::end_plan();
    const auto lock = lock_model();
    model().behave();
    // The callbacks capture this fixture, so they must be gone before its lists are destroyed.
    model().on_request = nullptr;
    model().on_tool_run = nullptr;
    model().on_violation = nullptr;
    for (const std::string& violation : violations_) ADD_FAILURE() << "The model refused: " << violation;
}

sim::Host& SimulatedMachine::boot(std::string_view host_name) {
    // The callbacks are set before the boot, so that what the boot itself causes is recorded too.
    model().on_request = [this](const sim::Request& request) { requests_.push_back(request); };
    model().on_tool_run = [this](const sim::ToolRun& run) { tool_runs_.push_back(run); };
    model().on_violation = [this](const std::string& violation) { violations_.push_back(violation); };
    sim::boot(host_name);

    // The sources or the build may lie below /tmp.
    std::vector<std::string> kept = sim::helper_paths();
    kept.insert(kept.end(), {"/proc/self/cwd", VOKA_SOURCE_DIR});
    sim::make_private("/tmp", kept);
    return host();
}

sim::Host& SimulatedMachine::host() {
    return model().host;
}

void SimulatedMachine::publish() {
    const auto lock = lock_model();
    sim::publish(host());
}

std::vector<sim::Request> SimulatedMachine::requests() const {
    const auto lock = lock_model();
    return requests_;
}

std::vector<sim::Request> SimulatedMachine::requests(unsigned subsystem, unsigned opcode) const {
    const auto lock = lock_model();
    std::vector<sim::Request> found;
    for (const sim::Request& request : requests_)
        if (request.subsystem == subsystem && request.opcode == opcode) found.push_back(request);
    return found;
}

sim::Request SimulatedMachine::last_request(unsigned subsystem, unsigned opcode) const {
    const std::vector<sim::Request> found = requests(subsystem, opcode);
    if (found.empty()) throw std::logic_error(sim::printed("no command %u:%u was sent", subsystem, opcode));
    // The history is in order of arrival, so the last match is the newest.
    return found.back();
}

std::vector<std::string> SimulatedMachine::tool_runs(std::string_view pattern) const {
    const auto lock = lock_model();
    std::vector<std::string> lines;
    for (const sim::ToolRun& run : tool_runs_)
        if (run.matches(pattern)) lines.push_back(run.line());
    return lines;
}

void SimulatedMachine::clear_history() {
    const auto lock = lock_model();
    requests_.clear();
    // violations_ is kept: a refusal from before the clearing still fails the test.
    tool_runs_.clear();
}

std::vector<std::string> SimulatedMachine::take_violations() {
    const auto lock = lock_model();
    // The list is left empty, so the destructor finds none of these to report.
    return std::exchange(violations_, {});
}

auto SimulatedMachine::fail(unsigned subsystem, unsigned opcode, unsigned status, unsigned additional) -> CommandRule& {
    // The rule is made for any command and then narrowed to this one; the returned reference lets
    // the caller add once() or nth(n).
    return fail_any(status, additional).where(is_command(subsystem, opcode));
}

auto SimulatedMachine::fail_any(unsigned status, unsigned additional) -> CommandRule& {
    return model().fail(status, additional);
}

auto SimulatedMachine::fail_driver_call(int error) -> CommandRule& {
    return model().fail_driver_call(error);
}

auto SimulatedMachine::fail_driver_call(unsigned subsystem, unsigned opcode, int error) -> CommandRule& {
    return fail_driver_call(error).where(is_command(subsystem, opcode));
}

auto SimulatedMachine::patch(unsigned subsystem, unsigned opcode, CommandRule::Effect effect) -> CommandRule& {
    return model().patch(std::move(effect)).where(is_command(subsystem, opcode));
}

auto SimulatedMachine::replace(unsigned subsystem, unsigned opcode, CommandRule::Effect effect) -> CommandRule& {
    return model().replace(std::move(effect)).where(is_command(subsystem, opcode));
}

auto SimulatedMachine::replace_tool(std::string pattern, ToolRule::Effect effect) -> ToolRule& {
    return model().replace_tool(std::move(pattern), std::move(effect));
}

auto SimulatedMachine::tool_prints(std::string pattern, std::string output) -> ToolRule& {
    // The text is moved into the lambda because the rule outlives this call. Each matching run
    // gets a fresh copy of it.
    return replace_tool(std::move(pattern), [output = std::move(output)](sim::ToolRun& run) { run.output = output; });
}

auto SimulatedMachine::fail_tool(std::string pattern, int exit_status, std::string errors) -> ToolRule& {
    return replace_tool(std::move(pattern), [exit_status, errors = std::move(errors)](sim::ToolRun& run) {
        run.fail(exit_status, errors);
    });
}

auto SimulatedMachine::patch_driver_report(std::string interface, DriverReportRule::Effect effect)
    -> DriverReportRule& {
    return model().patch_driver_report(std::move(interface), std::move(effect));
}

auto SimulatedMachine::fail_driver_report(std::string interface, int error) -> DriverReportRule& {
    return patch_driver_report(std::move(interface), [error](sim::DriverReport& report) { report.error = error; });
}

void SimulatedMachine::garble(std::uint64_t seed) {
    model().garble(seed);
}

void SimulatedMachine::behave() {
    sim::shim::end_plan();
    const auto lock = lock_model();
    model().behave();
}

namespace {

/// Where the client that kill_while() runs leaves its process number for the simulated host, which kills it.
const std::string kKilledClient = "/tmp/killed-client";

// Looks the process number up only when a rule fires, because the rule is armed before the client
// exists.
void kill_client() {
    ::kill(std::stoi(sim::read_file(kKilledClient)), SIGKILL);
}

}  // namespace

std::function<void()> SimulatedMachine::kill_at_command(unsigned subsystem, unsigned opcode, bool done) {
    // Nothing is armed yet: kill_while() calls the returned function just before it forks the
    // client. The arguments are copied, as this call has ended by then.
    return [=] {
        const auto end = [](sim::Request&) { kill_client(); };
        if (done) {
            // A patch runs after the firmware's handler, so the command has taken effect when the
            // client dies; a replacement runs instead of the handler.
            patch(subsystem, opcode, end);
        } else {
            replace(subsystem, opcode, end);
        }
    };
}

std::function<void()> SimulatedMachine::kill_at_nth_command(unsigned n) {
    // The rule has no condition, so commands of every kind count towards n, from the moment of
    // arming.
    return [n] { sim::model().replace([](sim::Request&) { kill_client(); }).nth(n); };
}

std::function<void()> SimulatedMachine::kill_at_tool(std::string pattern) {
    return [pattern = std::move(pattern)] { replace_tool(pattern, [](sim::ToolRun&) { kill_client(); }); };
}

void SimulatedMachine::kill_while(const std::function<void()>& arm, const std::function<void()>& body) {
    arm();
    SecondClient client([&] {
        // The number must be on file before the body starts, since its first command may already
        // be the fatal one.
        sim::write_file(kKilledClient, std::to_string(getpid()));
        body();
    });
    // SIGKILL is 9, so 137 is expected. A client that finishes its body because the rule never
    // matched gives 0 or 1, and the test fails.
    EXPECT_EQ(client.wait(), 128 + SIGKILL);
    behave();
}

void SimulatedMachine::kill_after(std::chrono::microseconds after, const std::function<void()>& step) {
    const pid_t child = fork();
    if (child == 0) {
        // The loop has no exit of its own; the parent's SIGKILL ends it.
        for (;;) step();
    }
    std::this_thread::sleep_for(after);
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

std::vector<std::string> SimulatedMachine::log_entries() {
    constexpr std::string_view kAfterProcess = ",   ";
    std::vector<std::string> entries;
    const std::string text = log_text();
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a newline gives npos, which is cut to the text's size. For "a\nb"
        // the lines end at 1 and 3, and start then becomes 4, which ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        // The text after the first mark is the entry, so "x,   INFO: up" gives "INFO: up". Lines
        // without the mark are left out.
        if (const std::size_t body = line.find(kAfterProcess); body != line.npos) {
            entries.emplace_back(line.substr(body + kAfterProcess.size()));
        }
        start = end + 1;
    }
    return entries;
}

std::string SimulatedMachine::log_text() {
    // The library runs in this process, so entries it has written through stdio may still be in a
    // buffer; flushing all streams brings them into the file.
    std::fflush(nullptr);
    return sim::read_file("/var/opt/quenmar/voka/logs/voka2d.log");
}

void SimulatedMachine::refuse_locks_of(const std::string& path) {
    // The one beside it has its name and ".lock".
    sim::write_file(sim::kRefusedLocksFile, path + "\n" + path + ".lock");
}

void SimulatedMachine::plan_calls(std::string folder, std::size_t nth, std::function<void()> step) {
    sim::shim::plan_calls(std::move(folder), nth, std::move(step));
}

std::vector<std::string> SimulatedMachine::planned_calls() {
    return sim::shim::planned_calls();
}

}  // namespace voka::test
