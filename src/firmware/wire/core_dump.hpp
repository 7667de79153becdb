// The core dump that the firmware offers.
#pragma once

#include "base/bytes.hpp"

namespace voka {

inline constexpr u8 kChipAlive = 0;
inline constexpr u8 kChipDead = 1;

/// The answer to a request of zeros.
struct IOCTL_LOWLEVEL_GET_COREDUMP_PROPERTIES_PARAMS {
    u8 low_version;
    u8 high_version;
    u8 chip_state;
    u8 rsvd0;
    le32 hli_intf;
    le32 hli_asic_id;
    le32 rsvd1;
    le32 max_components;
};
static_assert(sizeof(IOCTL_LOWLEVEL_GET_COREDUMP_PROPERTIES_PARAMS) == 20);

struct IOCTL_LOWLEVEL_GET_COREDUMP_COMPONENT_PROPERTIES_PARAMS {
    struct Request {
        le32 component_id;
    };
    struct Response {
        le32 num_segments;
        le32 component_status;  ///< 0 is good
    };
};
static_assert(sizeof(IOCTL_LOWLEVEL_GET_COREDUMP_COMPONENT_PROPERTIES_PARAMS::Response) == 8);

struct IOCTL_LOWLEVEL_GET_COREDUMP_SEGMENT_PROPERTIES_PARAMS {
    struct Request {
        le32 component_id;
        le32 segment_id;
    };
    struct Response {
        u8 low_version;
        u8 high_version;
        le16 rsvd0;
        le32 segment_status;  ///< 0 is good
        le32 max_instance;    ///< the highest number, not a count
        le32 max_length;      ///< of one instance
    };
};
static_assert(sizeof(IOCTL_LOWLEVEL_GET_COREDUMP_SEGMENT_PROPERTIES_PARAMS::Response) == 16);

/// The most that one command is asked for.
inline constexpr u32 kDumpPieceSize = 64000;

struct IOCTL_LOWLEVEL_GET_COREDUMP_SEGMENT_PARAMS {
    /// For the firmware's command line, its text follows.
    struct Request {
        le32 component_id;
        le32 segment_id;
        le32 instance;
        le32 offset;
        le32 length;
        le32 bytecode_length;
    };
    /// The data follow.
    struct Response {
        le32 segment_status;
        le32 length;
    };
};
static_assert(sizeof(IOCTL_LOWLEVEL_GET_COREDUMP_SEGMENT_PARAMS::Request) == 24);

}  // namespace voka
