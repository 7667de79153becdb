// A function as a virtual NIC of its port.
#pragma once

#include "base/bytes.hpp"

namespace voka {

inline constexpr u32 kVnicEnabled = 1;

struct IOCTL_COMMON_GET_FUNCTION_NAME_INFO_PARAMS {
    le32 function_status;
    char function_name[12];
    u8 rsvd0[12];
    le32 rsvd1[16];
};
static_assert(sizeof(IOCTL_COMMON_GET_FUNCTION_NAME_INFO_PARAMS) == 92);

struct IOCTL_COMMON_GET_PHYSICAL_FUNCTION_CONFIG_PARAMS {
    le32 function_status;
    le32 vlan_id;
    le32 vlan_priority;
    le32 qos_min;  ///< in steps of 10 Mbit/s
    le32 qos_max;
    le32 link_status;
};
static_assert(sizeof(IOCTL_COMMON_GET_PHYSICAL_FUNCTION_CONFIG_PARAMS) == 24);

}  // namespace voka
