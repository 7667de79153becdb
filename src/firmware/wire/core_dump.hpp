// The core dump that the firmware offers.
#pragma once

#include "base/bytes.hpp"

namespace voka {

inline constexpr u8 kChipAlive = 0;
inline constexpr u8 kChipDead = 1;

/// The answer to a request of zeros.
struct IOCTL_LOWLEVEL_GET_COREDUMP_PROPERTIES_PARAMS {
    u8 low_version;
    u8 high_version;
    u8 chip_state;
    u8 rsvd0;
    le32 hli_intf;
    le32 hli_asic_id;
    le32 rsvd1;
    le32 max_components;
};
static_assert(sizeof(IOCTL_LOWLEVEL_GET_COREDUMP_PROPERTIES_PARAMS) == 20);

}  // namespace voka
