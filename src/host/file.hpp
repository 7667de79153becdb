// Descriptors and whole files.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/status.hpp"

namespace voka {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    FileDescriptor& operator=(FileDescriptor other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    ~FileDescriptor() { close(); }

    /// open(2), never inherited by the programs that the process runs.
    static FileDescriptor open(const std::string& path, int flags, mode_t mode = 0);

    explicit operator bool() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

    /// Everything from the current position on; nothing after an error.
    std::optional<std::string> read_all() const;
    /// False unless every byte was written.
    [[nodiscard]] bool write_all(std::string_view bytes) const;
    /// False when closing brings a failed write to light.
    bool close() noexcept;

private:
    int descriptor_ = -1;
};

std::optional<std::string> read_file(const std::string& path);

/// What the log says before the library opens one of its own files.
void log_opening(const std::string& path, const char* mode) noexcept;

/// Writes into a file that exists, such as an attribute in sysfs.
Status write_attribute(const std::string& path, std::string_view text);

/// The sorted names in a directory; none when it cannot be read.
std::vector<std::string> list_directory(const std::string& path);

/// A missing file is no error. False, with errno, when something is still there.
bool VOKA_delete_file(const std::string& path);

}  // namespace voka
