#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace voka::sim::shim {

/// From now on, the calls that this thread of this process makes on the paths in `folder` (open, fcntl, read, write,
/// fsync, fdatasync, rename, unlink, fchmod, fstat, lstat, close) are counted. The `nth` of them (from 1; 0 for none)
/// is refused with the errno that a full or failing disk gives for it, or, when `step` is given, runs `step` first
/// and then goes ahead. A refused close still closes, as the kernel's does.
void plan_calls(std::string folder, std::size_t nth = 0, std::function<void()> step = {});
/// Each call counted since: its name, a space and its path.
std::vector<std::string> planned_calls();
/// Ends the counting.
void end_plan();

}  // namespace voka::sim::shim
