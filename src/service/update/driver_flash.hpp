// Flashing through the NIC driver, which loads the image from /lib/firmware and writes the flash itself.
#pragma once

#include <string>

#include "base/bytes.hpp"
#include "base/status.hpp"

namespace voka {

/// Has the driver of `interface` flash `image`, the contents of the file at `path`. A copy stays in /lib/firmware.
/// Returns 0 or 1; or 318, 336 or 337, which are also the last status then.
[[nodiscard]] Status VOKA_firmware_download(const std::string& interface, const std::string& path, ByteView image);

}  // namespace voka
