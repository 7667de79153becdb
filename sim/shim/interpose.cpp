// The C library's functions that the simulated host takes over. They are preloaded into the programs
// that run on the host, and linked into the tests.
//
// The system's headers declare these names with attributes, inline checkers and redirections that
// vary with the build flags, so each is defined under a name of our own and given its symbol by label.

#undef _FORTIFY_SOURCE  // it would bring a definition of open() of its own

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/channel/message.hpp"
#include "sim/shim/calls.hpp"
#include "sim/shim/drivers.hpp"
#include "sim/shim/registers.hpp"

namespace voka::sim::shim {

#pragma GCC visibility push(default)
int own_ioctl(int descriptor, unsigned long request, ...) asm("ioctl");
ssize_t own_pread(int descriptor, void* buffer, size_t size, off_t offset) asm("pread");
ssize_t own_pwrite(int descriptor, const void* buffer, size_t size, off_t offset) asm("pwrite");
int own_open(const char* path, int flags, ...) asm("open");
int own_checked_open(const char* path, int flags) asm("__open_2");
FILE* own_fopen(const char* path, const char* mode) asm("fopen");
int own_uname(utsname* names) asm("uname");
int own_fcntl(int descriptor, int command, ...) asm("fcntl");
[[gnu::alias("fcntl")]] int own_fcntl64(int, int, ...) asm("fcntl64");
ssize_t own_read(int descriptor, void* buffer, size_t size) asm("read");
ssize_t own_write(int descriptor, const void* buffer, size_t size) asm("write");
int own_fsync(int descriptor) asm("fsync");
int own_fdatasync(int descriptor) asm("fdatasync");
int own_rename(const char* from, const char* to) asm("rename");
int own_unlink(const char* path) asm("unlink");
int own_fchmod(int descriptor, mode_t mode) asm("fchmod");
int own_fstat(int descriptor, struct stat* facts) asm("fstat");
int own_lstat(const char* path, struct stat* facts) asm("lstat");
int own_close(int descriptor) asm("close");
[[gnu::alias("fstat")]] int own_fstat64(int, struct stat*) asm("fstat64");
[[gnu::alias("lstat")]] int own_lstat64(const char*, struct stat*) asm("lstat64");
[[gnu::alias("pread")]] ssize_t own_pread64(int, void*, size_t, off_t) asm("pread64");
[[gnu::alias("pwrite")]] ssize_t own_pwrite64(int, const void*, size_t, off_t) asm("pwrite64");
[[gnu::alias("open")]] int own_open64(const char*, int, ...) asm("open64");
[[gnu::alias("__open_2")]] int own_checked_open64(const char*, int) asm("__open64_2");
[[gnu::alias("fopen")]] FILE* own_fopen64(const char*, const char*) asm("fopen64");
#pragma GCC visibility pop

namespace {

/// The definition that ours hides.
template <typename Function>
Function* hidden(Function& /*ours*/, const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

const char* redirected(const char* path) {
    return path != nullptr && std::strcmp(path, kScsiListPath) == 0 ? kScsiListStandIn : path;
}

bool takes_a_lock(int command, const void* argument) {
    const bool locking = command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK || command == F_OFD_SETLKW;
    return locking && static_cast<const flock*>(argument)->l_type != F_UNLCK;
}

bool is_refused_lock(int descriptor) {
    char refused[PATH_MAX] = "";
    if (FILE* file = own_fopen(kRefusedLocksFile, "re")) {
        refused[std::fread(refused, 1, sizeof refused - 1, file)] = '\0';
        std::fclose(file);
    }
    if (refused[0] == '\0') return false;
    char opened[PATH_MAX] = "";
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), opened, sizeof opened - 1);
    if (length <= 0) return false;
    const std::string_view path(opened, static_cast<size_t>(length));
    for (std::string_view paths = refused; !paths.empty();) {
        const std::string_view line = paths.substr(0, paths.find('\n'));
        if (line == path) return true;
        paths.remove_prefix(std::min(line.size() + 1, paths.size()));
    }
    return false;
}

/// What plan_calls() asked for. Only the thread that asked counts, so that the model and the test's own threads do
/// not move the count; a forked copy of the process does not count either.
struct Plan {
    std::string folder;  ///< without a trailing slash
    std::size_t nth = 0;
    std::function<void()> step;
    pid_t process = 0;
    pthread_t thread{};
    std::vector<std::string> calls;
};

Plan* plan = nullptr;
thread_local bool inside_plan = false;

bool in_folder(std::string_view path) {
    return path == plan->folder ||
           (path.size() > plan->folder.size() && path.starts_with(plan->folder) && path[plan->folder.size()] == '/');
}

/// Whether the call, on `path`, is the one to refuse; runs the step when it is the one to precede.
bool refuses(const char* name, std::string_view path) {
    if (plan == nullptr || inside_plan || getpid() != plan->process || !pthread_equal(pthread_self(), plan->thread) ||
        !in_folder(path))
        return false;
    inside_plan = true;
    plan->calls.push_back(std::string(name) + " " + std::string(path));
    const bool chosen = plan->calls.size() == plan->nth;
    if (chosen && plan->step) plan->step();
    inside_plan = false;
    return chosen && !plan->step;
}

bool refuses(const char* name, const char* path) {
    return path != nullptr && plan != nullptr && refuses(name, std::string_view(path));
}

bool refuses(const char* name, int descriptor) {
    return plan != nullptr && !inside_plan && refuses(name, std::string_view(path_of(descriptor)));
}

template <typename Result>
Result refuse(int error) {
    errno = error;
    return static_cast<Result>(-1);
}

}  // namespace

void plan_calls(std::string folder, std::size_t nth, std::function<void()> step) {
    end_plan();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    plan = new Plan{std::move(folder), nth, std::move(step), getpid(), pthread_self(), {}};
}

std::vector<std::string> planned_calls() {
    return plan != nullptr ? plan->calls : std::vector<std::string>{};
}

void end_plan() {
    delete std::exchange(plan, nullptr);
}

ssize_t own_read(int descriptor, void* buffer, size_t size) {
    static const auto real = hidden(own_read, "read");
    return refuses("read", descriptor) ? refuse<ssize_t>(EIO) : real(descriptor, buffer, size);
}

ssize_t own_write(int descriptor, const void* buffer, size_t size) {
    static const auto real = hidden(own_write, "write");
    return refuses("write", descriptor) ? refuse<ssize_t>(ENOSPC) : real(descriptor, buffer, size);
}

int own_fsync(int descriptor) {
    static const auto real = hidden(own_fsync, "fsync");
    return refuses("fsync", descriptor) ? refuse<int>(EIO) : real(descriptor);
}

int own_fdatasync(int descriptor) {
    static const auto real = hidden(own_fdatasync, "fdatasync");
    return refuses("fdatasync", descriptor) ? refuse<int>(EIO) : real(descriptor);
}

int own_rename(const char* from, const char* to) {
    static const auto real = hidden(own_rename, "rename");
    return refuses("rename", from) ? refuse<int>(EIO) : real(from, to);
}

int own_unlink(const char* path) {
    static const auto real = hidden(own_unlink, "unlink");
    return refuses("unlink", path) ? refuse<int>(EBUSY) : real(path);
}

int own_fchmod(int descriptor, mode_t mode) {
    static const auto real = hidden(own_fchmod, "fchmod");
    return refuses("fchmod", descriptor) ? refuse<int>(EPERM) : real(descriptor, mode);
}

int own_fstat(int descriptor, struct stat* facts) {
    static const auto real = hidden(own_fstat, "fstat");
    return refuses("fstat", descriptor) ? refuse<int>(EIO) : real(descriptor, facts);
}

int own_lstat(const char* path, struct stat* facts) {
    static const auto real = hidden(own_lstat, "lstat");
    return refuses("lstat", path) ? refuse<int>(EIO) : real(path, facts);
}

int own_close(int descriptor) {
    static const auto real = hidden(own_close, "close");
    const bool refused = refuses("close", descriptor);
    const int result = real(descriptor);
    return refused ? refuse<int>(EIO) : result;
}

int own_fcntl(int descriptor, int command, ...) {
    static const auto real = hidden(own_fcntl, "fcntl");
    va_list arguments;
    va_start(arguments, command);
    void* const argument = va_arg(arguments, void*);
    va_end(arguments);

    if (refuses("fcntl", descriptor) || (takes_a_lock(command, argument) && is_refused_lock(descriptor))) {
        errno = ENOLCK;
        return -1;
    }
    return real(descriptor, command, argument);
}

int own_ioctl(int descriptor, unsigned long request, ...) {
    static const auto real = hidden(own_ioctl, "ioctl");
    va_list arguments;
    va_start(arguments, request);
    void* const argument = va_arg(arguments, void*);
    va_end(arguments);

    const auto error = driver_ioctl(descriptor, request, argument);
    if (!error) return real(descriptor, request, argument);
    if (*error == 0) return 0;
    errno = *error;
    return -1;
}

ssize_t own_pread(int descriptor, void* buffer, size_t size, off_t offset) {
    static const auto real = hidden(own_pread, "pread");
    const ssize_t count = real(descriptor, buffer, size, offset);
    if (count > 0) read_registers(descriptor, offset, {static_cast<std::uint8_t*>(buffer), static_cast<size_t>(count)});
    return count;
}

ssize_t own_pwrite(int descriptor, const void* buffer, size_t size, off_t offset) {
    static const auto real = hidden(own_pwrite, "pwrite");
    if (write_registers(descriptor, offset, {static_cast<const std::uint8_t*>(buffer), size}))
        return static_cast<ssize_t>(size);
    return real(descriptor, buffer, size, offset);
}

int own_open(const char* path, int flags, ...) {
    static const auto real = hidden(own_open, "open");
    const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = creates ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    if (refuses("open", path)) return refuse<int>(EACCES);
    return real(redirected(path), flags, mode);
}

int own_checked_open(const char* path, int flags) {
    return own_open(path, flags);
}

FILE* own_fopen(const char* path, const char* mode) {
    static const auto real = hidden(own_fopen, "fopen");
    return real(redirected(path), mode);
}

int own_uname(utsname* names) {
    static const auto real = hidden(own_uname, "uname");
    const int result = real(names);
    if (FILE* release = result == 0 ? own_fopen(kKernelReleaseFile, "re") : nullptr) {
        names->release[std::fread(names->release, 1, sizeof names->release - 1, release)] = '\0';
        std::fclose(release);
    }
    return result;
}

}  // namespace voka::sim::shim
