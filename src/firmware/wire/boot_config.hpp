// Whether, and how, the adapter's BIOS boots the host through a function.
#pragma once

#include "base/bytes.hpp"

namespace voka {

inline constexpr u8 kBootDisabled = 0;
inline constexpr u8 kBootEnabled = 1;
enum BootMethod : u8 { kBootNone = 0, kBootPxe = 1, kBootIbft = 2 };

/// A write takes the whole record, as read, with its changes.
struct IOCTL_COMMON_BOOT_CONFIG_PARAMS {
    u8 boot_status;
    u8 bios_instance;
    u8 native_mode;  ///< advanced mode is on unless this is 0
    u8 boot_method;
    le32 future;
};
static_assert(sizeof(IOCTL_COMMON_BOOT_CONFIG_PARAMS) == 8);

}  // namespace voka
