#include "service/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

namespace voka {

std::optional<OutputFile> OutputFile::create(const std::string& path) {
    constexpr mode_t kMode = 0644;
    auto descriptor = FileDescriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOCTTY, kMode);
    if (!descriptor) return std::nullopt;
    return OutputFile(std::move(descriptor));
}

void OutputFile::discard(const std::string& path) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0 || S_ISREG(file.st_mode)) VOKA_delete_file(path);
}

bool OutputFile::write(ByteView bytes) {
    return descriptor_.write_all({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace voka
