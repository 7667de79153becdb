// Pause frames on a port.
#pragma once

#include "base/bytes.hpp"

namespace voka {

inline constexpr unsigned kFlowControlOn = 1;

struct IOCTL_COMMON_GET_FLOW_CONTROL {
    le16 tx_flow_control;
    le16 rx_flow_control;
};
static_assert(sizeof(IOCTL_COMMON_GET_FLOW_CONTROL) == 4);

/// With none of its flags, this is a read.
struct IOCTL_COMMON_MANAGE_FLOW_CONTROL {
    static constexpr u8 kLock = 0x01;
    static constexpr u8 kActive = 0x02;
    static constexpr u8 kWrite = 0x08;

    static constexpr u8 directions_of(unsigned tx, unsigned rx) { return static_cast<u8>(with_bits(tx, 4, 4, rx)); }
    unsigned tx_flow_control() const { return bits(directions, 0, 4); }
    unsigned rx_flow_control() const { return bits(directions, 4, 4); }

    u8 directions = 0;
    u8 flags = 0;
    u8 rsvd0 = 0;
    u8 port_number = 0;
    u8 rsvd1[4] = {};
};
static_assert(sizeof(IOCTL_COMMON_MANAGE_FLOW_CONTROL) == 8);

}  // namespace voka
