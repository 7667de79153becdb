#include "host/tool.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <map>
#include <new>

#include "base/memory.hpp"
#include "base/text.hpp"
#include "host/file.hpp"

namespace voka {
namespace {

constexpr char kSystemDirectories[] = "/usr/sbin:/sbin:/usr/bin:/bin";
constexpr int kKilledBySignal = 128;

Lasting<std::map<Arguments, ToolResult>> memo;
auto& answered_queries = memo.value;

bool is_program(const std::string& path) {
    struct stat file {};
    return stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && access(path.c_str(), X_OK) == 0;
}

/// Empty when there is no such tool. Relative directories are passed over: the host runs as root, in any directory.
std::string find_tool(const std::string& name) {
    if (name.starts_with('/')) return name;
    const char* inherited = std::getenv("PATH");
    const std::string directories = format("%s:%s", inherited != nullptr ? inherited : "", kSystemDirectories);
    for (const std::string_view directory : split(directories, ':')) {
        std::string path = std::string(directory) + '/' + name;
        if (directory.starts_with('/') && is_program(path)) return path;
    }
    return "";
}

std::vector<char*> argument_vector(const Arguments& arguments) {
    std::vector<char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<char*> environment_in_c_locale() {
    static char c_locale[] = "LC_ALL=C";
    std::vector<char*> pointers = {c_locale};
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with("LC_ALL=")) pointers.push_back(*entry);
    }
    pointers.push_back(nullptr);
    return pointers;
}

struct Pipe {
    Pipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        reader = FileDescriptor(ends[0]);
        writer = FileDescriptor(ends[1]);
    }

    FileDescriptor reader;
    FileDescriptor writer;
};

/// A start, prepared so far that making it allocates nothing. The tool gets none of the host's descriptors, blocked
/// signals or ignored signals.
class Launch {
public:
    Launch(std::string path, const Arguments& arguments, const Pipe& output, const Pipe& errors)
        : path_(std::move(path)), arguments_(argument_vector(arguments)), environment_(environment_in_c_locale()) {
        posix_spawn_file_actions_init(&files_);
        // Standard input comes last: in a host that has closed its own, a pipe may have the number 0.
        prepared_ = posix_spawn_file_actions_adddup2(&files_, output.writer.get(), STDOUT_FILENO) == 0 &&
                    posix_spawn_file_actions_adddup2(&files_, errors.writer.get(), STDERR_FILENO) == 0 &&
                    posix_spawn_file_actions_addopen(&files_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
                    posix_spawn_file_actions_addclosefrom_np(&files_, STDERR_FILENO + 1) == 0;

        sigset_t signals;
        posix_spawnattr_init(&attributes_);
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes_, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes_, &signals);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;
    ~Launch() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&files_);
    }

    /// The new process, or -1.
    pid_t start() const {
        pid_t tool = -1;
        const bool started = prepared_ && posix_spawn(&tool, path_.c_str(), &files_, &attributes_, arguments_.data(),
                                                      environment_.data()) == 0;
        return started ? tool : -1;
    }

private:
    std::string path_;
    std::vector<char*> arguments_;
    std::vector<char*> environment_;
    posix_spawn_file_actions_t files_{};
    posix_spawnattr_t attributes_{};
    bool prepared_ = false;
};

int exit_status_of(pid_t process) {
    int status = 0;
    if (process < 0 || TEMP_FAILURE_RETRY(waitpid(process, &status, 0)) != process) return ToolResult::kNotRun;
    return WIFEXITED(status) ? WEXITSTATUS(status) : kKilledBySignal + WTERMSIG(status);
}

/// A host that ignores SIGCHLD, or reaps children in a handler, takes away the exit status of ours.
bool host_reaps_children() {
    struct sigaction action {};
    sigaction(SIGCHLD, nullptr, &action);
    return action.sa_handler != SIG_DFL || (action.sa_flags & SA_NOCLDWAIT) != 0;
}

/// A running tool. Under a host that reaps children it is the child of a go-between, which hands on its exit status.
class Child {
public:
    explicit Child(const Launch& launch) {
        process_ = host_reaps_children() ? start_go_between(launch) : launch.start();
    }

    int wait() const {
        const int own_status = exit_status_of(process_);
        if (!report_) return own_status;
        unsigned char reported = 0;
        return TEMP_FAILURE_RETRY(read(report_.get(), &reported, 1)) == 1 ? reported : ToolResult::kNotRun;
    }

private:
    pid_t start_go_between(const Launch& launch) {
        Pipe report;
        if (!report.reader) return -1;
        report_ = std::move(report.reader);
        const pid_t go_between = _Fork();
        if (go_between != 0) return go_between;

        sigset_t signals;
        sigfillset(&signals);
        sigprocmask(SIG_SETMASK, &signals, nullptr);
        std::signal(SIGCHLD, SIG_DFL);
        const auto status = static_cast<char>(exit_status_of(launch.start()));
        _exit(report.writer.write_all({&status, 1}) ? EXIT_SUCCESS : EXIT_FAILURE);
    }

    FileDescriptor report_;
    pid_t process_;
};

/// Reads both pipes to their ends, side by side, so that the tool never blocks on the other. False when text was lost.
bool collect(FileDescriptor output, FileDescriptor errors, ToolResult& result) noexcept try {
    pollfd pipes[] = {{output.get(), POLLIN, 0}, {errors.get(), POLLIN, 0}};
    std::string* const texts[] = {&result.output, &result.errors};
    while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
        if (TEMP_FAILURE_RETRY(poll(pipes, std::size(pipes), -1)) < 0) return false;
        for (std::size_t i = 0; i < std::size(pipes); ++i) {
            if (pipes[i].revents == 0) continue;
            char piece[16384];
            const ssize_t count = TEMP_FAILURE_RETRY(read(pipes[i].fd, piece, sizeof piece));
            if (count < 0) return false;
            if (count == 0) pipes[i].fd = -1;
            texts[i]->append(piece, count);
        }
    }
    return true;
} catch (const std::bad_alloc&) {
    return false;  // the tool must still be waited for
}

ToolResult execute(const Arguments& arguments) {
    const auto would_be_cut = [](const std::string& argument) { return argument.find('\0') != std::string::npos; };
    if (arguments.empty() || std::ranges::any_of(arguments, would_be_cut)) return {};
    std::string path = find_tool(arguments.front());
    Pipe output;
    Pipe errors;
    if (path.empty() || !output.reader || !errors.reader) return {};

    const Child child(Launch(std::move(path), arguments, output, errors));
    output.writer.close();
    errors.writer.close();

    ToolResult result;
    const bool complete = collect(std::move(output.reader), std::move(errors.reader), result);
    result.exit_status = child.wait();
    if (!complete) return {};
    return result;
}

}  // namespace

ToolResult run_tool(const Arguments& arguments) {
    forget_queries();
    return execute(arguments);
}

ToolResult query_tool(const Arguments& arguments) {
    auto known = answered_queries.find(arguments);
    if (known == answered_queries.end()) known = answered_queries.emplace(arguments, execute(arguments)).first;
    return known->second;
}

std::string query_output(const Arguments& arguments) {
    ToolResult result = query_tool(arguments);
    return result.ok() ? std::move(result.output) : "";
}

void forget_queries() noexcept {
    answered_queries.clear();
}

}  // namespace voka
