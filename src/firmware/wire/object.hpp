// Reading and writing the firmware's named objects (opcodes 171 and 172). The data follows each fixed part.
#pragma once

#include "base/bytes.hpp"

namespace voka {

/// The most that one command moves.
inline constexpr u32 kObjectPieceSize = 32768;
/// The piece ends the object.
inline constexpr u32 kObjectEof = 0x80000000;

struct READ_OBJECT_PARAMS {
    static constexpr std::size_t kPayloadSize = 32876;

    struct Request {
        le32 read_length;  ///< bits 0 to 23
        le32 read_offset;
        char object_name[104];
    };
    struct Response {
        le32 actual_read_length;
        le32 flags;  ///< kObjectEof
    };
};
static_assert(sizeof(READ_OBJECT_PARAMS::Request) == 112 && sizeof(READ_OBJECT_PARAMS::Response) == 8);

struct WRITE_OBJECT_PARAMS {
    struct Request {
        le32 write_length;  ///< bits 0 to 23, and kObjectEof
        le32 write_offset;
        char object_name[104];
    };
    struct Response {
        le32 actual_write_length;
        u8 change_status;  ///< not 0: the object takes effect after a reboot
        u8 reserved[3];
    };
};
static_assert(sizeof(WRITE_OBJECT_PARAMS::Request) == 112 && sizeof(WRITE_OBJECT_PARAMS::Response) == 8);

}  // namespace voka
