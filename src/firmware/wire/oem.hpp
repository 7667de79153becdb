// The attributes that the maker and the OEM gave an adapter (opcode 76), and who manages it.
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

/// Opcode 191. Without parameters it changes nothing, and answers with those in force.
struct SET_FEATURES_PARAMS {
    static constexpr u32 kOemManagement = 20;
    static constexpr u32 kFleetManaged = 0x1;

    le32 feature;
    le32 params_length;
    le32 params;
    le32 rsvd0;
};
static_assert(sizeof(SET_FEATURES_PARAMS) == 16);

}  // namespace voka
