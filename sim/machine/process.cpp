#include "sim/machine/process.hpp"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "sim/machine/files.hpp"
#include "sim/model/image.hpp"

namespace voka::sim {
namespace {

constexpr int kEndedBySignal = 128;

std::string real_ip() {
    for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
        if (file_exists(path)) return path;
    throw std::runtime_error("the simulated host needs the ip tool (package iproute2)");
}

}  // namespace

pid_t start_program(const std::vector<std::string>& words, int output) {
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != -1)
        for (const int stream : {STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_adddup2(&actions, output, stream);
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    errno = error;
    return checked(error == 0 ? child : -1, words.front());
}

int wait_for(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) checked(-1, "wait for a child");
    return WIFEXITED(status) ? WEXITSTATUS(status) : kEndedBySignal + WTERMSIG(status);
}

ProgramResult run_program(const std::vector<std::string>& words) {
    const int output = checked(memfd_create("output", MFD_CLOEXEC), "memfd_create");
    const int exit_status = wait_for(start_program(words, output));
    ProgramResult result{exit_status, read_file(printed("/proc/self/fd/%d", output))};
    close(output);
    return result;
}

void configure_network(const std::string& lines) {
    if (lines.empty()) return;
    const std::string batch = printed("/dev/.voka-sim/network-%d", gettid());
    write_file(batch, lines);
    const ProgramResult result = run_program({real_ip(), "-batch", batch});
    remove_path(batch);
    if (result.exit_status != 0) throw std::runtime_error("ip: " + result.output);
}

}  // namespace voka::sim
