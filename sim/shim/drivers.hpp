#pragma once

#include <optional>
#include <string>

namespace voka::sim::shim {

/// The path that a descriptor was opened with; empty if it is not open.
std::string path_of(int descriptor);

/// Plays the adapter's drivers. Gives the call's errno (0 for success), or nothing when the call is
/// the kernel's business.
std::optional<int> driver_ioctl(int descriptor, unsigned long request, void* argument);

}  // namespace voka::sim::shim
