// The adapter as a field-replaceable unit: its EEPROM and its FFV name.
#pragma once

#include "base/bytes.hpp"

namespace voka {

/// The answer is the EEPROM's bytes.
struct READ_FRU_EEPROM_PARAMS {
    static constexpr std::size_t kSize = 1024;
    le32 Transfer_size;
    le32 EEPROM_offset;
};
static_assert(sizeof(READ_FRU_EEPROM_PARAMS) == 8);

struct MANAGE_FFV_PARAMS {
    static constexpr u8 kWrite = 0x01;
    u8 flags;
    u8 ffv_length;
    le16 rsvd1;
    u8 ffv_string[32];  ///< not always terminated
};
static_assert(sizeof(MANAGE_FFV_PARAMS) == 36);

}  // namespace voka
