/*
 * Runs real system programs through run_tool and query_tool and checks the exit status, output and
 * errors that come back. A shell stands in where a test needs a certain exit, signal or amount of
 * output. Several tests first change the state of the test process itself (directory, environment,
 * signals, descriptors), because a child inherits that state unless run_tool resets it.
 */
#include "host/tool.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "host/file.hpp"

namespace voka {
namespace {

ToolResult script(const std::string& text) {
    return run_tool({"sh", "-c", text});
}

TEST(Tool, ArgumentsArriveAsTheyAre) {
    EXPECT_EQ(run_tool({"printf", "[%s]", "a b", "$(id);`id`", ""}).output, "[a b][$(id);`id`][]");
    // An argument ends at its first zero byte when a program starts, so this one would arrive as
    // eth0; it is refused instead.
    EXPECT_EQ(run_tool({"echo", std::string("eth0\0x", 6)}).exit_status, ToolResult::kNotRun);
}

TEST(Tool, EveryWayOfFailingShows) {
    const ToolResult result = script("echo out; echo err >&2; exit 3");
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_EQ(result.output, "out\n");
    EXPECT_EQ(result.errors, "err\n");
    EXPECT_EQ(script("kill -9 $$").exit_status, 128 + SIGKILL);
    EXPECT_EQ(run_tool({"no-such-tool"}).exit_status, ToolResult::kNotRun);
    EXPECT_EQ(run_tool({"/no/such/tool"}).exit_status, ToolResult::kNotRun);
}

TEST(Tool, NeitherPipeBlocksTheOther) {
    // Both amounts exceed a Linux pipe's usual 64 KiB, so reading one stream to its end before the
    // other would hang.
    const ToolResult result = script("head -c 300000 /dev/zero >&2; head -c 200000 /dev/zero");
    EXPECT_EQ(result.errors.size(), 300000U);
    EXPECT_EQ(result.output.size(), 200000U);
}

TEST(Tool, IsFoundInTheSystemsDirectoriesButNeverInTheCurrentOne) {
    ASSERT_EQ(chdir("/usr"), 0);
    setenv("PATH", ".:", 1);
    EXPECT_TRUE(run_tool({"true"}).ok());
    EXPECT_FALSE(run_tool({"bin/true"}).ok());
}

TEST(Tool, InheritsTheEnvironmentButNotTheLocaleSignalsOrDescriptors) {
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    setenv("KEPT", "yes", 1);
    EXPECT_EQ(run_tool({"printenv", "LC_ALL", "KEPT"}).output, "C\nyes\n");

    // F_DUPFD leaves close-on-exec off, so a child would inherit this copy. The 3 listed below is
    // the one that ls opens itself.
    const FileDescriptor inheritable(fcntl(STDERR_FILENO, F_DUPFD, 50));
    EXPECT_EQ(run_tool({"ls", "/proc/self/fd"}).output, "0\n1\n2\n3\n");
    EXPECT_EQ(run_tool({"readlink", "/proc/self/fd/0"}).output, "/dev/null\n");

    // A blocked or ignored signal stays so across exec, and the shell would survive its own kill.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    std::signal(SIGTERM, SIG_IGN);
    EXPECT_EQ(script("kill $$").exit_status, 128 + SIGTERM);
}

TEST(Tool, RunsUnderAHostThatClosedItsStandardInput) {
    close(STDIN_FILENO);
    EXPECT_EQ(script("cat; echo done").output, "done\n");
}

TEST(Tool, KeepsItsExitStatusUnderAHostThatReapsChildren) {
    const sighandler_t reap = [](int) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    };
    const auto descriptors = list_directory("/proc/self/fd");
    for (const sighandler_t disposition : {SIG_DFL, SIG_IGN, reap}) {
        std::signal(SIGCHLD, disposition);
        EXPECT_EQ(script("exit 0").exit_status, 0);
        EXPECT_EQ(script("exit 21").exit_status, 21);
        EXPECT_EQ(script("echo text").output, "text\n");
        // signal returns the disposition it replaces, so this also checks that the host's own was
        // put back.
        EXPECT_EQ(std::signal(SIGCHLD, SIG_DFL), disposition);
    }
    EXPECT_EQ(list_directory("/proc/self/fd"), descriptors);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child was left behind";
}

TEST(Tool, AQueryIsAnsweredOnceUntilSomethingChanges) {
    // The shell prints its process ID, so a repeated number shows that no new shell ran.
    const auto process_id = [] { return query_tool({"sh", "-c", "echo $$"}).output; };
    const std::string first = process_id();
    EXPECT_EQ(process_id(), first);

    run_tool({"true"});
    const std::string second = process_id();
    EXPECT_NE(second, first);

    forget_queries();
    EXPECT_NE(process_id(), second);
}

}  // namespace
}  // namespace voka
