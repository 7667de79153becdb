// The file into which a retrieval goes: opened once, and with every write checked.
//
// The library runs as root, and a client may name a path in a folder that others can write. A link there (a symbolic
// one, or another name of someone's file) would have the library write whatever the link names, so a link at the path
// gives way to a file of the library's own; the link's target is never opened.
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

    /// For a tool that writes the file itself: a link at `path`, or nothing, gives way to an empty file, and a file
    /// stays as it is.
    /// False, with errno saying why, when `path` may not become a retrieval's output.
    static bool claim(const std::string& path);

    /// Deletes what an earlier retrieval left at `path`. A device or a pipe of that name stays.
    static void discard(const std::string& path);

    /// Appends. False, with errno saying why, unless every byte was written.
    [[nodiscard]] bool write(ByteView bytes);

    /// Closes the file. Some file systems report a full disk only now, so a retrieval has not succeeded before this.
    [[nodiscard]] bool finish() { return descriptor_.close(); }

private:
    explicit OutputFile(FileDescriptor descriptor) : descriptor_(std::move(descriptor)) {}
    /// `flags` may hold O_TRUNC.
    static std::optional<OutputFile> open(const std::string& path, int flags);

    FileDescriptor descriptor_;
};

}  // namespace voka
