// A port's link: how it runs, and the speed that it is configured to run at.
#pragma once

#include <cstddef>

#include "base/bytes.hpp"

namespace voka {

inline constexpr u8 kLogicalLinkUp = 1;
/// The Mbit/s in one unit of `qos_link_speed`.
inline constexpr unsigned kQosSpeedUnit = 10;

struct VX_LINK_STATUS {
    u8 physical_port;
    u8 mac_duplex;
    u8 mac_speed;  ///< a link speed code
    u8 mac_fault;
    u8 mgmt_mac_duplex;
    u8 mgmt_mac_speed;
    le16 qos_link_speed;
    le32 logical_link_status;
};
static_assert(sizeof(VX_LINK_STATUS) == 12);

struct VX_LINK_STATUS_V1 {
    u8 port;  ///< bits 0-5: its number
    u8 link_duplex;
    u8 physical_port_speed;  ///< a link speed code
    u8 physical_port_fault;
    u8 rsvd0[2];
    le16 qos_link_speed;  ///< the function's bandwidth limit; 0 for none
    u8 logical_link_status;
    u8 flow_control;
    u8 rsvd1[2];
};
static_assert(sizeof(VX_LINK_STATUS_V1) == 12 && offsetof(VX_LINK_STATUS_V1, logical_link_status) == 8);

struct GET_LINK_SPEED_PARAMS {
    struct Request {
        u8 physical_port;
    };
    struct Response {
        le16 mac_speed;         ///< a configured speed code
        le16 dac_cable_length;  ///< metres
    };
};
static_assert(sizeof(GET_LINK_SPEED_PARAMS::Response) == 4);

struct LINK_SPEED_SET_V1 {
    u8 physical_port;
    u8 virtual_port;
    le16 mac_speed;         ///< a configured speed code
    le16 dac_cable_length;  ///< metres
    u8 rsvd0[2] = {};
};
static_assert(sizeof(LINK_SPEED_SET_V1) == 8);

}  // namespace voka
