// Telling the Linux distribution by its kernel release.
#pragma once

#include <string>
#include <string_view>

namespace voka {

inline constexpr int kUnknownDistribution = -1;

/// What "uname -r" prints.
std::string kernel_release();

/// The code of the distribution that ships this kernel release.
int distribution_of(std::string_view release);

/// The code of the running distribution.
int find_os_distribution();

}  // namespace voka
