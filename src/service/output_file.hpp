// The file into which a retrieval goes: opened once, and with every write checked.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/bytes.hpp"
#include "host/file.hpp"

namespace voka {

class OutputFile {
public:
    /// Creates the file, or empties it. Nothing, with errno saying why, when that fails or it is a disk or a pipe.
    static std::optional<OutputFile> create(const std::string& path);

    /// The same, but what the file holds stays, and the writes follow it.
    static std::optional<OutputFile> extend(const std::string& path);

    /// Whether `path` may become a retrieval's output: it is no disk and no pipe. False, with errno saying why.
    static bool may_replace(const std::string& path);

    /// Deletes what an earlier retrieval left at `path`. A device or a pipe of that name stays.
    static void discard(const std::string& path);

    /// Appends. False, with errno saying why, unless every byte was written.
    [[nodiscard]] bool write(ByteView bytes);

    /// Closes the file. Some file systems report a full disk only now, so a retrieval has not succeeded before this.
    [[nodiscard]] bool finish() { return descriptor_.close(); }

private:
    explicit OutputFile(FileDescriptor descriptor) : descriptor_(std::move(descriptor)) {}
    static std::optional<OutputFile> open(const std::string& path, int flags);

    FileDescriptor descriptor_;
};

}  // namespace voka
