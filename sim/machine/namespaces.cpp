#include "sim/machine/namespaces.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "sim/machine/files.hpp"
#include "sim/model/image.hpp"

namespace voka::sim {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

constexpr const char* kPrivateDirectories[] = {
    "/sys", "/etc/iscsi", "/etc/sysconfig", "/etc/opt", "/var/opt", "/opt/Quenmar", "/lib/firmware",
};

constexpr const char* kMemorySource = "voka-sim";

constexpr const char* kAdvice =
    "The simulated host needs user, mount and network namespaces. Allow them with\n"
    "  sysctl kernel.unprivileged_userns_clone=1 user.max_user_namespaces=15000\n"
    "  sysctl kernel.apparmor_restrict_unprivileged_userns=0   (where it exists)\n"
    "or start a container with\n"
    "  --security-opt seccomp=unconfined --security-opt apparmor=unconfined";

void unshare_namespaces() {
    const uid_t user = geteuid();
    const gid_t group = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) == 0) {
        write_file("/proc/self/setgroups", "deny");
        write_file("/proc/self/uid_map", printed("0 %u 1", user));
        write_file("/proc/self/gid_map", printed("0 %u 1", group));
    } else {
        // Root can do without a user namespace.
        checked(user == 0 ? unshare(CLONE_NEWNS | CLONE_NEWNET) : -1, "unshare");
    }
    checked(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), "make the mounts private");
}

void mount_memory(const fs::path& directory, const std::string& options) {
    checked(mount(kMemorySource, directory.c_str(), "tmpfs", 0, options.c_str()), "mount " + directory.string());
}

void bring_back(const fs::path& original, const fs::path& place) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(original, error);
    if (!fs::exists(status)) return;
    if (fs::is_symlink(status)) return fs::copy_symlink(original, place);
    if (fs::is_directory(status))
        fs::create_directory(place);
    else
        write_file(place, "");
    checked(mount(original.c_str(), place.c_str(), nullptr, MS_BIND | MS_REC, nullptr), "bind " + place.string());
}

/// Hides a folder under one in memory, through which only the named entries still show.
void cover(const fs::path& directory, const Names& shown) {
    const int original = checked(open(directory.c_str(), O_PATH | O_CLOEXEC), directory);
    mount_memory(directory, "mode=755");
    for (const std::string& name : shown)
        bring_back(printed("/proc/self/fd/%d/%s", original, name.c_str()), directory / name);
    close(original);
}

/// Lets entries be added to one of the machine's folders without the machine seeing them.
void make_extensible(const fs::path& directory) {
    static Names done;
    if (!done.insert(directory).second) return;
    Names entries;
    for (const auto& entry : fs::directory_iterator(directory)) entries.insert(entry.path().filename());
    cover(directory, entries);
}

void make_devices() {
    cover("/dev", {"null", "zero", "full", "random", "urandom", "tty", "pts", "fd", "stdin", "stdout", "stderr"});
    make_directories("/dev/shm");
    make_link("/dev/ptmx", "pts/ptmx");
}

}  // namespace

void enter_namespaces() {
    try {
        unshare_namespaces();
    } catch (const std::system_error& error) {
        throw std::runtime_error(printed("%s\n%s", error.what(), kAdvice));
    }
    make_devices();
    for (const char* directory : kPrivateDirectories) make_private(directory);
}

void make_private(const std::string& directory, const std::vector<std::string>& kept) {
    const fs::path place = fs::weakly_canonical(directory);
    if (!fs::exists(place)) {
        fs::path parent = place.parent_path();
        while (!fs::exists(parent)) parent = parent.parent_path();
        // A mount on the root would not be seen, and the folder would be made on the machine.
        if (parent == parent.root_path()) throw std::runtime_error("the machine has no folder to hold " + directory);
        make_extensible(parent);
        fs::create_directories(place);
    }
    Names shown;
    for (const std::string& path : kept) {
        const fs::path below = fs::weakly_canonical(path).lexically_relative(place);
        if (!below.empty() && *below.begin() != ".." && *below.begin() != ".") shown.insert(*below.begin());
    }
    cover(place, shown);
}

void protect_machine(const std::string& writable_directory) {
    const char* const writable = writable_directory.c_str();
    checked(mount(writable, writable, nullptr, MS_BIND | MS_REC, nullptr), "bind " + writable_directory);
    mount_attr read_only{.attr_set = MOUNT_ATTR_RDONLY};
    checked(mount_setattr(AT_FDCWD, "/", AT_RECURSIVE, &read_only, sizeof read_only), "make the mounts read-only");

    const auto reopen = [](const std::string& directory) {
        mount_attr read_write{.attr_clr = MOUNT_ATTR_RDONLY};
        checked(mount_setattr(AT_FDCWD, directory.c_str(), 0, &read_write, sizeof read_write), "reopen " + directory);
    };
    reopen(writable_directory);
    std::ifstream mounts("/proc/self/mounts");
    for (std::string source, directory, rest; std::getline(mounts >> source >> directory, rest);)
        if (source == kMemorySource) reopen(directory);
}

void limit_space(const std::string& directory, std::size_t bytes) {
    make_directories(directory);
    mount_memory(directory, printed("mode=755,size=%zu", bytes));
}

}  // namespace voka::sim
