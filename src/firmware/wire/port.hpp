// A port's name and administrative state.
#pragma once

#include "base/bytes.hpp"

namespace voka {

/// One character for each port. Version 0 has the first two only.
struct GET_PORT_NAME_PARAMS {
    char port_name[4];
};
static_assert(sizeof(GET_PORT_NAME_PARAMS) == 4);

inline constexpr u8 kPortDisabled = 0;
inline constexpr u8 kPortEnabled = 1;

/// Of the get and of the set.
struct IOCTL_COMMON_PORT_STATUS_PARAMS {
    le32 port_status;
};
static_assert(sizeof(IOCTL_COMMON_PORT_STATUS_PARAMS) == 4);

/// Of the get and of the set.
struct PELLION_IOCTL_COMMON_PORT_STATUS_PARAMS {
    u8 port_status = 0;  ///< in bit 0
    u8 rsvd0 = 0;
    u8 linkNumber;
    u8 rsvd1 = 0;
};
static_assert(sizeof(PELLION_IOCTL_COMMON_PORT_STATUS_PARAMS) == 4);

}  // namespace voka
