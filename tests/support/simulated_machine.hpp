#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "sim/machine/files.hpp"
#include "sim/machine/process.hpp"
#include "sim/model/command.hpp"
#include "sim/model/model.hpp"
#include "sim/model/rule.hpp"
#include "sim/model/tool.hpp"

namespace voka::test {

/// A forked copy of the test process, with the library as it was at the fork. It reaches the same model, but must
/// leave the fixture's controls and the model's state to the test process.
class SecondClient {
public:
    explicit SecondClient(const std::function<void()>& body);
    SecondClient(const SecondClient&) = delete;
    SecondClient& operator=(const SecondClient&) = delete;
    /// Waits, and fails the test if an expectation failed in the client.
    ~SecondClient();

    /// 0, 1 if an expectation failed in the client, or 128 plus the signal that ended it.
    int wait();
    /// Ends the client with SIGKILL, and waits for that.
    void kill();

private:
    pid_t process_;
};

/// A test on a simulated host, without the library's public calls: see `SimulatedHost` for those. Whatever the model
/// refuses as malformed fails the test. The host's files are ordinary files: see `sim::read_file`, `sim::write_file`.
class SimulatedMachine : public testing::Test {
public:
    using CommandRule = sim::Rule<sim::Request>;
    using ToolRule = sim::Rule<sim::ToolRun>;
    using DriverReportRule = sim::Rule<sim::DriverReport>;

    ~SimulatedMachine() override;

    /// Moves this process onto the named host, with a private /tmp as well.
    sim::Host& boot(std::string_view host_name);
    static sim::Host& host();
    static sim::Adapter& adapter(unsigned index = 0) { return host().adapter(index); }
    /// Shows the host's functions as they now are, after some were added, removed or moved, or a driver changed.
    static void publish();

    /// The commands received, oldest first, each with its answer.
    std::vector<sim::Request> requests() const;
    std::vector<sim::Request> requests(unsigned subsystem, unsigned opcode) const;
    /// Ends the test as a failure if there is none.
    sim::Request last_request(unsigned subsystem, unsigned opcode) const;
    /// The command lines of the tools run that match a pattern such as "ip link set ...".
    std::vector<std::string> tool_runs(std::string_view pattern = "...") const;
    /// Forgets the requests and tool runs so far.
    void clear_history();
    /// What the model has refused as malformed, which then no longer fails the test.
    std::vector<std::string> take_violations();

    // Each rule holds until `behave()`, unless narrowed with once(), nth(n), after(n), version(v) or where(condition).

    /// The command fails with this status, and has no effect.
    static CommandRule& fail(unsigned subsystem, unsigned opcode, unsigned status, unsigned additional = 0);
    /// Likewise for commands of any kind: `fail_any(1).nth(3)`.
    static CommandRule& fail_any(unsigned status, unsigned additional = 0);
    /// The driver call fails with this errno and leaves the buffer alone; the configuration-space mailbox is silent.
    static CommandRule& fail_driver_call(int error);
    static CommandRule& fail_driver_call(unsigned subsystem, unsigned opcode, int error);
    /// The effect runs after the firmware's handler, and may change the answer and its status.
    static CommandRule& patch(unsigned subsystem, unsigned opcode, CommandRule::Effect effect);
    /// The effect runs in place of the firmware's handler.
    static CommandRule& replace(unsigned subsystem, unsigned opcode, CommandRule::Effect effect);
    static ToolRule& replace_tool(std::string pattern, ToolRule::Effect effect);
    /// The tool prints this, and succeeds.
    static ToolRule& tool_prints(std::string pattern, std::string output);
    static ToolRule& fail_tool(std::string pattern, int exit_status = 1, std::string errors = "");
    /// The effect changes what the NIC driver reports of an interface ("*" for all of them), as `ethtool -i` shows it.
    static DriverReportRule& patch_driver_report(std::string interface, DriverReportRule::Effect effect);
    /// The driver refuses to report.
    static DriverReportRule& fail_driver_report(std::string interface, int error = EOPNOTSUPP);
    static void garble(std::uint64_t seed);
    /// Refuses the record locks of a saved file, also the one beside it that stands for it while it is missing, until
    /// sim::kRefusedLocksFile is removed.
    static void refuse_locks_of(const std::string& path);
    /// Counts the calls that this thread makes on the paths in `folder`, and refuses the nth of them (from 1), or
    /// runs `step` before it, until `behave()`: see sim/shim/calls.hpp.
    static void plan_calls(std::string folder, std::size_t nth = 0, std::function<void()> step = {});
    /// Each call counted so far, as its name and path.
    static std::vector<std::string> planned_calls();
    /// Ends all rules, and the garbling.
    static void behave();

    // A client killed between two steps: `kill_while(kill_at_command(6, 27, true), [&] { ... })`.

    /// The client run by kill_while() dies as the command comes (the firmware never sees it), or once it is done.
    static std::function<void()> kill_at_command(unsigned subsystem, unsigned opcode, bool done);
    /// It dies as the n-th command from now on comes, of whatever kind, which the firmware never sees.
    static std::function<void()> kill_at_nth_command(unsigned n);
    /// It dies as a tool whose command line matches the pattern runs, in its place.
    static std::function<void()> kill_at_tool(std::string pattern);
    /// Runs `body` in a second client, which `arm` has set to be killed; checks that it was, then ends all rules.
    static void kill_while(const std::function<void()>& arm, const std::function<void()>& body);
    /// Runs `step` over and over in a forked copy of this process, and kills that copy after `after`, at whatever
    /// instant of a step it is then.
    static void kill_after(std::chrono::microseconds after, const std::function<void()>& step);

    /// The text of the library's log file.
    static std::string log_text();
    /// Its entries without their time and process: the level's tag ("ERROR:", "INFO:", none at level 6), then the text.
    static std::vector<std::string> log_entries();

private:
    std::vector<sim::Request> requests_;
    std::vector<sim::ToolRun> tool_runs_;
    std::vector<std::string> violations_;
};

}  // namespace voka::test
