// The beacon: a port's LEDs blinking a pattern by which it can be found in the rack.
#pragma once

#include "base/bytes.hpp"

namespace voka {

inline constexpr u8 kBeaconOff = 0;
inline constexpr u8 kBeaconOn = 1;

struct IOCTL_COMMON_ENABLE_DISABLE_BEACON_PARAMS {
    u8 port_num;
    u8 beacon_state;
    u8 beacon_duration;  ///< seconds of the pattern
    u8 status_duration;  ///< seconds of the usual link and activity display
};
static_assert(sizeof(IOCTL_COMMON_ENABLE_DISABLE_BEACON_PARAMS) == 4);

struct IOCTL_COMMON_GET_BEACON_STATE_PARAMS {
    struct Request {
        u8 port_num;
    };
    struct Response {
        u8 beacon_state;
        u8 reserved[3];
    };
};
static_assert(sizeof(IOCTL_COMMON_GET_BEACON_STATE_PARAMS::Response) == 4);

}  // namespace voka
