// The attributes that the maker and the OEM gave an adapter (opcode 76).
#pragma once

#include "base/bytes.hpp"

namespace voka {

struct IOCTL_COMMON_GET_OEM_ATTRIBUTES_PARAMS {
    u8 quenmar_serial_number[12];  ///< two characters, then ten binary bytes
    u8 oem_serial_number[24];      ///< text
    le32 oem_personality_mgmt_word;
    u8 oem_current_personality;
    u8 rsvd0[3];
};
static_assert(sizeof(IOCTL_COMMON_GET_OEM_ATTRIBUTES_PARAMS) == 44);

}  // namespace voka
