#pragma once

#include <string>
#include <vector>

/// What keeps the simulated host apart from the machine. Failures throw.
namespace voka::sim {

/// Makes this process root of new user, mount and network namespaces, with an empty /sys, a small
/// /dev, and empty folders wherever the library keeps files. The process must have only one thread.
void enter_namespaces();

/// Puts an empty folder at the path, whether or not the machine has one there, without changing the
/// machine. Paths in `kept` that lie below it stay reachable.
void make_private(const std::string& directory, const std::vector<std::string>& kept = {});

/// Makes the machine's own files read-only for this process and its children, except those below one folder.
void protect_machine(const std::string& writable_directory);

/// Turns a private folder into a file system that fills up at that many bytes.
void limit_space(const std::string& directory, std::size_t bytes);

}  // namespace voka::sim
