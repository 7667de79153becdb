// Loopback, DMA, cable and PHY tests, and the pages of a transceiver module.
#pragma once

#include "base/bytes.hpp"

namespace voka {

// Loopback modes.
inline constexpr u8 kMacLoopback = 0;
inline constexpr u8 kPhyLoopback = 1;
inline constexpr u8 kOnePortLoopback = 2;
inline constexpr u8 kTwoPortLoopback = 3;
inline constexpr u8 kLoopbackUnsupported = 254;
inline constexpr u8 kNoLoopback = 255;

// Loopback states.
inline constexpr u8 kExitLoopback = 0;
inline constexpr u8 kEnterLoopback = 1;

struct IOCTL_LOWLEVEL_GET_LOOPBACK_MODE_PARAMS {
    struct Request {
        u8 port_num;
    };
    struct Response {
        u8 loopback_mode;
        u8 rsvd0[3];
    };
};

struct IOCTL_LOWLEVEL_SET_LOOPBACK_MODE_PARAMS {
    u8 src_port;
    u8 dest_port;
    u8 loopback_mode;
    u8 loopback_state;
};
static_assert(sizeof(IOCTL_LOWLEVEL_SET_LOOPBACK_MODE_PARAMS) == 4);

struct IOCTL_LOWLEVEL_LOOPBACK_TEST_PARAMS {
    struct Request {
        le32 loopback_type;
        le32 number_packets;
        le64 pattern;
        le32 src_port;
        le32 dest_port;
        le32 packet_size;
    };
    struct Response {
        le32 status;
        le32 number_transfered;
        le32 number_received;
        le32 miscompare_offset;
        le32 num_ticks_completion;
    };
};
static_assert(sizeof(IOCTL_LOWLEVEL_LOOPBACK_TEST_PARAMS::Request) == 28);

struct IOCTL_LOWLEVEL_HOST_DDR_DMA_PARAMS {
    struct Request {
        le64 pattern;
        le32 byte_count;
        le32 rsvd0;
        u8 send_buffer[4096];
    };
    struct Response {
        le64 pattern;
        le32 byte_count;
        le32 send_error;
        u8 rsvd0[4096];
        u8 recv_buffer[4096];
    };
};
static_assert(sizeof(IOCTL_LOWLEVEL_HOST_DDR_DMA_PARAMS::Response) == 8208);

struct RUN_TDR_PARAMS {
    struct Request {
        le32 phy_addr;
    };
    struct Response {
        le32 PairStatus;  ///< four bits for each pair, from A upwards
        le32 PairLen[4];
        le32 NVPUsed;
    };
};
static_assert(sizeof(RUN_TDR_PARAMS::Response) == 24);

struct RUN_10GBASET_SELFTEST_PARAMS {
    struct Request {
        le32 phy_addr;
        le32 testtype;
        le32 srccable;
        le32 tgtcable;
    };
    struct Response {
        le32 result;
        le16 elements_vs1[259];
        u8 tone_vs1[33];
    };
};
static_assert(sizeof(RUN_10GBASET_SELFTEST_PARAMS::Response) == 555);

struct VOKA_IOCTL_COMMON_READ_TRANSRECEIVER_DATA_PARAMS {
    le32 page_num;
    le32 port;  ///< the port in bits 0 to 5; its type, 0, in bits 6 and 7
    le32 page_data[64];
};
static_assert(sizeof(VOKA_IOCTL_COMMON_READ_TRANSRECEIVER_DATA_PARAMS) == 264);

}  // namespace voka
