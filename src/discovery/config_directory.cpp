#include "discovery/config_directory.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/log.hpp"
#include "base/status.hpp"
#include "base/text.hpp"
#include "frame/saved_files.hpp"
#include "host/file.hpp"

namespace voka {
namespace {

constexpr mode_t kDirectoryMode = 0644;

struct IscsiFile {
    const SavedFile& file;
    std::size_t fields;
    bool announced;  ///< whether the start logs that it found the file
};

constexpr IscsiFile kIscsiFiles[] = {
    {kSavedTargets, kSavedTargetFields, true},
    {kSavedPortals, kSavedPortalFields, true},
    {kSavedLoginOptions, kSavedLoginOptionFields, false},
};

/// Every line opens with the groups that lead to its initiator.
bool names_an_initiator(std::vector<std::string_view> fields) {
    constexpr std::string_view kGroups[] = {"Tarvex", "iSCSIPhysicalHBA", "LogicalHBA"};
    constexpr std::size_t kLongestName = 34;
    std::erase(fields, "");
    for (std::size_t level = 0; level < std::size(kGroups) && level < fields.size(); ++level) {
        if (!contains(fields[level].substr(0, kLongestName), kGroups[level])) return false;
    }
    return !fields.empty();
}

bool is_corrupted(const IscsiFile& saved, const Lines& content) {
    for (const std::string& line : content) {
        const auto fields = split(line, ',');
        if (fields.size() == saved.fields && names_an_initiator(fields)) continue;
        log_error("%s:tokens = %d, %s corrupted. So deleting it.\n", "VOKA_check_for_corrupted_database",
                  static_cast<int>(fields.size() - 1), saved.file.path);
        return true;
    }
    return false;
}

/// A file with a bad line goes whole: the initiator cannot tell which of its settings still hold.
void VOKA_check_for_corrupted_database() {
    for (const IscsiFile& saved : kIscsiFiles) {
        log_opening(saved.file.path, "r");
        const auto content = saved.file.read();
        if (!content || !is_corrupted(saved, *content)) continue;
        // One that cannot go (its lock refused, the folder read-only) stays, as the log says; the start goes on, with
        // the status that it had.
        const KeptStatus kept;
        if (saved.file.remove() != kSuccess) kept.put_back();
    }
}

}  // namespace

void VOKA_config_dir_permssions() {
    if (mkdir(kConfigDirectory, kDirectoryMode) != 0) chmod(kConfigDirectory, kDirectoryMode);

    VOKA_check_for_corrupted_database();
    // The login options hold secrets too, so their mode is kept as well, though quietly.
    for (const IscsiFile& saved : kIscsiFiles) {
        if (saved.announced) log_opening(saved.file.path, "r");
        if (access(saved.file.path, R_OK) != 0) continue;
        if (saved.announced) log_debug("%s:File %s found.\n", __func__, saved.file.path);
        // Not through a link: the file that it points at is not the library's.
        if (fchmodat(AT_FDCWD, saved.file.path, saved.file.mode, AT_SYMLINK_NOFOLLOW) != 0) {
            log_error("Failed change the permissions for %s file\n", saved.file.path);
        }
    }
}

}  // namespace voka
