#include "service/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace voka {
namespace {

constexpr mode_t kMode = 0644;
// O_NONBLOCK: a pipe that appears after the check fails to open rather than waits for a reader.
constexpr int kWriting = O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;

/// A symbolic link, or a file that has other names as well: writing it would change what they name.
bool is_link(const struct stat& file) {
    return S_ISLNK(file.st_mode) || (S_ISREG(file.st_mode) && file.st_nlink > 1);
}

/// A disk would be overwritten. A pipe would stall the call while the adapter is locked, or raise SIGPIPE.
bool is_refused(const struct stat& file) {
    return S_ISBLK(file.st_mode) || S_ISFIFO(file.st_mode);
}

}  // namespace

std::optional<OutputFile> OutputFile::open(const std::string& path, int flags) {
    // O_NOFOLLOW refuses a symbolic link with ELOOP. Nothing is emptied before it is known to be no link.
    auto descriptor = FileDescriptor::open(path, kWriting, kMode);
    if (!descriptor && errno != ELOOP) return std::nullopt;
    struct stat file {};
    if (descriptor && fstat(descriptor.get(), &file) != 0) return std::nullopt;
    if (!descriptor || is_link(file)) {
        // The link goes; whatever takes its place meanwhile is refused.
        descriptor.close();
        if (unlink(path.c_str()) != 0) return std::nullopt;
        descriptor = FileDescriptor::open(path, kWriting | O_EXCL, kMode);
        if (!descriptor || fstat(descriptor.get(), &file) != 0) return std::nullopt;
    }

    if (is_refused(file)) {
        errno = EINVAL;
        return std::nullopt;
    }
    // A device such as /dev/null has nothing to empty.
    if ((flags & O_TRUNC) != 0 && S_ISREG(file.st_mode) && ftruncate(descriptor.get(), 0) != 0) return std::nullopt;
    return OutputFile(std::move(descriptor));
}

std::optional<OutputFile> OutputFile::create(const std::string& path) {
    return open(path, O_TRUNC);
}

std::optional<OutputFile> OutputFile::extend(const std::string& path) {
    return open(path, 0);
}

bool OutputFile::claim(const std::string& path) {
    struct stat file {};
    if (lstat(path.c_str(), &file) == 0 && !is_link(file)) {
        if (!is_refused(file)) return true;
        errno = EINVAL;
        return false;
    }
    // Made before the tool runs, a file of the library's own leaves no room for a link that would be put there
    // meanwhile, and that the tool would follow.
    auto own = extend(path);
    return own && own->finish();
}

void OutputFile::discard(const std::string& path) {
    struct stat file {};
    if (lstat(path.c_str(), &file) != 0 || S_ISREG(file.st_mode) || S_ISLNK(file.st_mode)) VOKA_delete_file(path);
}

bool OutputFile::write(ByteView bytes) {
    return descriptor_.write_all({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace voka
