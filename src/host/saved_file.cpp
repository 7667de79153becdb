#include "host/saved_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/log.hpp"
#include "base/text.hpp"
#include "host/file.hpp"

namespace voka {
namespace {

/// The lock belongs to the descriptor, so it outlasts a read of the same file through another.
bool voka_lock_file(const FileDescriptor& file) {
    struct flock whole_file = {.l_type = F_WRLCK, .l_whence = SEEK_SET};
    if (TEMP_FAILURE_RETRY(fcntl(file.get(), F_OFD_SETLKW, &whole_file)) == 0) return true;
    log_error("%s Failed to get file lock\n", __func__);
    return false;
}

bool still_named(const FileDescriptor& file, const char* path) {
    struct stat opened {};
    struct stat named {};
    return fstat(file.get(), &opened) == 0 && stat(path, &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

/// The write lock on a saved file. A missing file is created to carry it, and goes again unless it was replaced.
class Lock {
public:
    explicit Lock(const SavedFile& saved) : path_(saved.path) {
        // Whoever held the lock may have replaced or removed the file: then the lock on the old one guards nothing.
        do {
            file_ = FileDescriptor::open(path_, O_RDWR);
            created_ = !file_ && errno == ENOENT;
            if (created_) file_ = FileDescriptor::open(path_, O_RDWR | O_CREAT, saved.mode);
            refused_ = file_ && !voka_lock_file(file_);
            if (refused_) release();
        } while (file_ && !still_named(file_, path_));
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() { release(); }

    /// Not open when the lock could not be had.
    const FileDescriptor& file() const { return file_; }
    /// Whether the file opened, but the lock was refused.
    bool refused() const { return refused_; }
    /// Whether the file did not exist before the lock made it.
    bool created() const { return created_; }

private:
    /// A file made only to carry the lock goes with it, also when the lock was refused.
    void release() {
        if (created_ && still_named(file_, path_) && lseek(file_.get(), 0, SEEK_END) == 0) unlink(path_);
        file_.close();
    }

    const char* path_;
    FileDescriptor file_;
    bool created_ = false;
    bool refused_ = false;
};

std::optional<Lines> lines_of(const std::optional<std::string>& content) {
    if (!content) return std::nullopt;
    const auto views = lines(*content);
    return Lines(views.begin(), views.end());
}

/// Makes a rename last. The new content is in place whether or not this works.
void sync_directory_of(const std::string& path) {
    const auto directory = FileDescriptor::open(path.substr(0, path.rfind('/') + 1), O_RDONLY | O_DIRECTORY);
    if (directory) fsync(directory.get());
}

/// A file that cannot be written (a full disk, a read-only directory) is the client's to know of, not only the log's.
Status refuse_write() {
    return fail(VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
}

Status replace(const SavedFile& saved, std::string_view text) {
    // Always a new file: somebody may hold a leftover open, or have put a link in its place.
    unlink(saved.temporary_path);
    auto file = FileDescriptor::open(saved.temporary_path, O_WRONLY | O_CREAT | O_EXCL, saved.mode);
    const bool written =
        file && fchmod(file.get(), saved.mode) == 0 && file.write_all(text) && fsync(file.get()) == 0 && file.close();
    if (!written || std::rename(saved.temporary_path, saved.path) != 0) {
        log_error("%s: Failed to write %s: %s\n", __func__, saved.path, std::strerror(errno));
        unlink(saved.temporary_path);
        return refuse_write();
    }
    sync_directory_of(saved.path);
    return kSuccess;
}

/// Nothing when a line holds a line feed: it would come back as two.
std::optional<std::string> text_of(const Lines& content) {
    std::string text;
    for (const std::string& line : content) {
        if (contains(line, "\n")) return std::nullopt;
        text += line + '\n';
    }
    return text;
}

/// Where `line` stands in `content`, looked for from `from` on and then before it.
std::optional<std::size_t> place_of(const Lines& content, const std::string& line, std::size_t from) {
    const auto after =
        std::find(content.begin() + static_cast<std::ptrdiff_t>(std::min(from, content.size())), content.end(), line);
    if (after != content.end()) return after - content.begin();
    const auto before = std::ranges::find(content, line);
    if (before != content.end()) return before - content.begin();
    return std::nullopt;
}

/// Undoes, on what another process has made of the file since, an edit that turned `old` into `written`: a line
/// that the edit dropped goes back after the line before it, one that it changed or added is as it was again, and
/// the other's lines stay where they are.
Lines undo_edit(const Lines& old, const Lines& written, Lines current) {
    std::size_t next_written = 0;
    std::size_t place = 0;  // where a dropped line goes back
    for (std::size_t i = 0; i < old.size(); ++i) {
        const bool kept = next_written < written.size() && old[i] == written[next_written];
        const bool changed =
            !kept && next_written < written.size() &&
            std::find(old.begin() + static_cast<std::ptrdiff_t>(i) + 1, old.end(), written[next_written]) == old.end();
        if (!kept && !changed) {
            current.insert(current.begin() + static_cast<std::ptrdiff_t>(std::min(place, current.size())), old[i]);
            ++place;
            continue;
        }
        const auto found = place_of(current, written[next_written++], place);
        if (!found) continue;  // the other process changed or dropped it
        current[*found] = old[i];
        place = *found + 1;
    }
    for (; next_written < written.size(); ++next_written) {
        if (const auto added = place_of(current, written[next_written], 0)) {
            current.erase(current.begin() + static_cast<std::ptrdiff_t>(*added));
        }
    }
    return current;
}

}  // namespace

std::optional<Lines> SavedFile::read() const {
    return lines_of(read_file(path));
}

Status SavedFile::edit(const std::function<Status(Lines&)>& change, const std::function<void(Trouble)>& complain,
                       Before* before) const {
    const Lock lock(*this);
    if (!lock.file()) {
        if (lock.refused() && complain) complain(Trouble::unlocked);
        if (!lock.refused()) log_error("%s: Failed to open %s: %s\n", __func__, path, std::strerror(errno));
        return refuse_write();
    }
    const auto bytes = lock.file().read_all();
    const auto old_lines = lines_of(bytes);
    if (!old_lines) {
        if (complain) complain(Trouble::unreadable);
        return kFailed;
    }
    fchmod(lock.file().get(), mode);  // also when no line changes

    Lines after = *old_lines;
    const Status status = change(after);
    if (status != kSuccess || after == *old_lines) return status;
    const auto text = text_of(after);
    if (!text) return kFailed;
    const Status written = replace(*this, std::string_view(*text));
    if (written == kSuccess && before != nullptr) {
        *before = {.taken = true, .content = lock.created() ? std::nullopt : bytes, .written = *text};
    }
    return written;
}

Status SavedFile::put_back(const Before& before) const {
    if (!before.taken) return kSuccess;
    const Lock lock(*this);
    if (!lock.file()) return refuse_write();
    if (lock.created()) return kSuccess;  // another process removed the file meanwhile, and that stands
    const auto current = lock.file().read_all();
    if (!current) return kFailed;
    std::optional<std::string> content = before.content;
    if (*current != before.written) {
        const Lines merged = undo_edit(lines_of(content.value_or("")).value(), lines_of(before.written).value(),
                                       lines_of(current).value());
        // A file that the edit made goes again only when nobody else has put lines in it.
        content = merged.empty() && !before.content ? std::nullopt : text_of(merged);
    }
    if (!content) {
        VOKA_delete_file(path);
        return access(path, F_OK) != 0 ? kSuccess : refuse_write();
    }
    return replace(*this, std::string_view(*content));
}

Status SavedFile::append(const std::string& line) const {
    return edit([&](Lines& content) {
        content.push_back(line);
        return kSuccess;
    });
}

Status SavedFile::rewrite() const {
    const Lock lock(*this);
    if (!lock.file()) return refuse_write();
    const auto bytes = lock.file().read_all();
    return bytes ? replace(*this, std::string_view(*bytes)) : kFailed;
}

void SavedFile::remove() const {
    if (access(path, F_OK) != 0) return;
    const Lock lock(*this);
    VOKA_delete_file(path);
}

}  // namespace voka
