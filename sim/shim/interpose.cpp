// The C library's functions that the simulated host takes over. They are preloaded into the programs
// that run on the host, and linked into the tests.
//
// The system's headers declare these names with attributes, inline checkers and redirections that
// vary with the build flags, so each is defined under a name of our own and given its symbol by label.

#undef _FORTIFY_SOURCE  // it would bring a definition of open() of its own

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "sim/channel/message.hpp"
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

}  // namespace

int own_fcntl(int descriptor, int command, ...) {
    static const auto real = hidden(own_fcntl, "fcntl");
    va_list arguments;
    va_start(arguments, command);
    void* const argument = va_arg(arguments, void*);
    va_end(arguments);

    if (takes_a_lock(command, argument) && is_refused_lock(descriptor)) {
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
