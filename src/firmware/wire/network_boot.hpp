// What a NIC function has for booting from the network: a boot ROM, a VLAN and a volatile MAC address.
#pragma once

#include <cstddef>

#include "base/address.hpp"
#include "base/bytes.hpp"

namespace voka {

struct IOCTL_COMMON_GET_PCI_FUNCTION_MAPPING_PARAMS {
    u8 function_assignment[32];
    le32 expansion_ROM_enabled;  ///< a bit for each PCI function
    u8 port_function_map[32];
};
static_assert(sizeof(IOCTL_COMMON_GET_PCI_FUNCTION_MAPPING_PARAMS) == 68);

/// The boot VLAN, and a MAC address that lasts until the power is cut. A request of zeros reads them.
struct OEM_EXEC_CFG_CMD_PARAMS {
    static constexpr u32 kSetMac = 0x8000'0001;
    static constexpr u32 kSetVlan = 0x8000'0002;
    static constexpr u8 kVlanEnabled = 0x80;

    le32 flags;
    Mac mac;
    le16 rsvd1;
    le16 vlan_id;
    u8 vlan_prio;
    u8 vlan_flags;
    le32 rsvd3[8];
};
static_assert(sizeof(OEM_EXEC_CFG_CMD_PARAMS) == 48 && offsetof(OEM_EXEC_CFG_CMD_PARAMS, vlan_id) == 12);

}  // namespace voka
