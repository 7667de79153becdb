#pragma once

#include <string>
#include <string_view>

/// The simulated host's files. Failures throw std::system_error.
namespace voka::sim {

/// Makes the folders on the way as well. Works for /proc/scsi/scsi too.
void write_file(const std::string& path, std::string_view content);
/// "" if there is no such file.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
void make_directories(const std::string& path);
/// Replaces a link that is there, and makes the folders on the way.
void make_link(const std::string& path, const std::string& target);
/// A file, or a folder with all it holds. It need not exist.
void remove_path(const std::string& path);

/// Throws for errno if a system call's result is negative, and otherwise passes it on.
int checked(int result, const std::string& what);

}  // namespace voka::sim
