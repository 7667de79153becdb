#include "sim/machine/files.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/channel/message.hpp"

namespace voka::sim {
namespace {

namespace fs = std::filesystem;

fs::path located(const std::string& path) {
    return path == kScsiListPath ? kScsiListStandIn : path;
}

}  // namespace

void write_file(const std::string& path, std::string_view content) {
    // Made absolute first, so that a bare file name has a parent folder too.
    fs::create_directories(fs::absolute(located(path)).parent_path());
    std::ofstream file(located(path), std::ios::binary);
    // Flushes before the check, since an error on closing would go unnoticed.
    file << content << std::flush;
    checked(file ? 0 : -1, "write " + path);
}

std::string read_file(const std::string& path) {
    std::ostringstream content;
    // A file that cannot be opened adds nothing, which leaves "".
    content << std::ifstream(located(path), std::ios::binary).rdbuf();
    return content.str();
}

bool file_exists(const std::string& path) {
    return fs::exists(located(path));
}

void make_directories(const std::string& path) {
    fs::create_directories(path);
}

void make_link(const std::string& path, const std::string& target) {
    fs::create_directories(fs::path(path).parent_path());
    // Creating a symlink fails if the name is taken.
    fs::remove(path);
    fs::create_symlink(target, path);
}

void remove_path(const std::string& path) {
    fs::remove_all(located(path));
}

int checked(int result, const std::string& what) {
    if (result < 0) throw std::system_error(errno, std::generic_category(), what);
    return result;
}

}  // namespace voka::sim
