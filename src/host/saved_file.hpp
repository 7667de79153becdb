// The library's own line files in /etc/opt/voka, which all processes share.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.hpp"

namespace voka {

using Lines = std::vector<std::string>;

/// A change takes the lock, writes the temporary file, syncs it and renames it over the old file: a reader, and the
/// next start after a crash, finds the old content or the new.
struct SavedFile {
    static constexpr mode_t kPublic = 0644;
    static constexpr mode_t kSecret = 0600;

    const char* path;
    const char* temporary_path;  ///< of this file alone: the lock on `path` guards it too
    mode_t mode;

    /// Whole lines without their line feeds; nothing when the file is missing or unreadable.
    std::optional<Lines> read() const;

    /// Hands the lines (none of a missing file) to `change` under the lock. When that returns 0 and the lines
    /// differ, they replace the file. Returns the status of `change`, or 1 when the file could not be read or written
    /// (with the last status 319 when it could not be created or written).
    /// A line that holds a line feed cannot be written. `change` may read this file, but not change it.
    /// `complain` may log, in the words of its caller, why nothing changed.
    /// `before`, when given, receives the file's exact bytes as they were, to be put back whole if a later step of
    /// the same action is refused.
    enum class Trouble { unlocked, unreadable };
    struct Before;
    [[nodiscard]] Status edit(const std::function<Status(Lines&)>& change,
                              const std::function<void(Trouble)>& complain = {}, Before* before = nullptr) const;

    /// Writes back, in one rename, the content that an edit replaced: order and every other line stay byte for byte.
    /// A file that did not exist goes again. Does nothing when no edit filled `before`. When another process has
    /// changed the file since, only the edit is undone, so that the other's lines are not lost; a file that it removed
    /// stays removed.
    [[nodiscard]] Status put_back(const Before& before) const;

    [[nodiscard]] Status append(const std::string& line) const;
    /// Makes `text` the whole file, byte for byte, as a change is written. False when it could not be written, with
    /// no last status and no log entry: the caller says what that means.
    [[nodiscard]] bool write(std::string_view text) const;
    /// Writes the file again as it stands, byte for byte: whether a change could be written now, before the firmware
    /// is given one that the file must then follow. A missing file stays missing: only its temporary file is tried.
    /// `complain` as edit() takes it.
    [[nodiscard]] Status rewrite(const std::function<void(Trouble)>& complain = {}) const;
    /// Deletes the file under its lock. 1 with the last status 319, and the file as it was, when the lock could not
    /// be had or the file could not be deleted.
    [[nodiscard]] Status remove() const;
    /// Where the lock of the file is held while the file does not exist.
    std::string lock_path() const;
};

/// A saved file's content before an edit; empty until an edit fills it.
struct SavedFile::Before {
    bool taken = false;                  ///< whether an edit filled it
    std::optional<std::string> content;  ///< the bytes; nothing when the file did not exist
    std::string written{};               ///< what the edit wrote, to tell whether the file changed since
};

}  // namespace voka
