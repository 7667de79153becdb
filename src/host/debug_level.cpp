#include "host/debug_level.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "base/log.hpp"
#include "base/number.hpp"
#include "base/text.hpp"
#include "host/saved_file.hpp"
#include "tree/values.hpp"

namespace voka {
namespace {

constexpr char kLevelFile[] = "/etc/opt/voka/libvoka.conf";
constexpr mode_t kLevelFileMode = 0644;
// Like every file of the library's own, it is replaced whole: a process killed while writing it leaves the old one.
constexpr SavedFile kLevelFileStore{kLevelFile, "/etc/opt/voka/temp_libvoka.conf", SavedFile::kPublic};
constexpr char kKey[] = "VOKALogLevel ";
constexpr char kComment[] =
    "#VOKALogLevel: Control the number of messages logged to the voka2d.log file.\n"
    "#Possible values are 0 - Disabled, 1 - FATAL, 2 - CRITICAL, 3 - ERROR, 4 - WARNING, 5 - INFORMATION, 6 - DEBUG.\n";

constexpr bool is_level(int level) {
    return level >= static_cast<int>(LogLevel::disabled) && level <= static_cast<int>(LogLevel::debug);
}

/// Writes the file with the current level.
Status VOKA_set_debug_level() {
    log_debug("%s: opening %s in %s mode\n", "VOKA_file_open", kLevelFile, "w");
    return kLevelFileStore.write(std::string(kComment) + kKey + std::to_string(voka_debug_level)) ? kSuccess : kFailed;
}

/// The number after the line's first word.
int level_in(std::string_view line) {
    auto pieces = split(line, ' ');
    std::erase(pieces, "");
    return pieces.size() > 1 ? leading_int(pieces[1]) : 0;
}

/// Takes the level of a line that holds the key; a number outside the levels is written over.
void adopt_level(std::string_view line) {
    if (!contains(line, kKey)) return;
    if (const int level = level_in(line); is_level(level)) {
        voka_debug_level = level;
    } else {
        VOKA_set_debug_level();
    }
}

Status VOKA_get_debug_level() {
    // The file is read through a buffer of 256 bytes: a longer line comes in pieces, each read as a line of its own.
    constexpr std::size_t kLongestPiece = 255;
    log_debug("%s: opening %s in %s mode\n", "VOKA_file_open", kLevelFile, "r");
    const std::ifstream file(kLevelFile);
    if (!file) return kFailed;
    std::ostringstream content;
    content << file.rdbuf();

    for (std::string_view line : lines(content.view())) {
        for (; !line.empty(); line.remove_prefix(std::min(line.size(), kLongestPiece))) {
            adopt_level(line.substr(0, kLongestPiece));
        }
    }
    return kSuccess;
}

}  // namespace

void VOKA_update_loglevel() {
    if (VOKA_get_debug_level() != kSuccess) VOKA_set_debug_level();
    chmod(kLevelFile, kLevelFileMode);
}

Status handle_VOKADebugLevel(Node& property, Value& value, Operation operation) {
    if (operation == Operation::get) {
        VOKA_get_debug_level();
        return answer(property, value, voka_debug_level);
    }

    // A client's text has been checked against the levels; a replayed one is taken as it comes, CR LF and all.
    // The new level is in force while the file is written, and filters the entries of that write.
    const int old_level = std::exchange(voka_debug_level, leading_int(value));
    // Every get and every start read the level back from the file, so one that the file did not take would not hold.
    if (VOKA_set_debug_level() != kSuccess) {
        voka_debug_level = old_level;
        return fail(VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
    }
    property.set_value(value);
    return kSuccess;
}

}  // namespace voka
