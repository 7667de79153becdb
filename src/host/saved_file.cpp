#include "host/saved_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/log.hpp"
#include "base/text.hpp"
#include "host/file.hpp"
#include "host/line_pairs.hpp"

namespace voka {
namespace {

/// The lock belongs to the descriptor, so it outlasts a read of the same file through another.
bool voka_lock_file(const FileDescriptor& file) {
    struct flock whole_file = {.l_type = F_WRLCK, .l_whence = SEEK_SET};
    if (TEMP_FAILURE_RETRY(fcntl(file.get(), F_OFD_SETLKW, &whole_file)) == 0) return true;
    log_error("%s Failed to get file lock\n", __func__);
    return false;
}

/// Whether `path` itself, not what a link there points at, names the file open in `file`.
bool still_named(const FileDescriptor& file, const char* path) {
    struct stat opened {};
    struct stat named {};
    return fstat(file.get(), &opened) == 0 && lstat(path, &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

bool is_missing(const char* path) {
    struct stat named {};
    return lstat(path, &named) != 0 && errno == ENOENT;
}

/// Opens the regular file at `path`, and nothing else: a link there is not followed (ELOOP), a fifo is not waited on
/// and a device not taken as the terminal, and what is no regular file is closed again unread (EINVAL).
FileDescriptor open_own(const char* path, int flags, mode_t mode = 0) {
    auto file = FileDescriptor::open(path, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, mode);
    struct stat facts {};
    if (!file) return file;
    const bool regular = fstat(file.get(), &facts) == 0 && S_ISREG(facts.st_mode);
    if (regular) return file;
    const int why = errno;
    file.close();
    errno = facts.st_mode != 0 ? EINVAL : why;
    return file;
}

/// The write lock on a saved file. A missing file is not created to carry it, since a reader would take the empty
/// file for a saved one: its lock is held on a file of its own beside it, the carrier. Only a process that holds the
/// carrier's lock removes it: another may hold it, or wait for it, whenever this one does not.
class Lock {
public:
    explicit Lock(const SavedFile& saved) : path_(saved.path), carrier_(saved.lock_path()) {
        // Whoever held the lock may have replaced, removed or made the file: then the lock taken guards nothing.
        for (;;) {
            file_ = open_own(path_, O_RDWR);
            missing_ = !file_ && errno == ENOENT;
            if (missing_) file_ = open_own(carrier_.c_str(), O_RDWR | O_CREAT, saved.mode);
            if (!file_) return;
            held_ = voka_lock_file(file_);
            // A carrier that this process made stays then: another may have locked it meanwhile. The next lock of
            // the missing file takes it, and it goes with that lock.
            refused_ = !held_;
            if (refused_) file_.close();
            if (!file_ || guards()) return;
            release();
        }
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() { release(); }

    /// Not open when the lock could not be had (errno says why, unless the lock was refused). Empty when the saved
    /// file does not exist.
    const FileDescriptor& file() const { return file_; }
    /// Whether the file opened, but the lock was refused.
    bool refused() const { return refused_; }
    /// Whether the saved file did not exist when the lock was had.
    bool created() const { return missing_; }

private:
    bool guards() const {
        if (!missing_) return still_named(file_, path_);
        return still_named(file_, carrier_.c_str()) && is_missing(path_);
    }

    /// The carrier goes with the lock that it carried, while its name is still its own.
    void release() {
        if (held_ && missing_ && still_named(file_, carrier_.c_str())) unlink(carrier_.c_str());
        held_ = false;
        file_.close();
    }

    const char* path_;
    std::string carrier_;
    FileDescriptor file_;
    bool missing_ = false;
    bool held_ = false;
    bool refused_ = false;
};

std::optional<Lines> lines_of(const std::optional<std::string>& content) {
    if (!content) return std::nullopt;
    const auto views = lines(*content);
    return Lines(views.begin(), views.end());
}

/// Makes a rename last. The new content is in place whether or not this works.
void sync_directory_of(const std::string& path) {
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const auto directory = FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY);
    if (!directory || fsync(directory.get()) != 0)
        log_error("%s: Failed to sync %s: %s\n", "replace", folder.c_str(), std::strerror(errno));
}

/// A file that cannot be written (a full disk, a read-only directory) is the client's to know of, not only the log's.
Status refuse_write() {
    return fail(VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
}

/// Writes the temporary file and renames it over the saved one. When that fails, errno says why.
bool write_whole(const SavedFile& saved, std::string_view text) {
    // Always a new file: somebody may hold a leftover open, or have put a link in its place.
    unlink(saved.temporary_path);
    auto file = FileDescriptor::open(saved.temporary_path, O_WRONLY | O_CREAT | O_EXCL, saved.mode);
    const bool written =
        file && fchmod(file.get(), saved.mode) == 0 && file.write_all(text) && fsync(file.get()) == 0 && file.close();
    if (written && std::rename(saved.temporary_path, saved.path) == 0) {
        sync_directory_of(saved.path);
        return true;
    }
    const int why = errno;
    unlink(saved.temporary_path);
    errno = why;
    return false;
}

/// Whether the temporary file can be made, as a change of a missing file would make it; it goes again, so that the
/// file stays missing.
bool can_write(const SavedFile& saved) {
    unlink(saved.temporary_path);
    auto file = FileDescriptor::open(saved.temporary_path, O_WRONLY | O_CREAT | O_EXCL, saved.mode);
    const bool made = static_cast<bool>(file);
    const bool written = made && fsync(file.get()) == 0 && file.close();
    const int why = errno;
    if (made) unlink(saved.temporary_path);
    errno = why;
    if (!written) log_error("%s: Failed to write %s: %s\n", "replace", saved.path, std::strerror(why));
    return written;
}

Status replace(const SavedFile& saved, std::string_view text) {
    if (write_whole(saved, text)) return kSuccess;
    log_error("%s: Failed to write %s: %s\n", __func__, saved.path, std::strerror(errno));
    return refuse_write();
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

/// A file's lines, and whether the last of them lacks its line feed.
struct Content {
    Lines lines;
    bool unfinished = false;
};

Content content_of(std::string_view bytes) {
    return {lines_of(std::string(bytes)).value(), !bytes.empty() && bytes.back() != '\n'};
}

/// For each written line, the line of `current` that stands in its place: itself where it is kept, else, among the
/// lines between the two kept lines around it, the one at its own position there (the other changed it); none for
/// a line that has no such line (the other removed it).
std::vector<std::optional<std::size_t>> places_of(const std::vector<std::optional<std::size_t>>& in_current,
                                                  std::size_t current_size) {
    std::vector<std::optional<std::size_t>> place(in_current.size());
    std::size_t next = 0;  // the first current line after the last kept one
    for (std::size_t j = 0; j < in_current.size();) {
        if (in_current[j]) {
            place[j] = in_current[j];
            next = *in_current[j] + 1;
            ++j;
            continue;
        }
        std::size_t end = j;
        while (end < in_current.size() && !in_current[end]) ++end;
        const std::size_t gap_end = end < in_current.size() ? *in_current[end] : current_size;
        for (; j < end; ++j, ++next) {
            if (next < gap_end) place[j] = next;
        }
    }
    return place;
}

/// Undoes, on what another process has made of the file since, an edit that turned `old` into `written`: a line
/// that the edit dropped goes back after the place of the line before it, also when the other changed or removed
/// that one; one that it changed has its old text again, one that it added goes, and the other's lines stay where
/// they are. A line of the edit's that the other changed or removed stays as the other left it. The last line lacks
/// its line feed only when it lacked it where it came from.
std::string undo_edit(const Content& old, const Lines& written, const Content& current) {
    const auto in_old = pairs_of(written, old.lines);          // none for a line that the edit wrote anew
    const auto in_current = pairs_of(written, current.lines);  // none for one that the other changed or removed
    const auto places = places_of(in_current, current.lines.size());
    // Where in `old` the next line that the edit kept stands, for each written line.
    std::vector<std::size_t> next_kept(written.size() + 1, old.lines.size());
    for (std::size_t j = written.size(); j-- > 0;) next_kept[j] = in_old[j] ? *in_old[j] : next_kept[j + 1];

    std::vector<std::vector<std::size_t>> put_before(current.lines.size() + 1);  // old lines back before each one
    std::vector<bool> undone(current.lines.size());                              // current lines that the edit wrote
    std::vector<bool> old_last(current.lines.size());  // current lines that are the old last line, untouched
    std::size_t place = 0;                             // just after the place of the last written line
    std::size_t next_old = 0;
    const auto put_back_dropped = [&](std::size_t until) {
        for (; next_old < until; ++next_old) put_before[place].push_back(next_old);
    };
    for (std::size_t j = 0; j < written.size(); ++j) {
        if (in_old[j]) {
            put_back_dropped(*in_old[j]);
            ++next_old;
            if (in_current[j] && *in_old[j] + 1 == old.lines.size()) old_last[*in_current[j]] = true;
        } else {
            // The line that it replaced, if any, goes back in its stead, unless the other changed it since.
            const bool replaced = next_old < next_kept[j];
            if (replaced && in_current[j]) put_before[*in_current[j]].push_back(next_old);
            if (replaced) ++next_old;
            if (in_current[j]) undone[*in_current[j]] = true;
        }
        if (places[j]) place = *places[j] + 1;
    }
    put_back_dropped(old.lines.size());

    std::string text;
    bool unfinished = false;
    const auto add = [&](const std::string& line, bool lacked_line_feed) {
        text += line;
        text += '\n';
        unfinished = lacked_line_feed;
    };
    for (std::size_t k = 0; k <= current.lines.size(); ++k) {
        for (const std::size_t i : put_before[k]) add(old.lines[i], old.unfinished && i + 1 == old.lines.size());
        if (k == current.lines.size() || undone[k]) continue;
        add(current.lines[k], (current.unfinished && k + 1 == current.lines.size()) || (old.unfinished && old_last[k]));
    }
    if (unfinished) text.pop_back();
    return text;
}

}  // namespace

std::optional<Lines> SavedFile::read() const {
    const auto file = open_own(path, O_RDONLY);
    return file ? lines_of(file.read_all()) : std::nullopt;
}

Status SavedFile::edit(const std::function<Status(Lines&)>& change, const std::function<void(Trouble)>& complain,
                       Before* before) const {
    const Lock lock(*this);
    if (!lock.file()) {
        if (lock.refused() && complain) complain(Trouble::unlocked);
        if (!lock.refused()) log_error("%s: Failed to open %s: %s\n", __func__, path, std::strerror(errno));
        return refuse_write();
    }
    // A missing file has no lines: what its carrier holds is no saved content.
    const auto bytes = lock.created() ? std::optional<std::string>("") : lock.file().read_all();
    const auto old_lines = lines_of(bytes);
    if (!old_lines) {
        if (complain) complain(Trouble::unreadable);
        return kFailed;
    }
    // Also when no line changes.
    if (!lock.created() && fchmod(lock.file().get(), mode) != 0)
        log_error("Failed change the permissions for %s file\n", path);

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
        const std::string merged =
            undo_edit(content_of(content.value_or("")), lines_of(before.written).value(), content_of(*current));
        // A file that the edit made goes again only when nobody else has put lines in it.
        content = merged.empty() && !before.content ? std::nullopt : std::optional(merged);
    }
    if (!content) return VOKA_delete_file(path) ? kSuccess : refuse_write();
    return replace(*this, std::string_view(*content));
}

Status SavedFile::append(const std::string& line) const {
    return edit([&](Lines& content) {
        content.push_back(line);
        return kSuccess;
    });
}

bool SavedFile::write(std::string_view text) const {
    const Lock lock(*this);
    return lock.file() && write_whole(*this, text);
}

Status SavedFile::rewrite(const std::function<void(Trouble)>& complain) const {
    const Lock lock(*this);
    if (!lock.file()) {
        if (lock.refused() && complain) complain(Trouble::unlocked);
        return refuse_write();
    }
    if (lock.created()) return can_write(*this) ? kSuccess : refuse_write();
    const auto bytes = lock.file().read_all();
    if (!bytes && complain) complain(Trouble::unreadable);
    return bytes ? replace(*this, std::string_view(*bytes)) : kFailed;
}

std::string SavedFile::lock_path() const {
    return std::string(path) + ".lock";
}

Status SavedFile::remove() const {
    if (is_missing(path)) return kSuccess;
    const Lock lock(*this);
    if (!lock.file()) {
        if (!lock.refused()) log_error("%s: Failed to open %s: %s\n", __func__, path, std::strerror(errno));
        return refuse_write();
    }
    if (lock.created()) return kSuccess;  // another process removed it meanwhile
    if (VOKA_delete_file(path)) return kSuccess;
    log_error("%s: Failed to delete %s: %s\n", __func__, path, std::strerror(errno));
    return refuse_write();
}

}  // namespace voka
