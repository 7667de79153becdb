#include "service/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace voka {

bool OutputFile::may_replace(const std::string& path) {
    // A disk would be overwritten. A pipe would stall the call while the adapter is locked, or raise SIGPIPE.
    if (struct stat file{}; stat(path.c_str(), &file) == 0 && (S_ISBLK(file.st_mode) || S_ISFIFO(file.st_mode))) {
        errno = EINVAL;
        return false;
    }
    return true;
}

std::optional<OutputFile> OutputFile::open(const std::string& path, int flags) {
    if (!may_replace(path)) return std::nullopt;

    constexpr mode_t kMode = 0644;
    auto descriptor = FileDescriptor::open(path, O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | flags, kMode);
    if (!descriptor) return std::nullopt;
    return OutputFile(std::move(descriptor));
}

std::optional<OutputFile> OutputFile::create(const std::string& path) {
    return open(path, O_TRUNC);
}

std::optional<OutputFile> OutputFile::extend(const std::string& path) {
    return open(path, 0);
}

void OutputFile::discard(const std::string& path) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0 || S_ISREG(file.st_mode)) VOKA_delete_file(path);
}

bool OutputFile::write(ByteView bytes) {
    return descriptor_.write_all({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace voka
