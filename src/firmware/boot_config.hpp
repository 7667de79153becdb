// A function's boot configuration, which also holds its adapter's advanced mode.
#pragma once

#include <optional>

#include "firmware/mailbox.hpp"
#include "firmware/wire/boot_config.hpp"

namespace voka {

using BootConfig = IOCTL_COMMON_BOOT_CONFIG_PARAMS;

/// The configuration; or nothing, with the last status 141 recorded.
std::optional<BootConfig> read_boot_config(const Mailbox& mailbox);

/// 0; or 1, with the last status 142 recorded.
Status write_boot_config(const Mailbox& mailbox, const BootConfig& config);

}  // namespace voka
