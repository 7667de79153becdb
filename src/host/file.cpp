#include "host/file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "base/log.hpp"

namespace voka {

FileDescriptor FileDescriptor::open(const std::string& path, int flags, mode_t mode) {
    return FileDescriptor(::open(path.c_str(), flags | O_CLOEXEC, mode));
}

std::optional<std::string> FileDescriptor::read_all() const {
    std::string content;
    char piece[16384];
    for (;;) {
        const ssize_t count = TEMP_FAILURE_RETRY(::read(descriptor_, piece, sizeof piece));
        if (count < 0) return std::nullopt;
        if (count == 0) return content;
        content.append(piece, count);
    }
}

bool FileDescriptor::write_all(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::write(descriptor_, bytes.data(), bytes.size()));
        if (count <= 0) return false;
        bytes.remove_prefix(count);
    }
    return true;
}

bool FileDescriptor::close() noexcept {
    return descriptor_ < 0 || ::close(std::exchange(descriptor_, -1)) == 0;
}

void log_opening(const std::string& path, const char* mode) noexcept {
    log_debug("%s: opening %s in %s mode\n", "VOKA_file_open", path.c_str(), mode);
}

std::optional<std::string> read_file(const std::string& path) {
    const auto file = FileDescriptor::open(path, O_RDONLY);
    return file ? file.read_all() : std::nullopt;
}

Status write_attribute(const std::string& path, std::string_view text) {
    auto file = FileDescriptor::open(path, O_WRONLY | O_TRUNC);
    return file && file.write_all(text) && file.close() ? kSuccess : kFailed;
}

std::vector<std::string> list_directory(const std::string& path) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(path.c_str()), closedir);
    while (const dirent* entry = directory ? readdir(directory.get()) : nullptr) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    std::ranges::sort(names);
    return names;
}

bool VOKA_delete_file(const std::string& path) {
    if (unlink(path.c_str()) != 0) return errno == ENOENT;
    log_debug("%s: %s deleted\n", __func__, path.c_str());
    return true;
}

}  // namespace voka
