// The payloads of the commands that read, write and erase the adapter's flash ROM.
#pragma once

#include "base/bytes.hpp"

namespace voka {

// Values of op_code.
inline constexpr u32 kFlashOperationFlash = 1;  ///< the last chunk of an image: write them all
inline constexpr u32 kFlashOperationSave = 2;   ///< a chunk that others follow
inline constexpr u32 kFlashOperationErase = 3;
inline constexpr u32 kFlashOperationReport = 4;  ///< read some bytes back

// Values of op_type that hold settings.
inline constexpr u32 kIscsiConfigurationRegion = 6;
inline constexpr u32 kNicConfigurationRegion = 14;
inline constexpr u32 kPortConfigurationRegion = 15;

/// The three commands differ in the room that they have for data.
template <std::size_t DataSize>
struct FlashromParams {
    le32 op_code;
    le32 op_type;  ///< the component
    le32 data_buffer_size;
    le32 offset;
    u8 data_buffer[DataSize];
};

using FLASHROM_PARAMS = FlashromParams<4>;
static_assert(sizeof(FLASHROM_PARAMS) == 20);

using FLASHROM_DETAILS_PARAMS = FlashromParams<8>;
static_assert(sizeof(FLASHROM_DETAILS_PARAMS) == 24);

inline constexpr std::size_t kFlashChunkSize = 32768;

using FLASHROM_CHUNK_PARAMS = FlashromParams<kFlashChunkSize + 4>;
static_assert(sizeof(FLASHROM_CHUNK_PARAMS) == 32788);

}  // namespace voka
