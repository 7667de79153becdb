// The initiator's name, in the file from which open-iscsi takes it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "base/log.hpp"
#include "base/text.hpp"
#include "host/saved_file.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"

namespace voka {
namespace {

constexpr std::string_view kNameKey = "InitiatorName=";
constexpr char kTemporaryFile[] = "/etc/iscsi/temp_initiatorname.iscsi";

/// Nothing for any other line, such as a comment that mentions the key.
std::optional<std::string_view> name_in(std::string_view line) {
    line = trim(line);
    if (!line.starts_with(kNameKey)) return std::nullopt;
    return line.substr(kNameKey.size());
}

}  // namespace

std::optional<std::string> read_op_initiator_name() {
    const auto content = SavedFile{kInitiatorNameFile, kTemporaryFile, SavedFile::kSecret}.read();
    if (!content) return std::nullopt;
    for (const std::string& line : *content) {
        if (const auto name = name_in(line); name && !name->empty()) return std::string(*name);
    }
    return "";
}

Status VOKA_op_set_intr_name(std::string_view name) {
    // The file is open-iscsi's: it is not ours to create, and keeps its permissions.
    struct stat file {};
    if (stat(kInitiatorNameFile, &file) != 0) return kFailed;

    const std::string name_line = std::string(kNameKey).append(name);
    return SavedFile{kInitiatorNameFile, kTemporaryFile, file.st_mode & ACCESSPERMS}.edit([&](Lines& content) {
        // It may have gone while the lock was awaited; under the lock, nobody makes it.
        if (access(kInitiatorNameFile, F_OK) != 0) return kFailed;
        for (const std::string& line : content)
            log_debug("%s: str = %s.\n", "VOKA_op_set_intr_name", printable_line(line).c_str());
        const auto holds_name = [](const std::string& line) { return name_in(line).has_value(); };
        if (std::ranges::none_of(content, holds_name)) content.push_back(name_line);
        std::ranges::replace_if(content, holds_name, name_line);
        return kSuccess;
    });
}

}  // namespace voka
