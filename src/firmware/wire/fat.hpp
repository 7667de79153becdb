// The record of a firmware failure that the adapter keeps in its flash (opcode 68).
#pragma once

#include "base/bytes.hpp"

namespace voka {

// Values of fat_operation.
inline constexpr u32 kFatRetrieve = 0;
inline constexpr u32 kFatQuery = 1;
inline constexpr u32 kFatClear = 2;

inline constexpr u32 kFatPieceSize = 64000;

/// A retrieval's payload is the request and room for its piece; the piece follows the response.
struct IOCTL_COMMON_MANAGE_FAT_PARAMS {
    struct Request {
        le32 fat_operation;
        le32 read_log_offset;
        le32 read_log_length;
        le32 data_buffer_size;
        u8 data_buffer[4];
    };
    struct Response {
        le32 log_size;
        le32 read_log_length;
        le32 rsvd0[2];
    };
};
static_assert(sizeof(IOCTL_COMMON_MANAGE_FAT_PARAMS::Request) == 20);
static_assert(sizeof(IOCTL_COMMON_MANAGE_FAT_PARAMS::Response) == 16);

}  // namespace voka
