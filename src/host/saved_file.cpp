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

/// Undoes an edit in a file that another process has changed since: each line that the edit rewrote in place gets
/// its old text back where it now stands, and the other writer's lines stay. An edit that added or took away lines
/// cannot be placed again that way, and the file stays as it is.
std::optional<Lines> undo_in_place(const SavedFile::Before& before, const std::string& now) {
    const auto old_lines = lines_of(before.content);
    const auto written = lines_of(before.written);
    auto lines = lines_of(now);
    if (!old_lines || !written || !lines || old_lines->size() != written->size()) return std::nullopt;
    std::vector<bool> undone(lines->size(), false);
    for (std::size_t i = 0; i < written->size(); ++i) {
        if ((*written)[i] == (*old_lines)[i]) continue;
        for (std::size_t j = 0; j < lines->size(); ++j) {
            if (undone[j] || (*lines)[j] != (*written)[i]) continue;
            (*lines)[j] = (*old_lines)[i];
            undone[j] = true;
            break;
        }
    }
    return lines;
}

Status replace(const SavedFile& saved, const Lines& content) {
    const auto text = text_of(content);
    return text ? replace(saved, std::string_view(*text)) : kFailed;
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
    // Another process may have removed or changed the file since; what it did stays.
    if (lock.created()) return kSuccess;
    if (const auto now = lock.file().read_all(); now && *now != before.written) {
        const auto undone = undo_in_place(before, *now);
        if (!undone) {
            log_error("%s: %s changed meanwhile, and the change cannot be undone in place\n", __func__, path);
            return kFailed;
        }
        return replace(*this, *undone);
    }
    if (!before.content) {
        VOKA_delete_file(path);
        return access(path, F_OK) != 0 ? kSuccess : refuse_write();
    }
    return replace(*this, std::string_view(*before.content));
}

Status SavedFile::append(const std::string& line) const {
    return edit([&](Lines& content) {
        content.push_back(line);
        return kSuccess;
    });
}

Status SavedFile::rewrite() const {
    const Lock lock(*this);
    const auto content = lines_of(lock.file().read_all());
    return content ? replace(*this, *content) : kFailed;
}

void SavedFile::remove() const {
    if (access(path, F_OK) != 0) return;
    const Lock lock(*this);
    VOKA_delete_file(path);
}

}  // namespace voka
