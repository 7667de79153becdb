#include "discovery/config_directory.hpp"

#include <sys/stat.h>

#include "base/log.hpp"
#include "base/text.hpp"
#include "frame/saved_files.hpp"

namespace voka {
namespace {

constexpr mode_t kDirectoryMode = 0644;

struct IscsiFile {
    const SavedFile& file;
    std::size_t fields;
};

constexpr IscsiFile kIscsiFiles[] = {
    {kSavedTargets, kSavedTargetFields},
    {kSavedPortals, kSavedPortalFields},
    {kSavedLoginOptions, kSavedLoginOptionFields},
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

bool VOKA_check_for_corrupted_database(const IscsiFile& saved, const Lines& content) {
    for (const std::string& line : content) {
        const auto fields = split(line, ',');
        if (fields.size() == saved.fields && names_an_initiator(fields)) continue;
        log_error("%s:tokens = %zu, %s corrupted. So deleting it.\n", __func__, fields.size() - 1, saved.file.path);
        return true;
    }
    return false;
}

}  // namespace

void VOKA_config_dir_permssions() {
    if (mkdir(kConfigDirectory, kDirectoryMode) != 0) chmod(kConfigDirectory, kDirectoryMode);

    for (const IscsiFile& saved : kIscsiFiles) {
        const auto content = saved.file.read();
        if (!content) continue;
        log_debug("%s:File %s found.\n", __func__, saved.file.path);
        if (VOKA_check_for_corrupted_database(saved, *content)) {
            saved.file.remove();
        } else if (chmod(saved.file.path, saved.file.mode) != 0) {
            log_error("Failed change the permissions for %s file\n", saved.file.path);
        }
    }
}

}  // namespace voka
