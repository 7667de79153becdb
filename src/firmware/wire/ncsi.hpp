// NC-SI, the sideband through which a server's management controller shares the ports (opcodes 86 and 87).
#pragma once

#include <cstddef>

#include "base/address.hpp"
#include "base/bytes.hpp"

namespace voka {

inline constexpr u8 kNcsiSupported = 1;
inline constexpr u8 kWakeOnLan = 0x01;

struct TidePort {
    Mac mac;
    u8 enable_wol;
};

struct TideConfig {
    le32 magic;
    u8 port_swap;  ///< in the dynamic configuration: whether it is valid
    TidePort port[2];
    u8 rsvd0;
    le16 default_vlanid;
    u8 rsvd1[2];
    le32 rsvd2[2];
};
static_assert(sizeof(TideConfig) == 32 && offsetof(TideConfig, default_vlanid) == 20);

using TIDE_STATIC_CONFIG = TideConfig;
/// Also the request that changes it.
using TIDE_DYNAMIC_CONFIG = TideConfig;

struct IOCTL_COMMON_GET_NCSI_CONFIGURATION_PARAMS {
    u8 ncsi_state;
    u8 ncsi_handshake_status;
    u8 rsvd0[2];
    le32 rsvd1;
    TIDE_STATIC_CONFIG tide_static_cfg;
    TIDE_DYNAMIC_CONFIG tide_dynamic_cfg;
};
static_assert(sizeof(IOCTL_COMMON_GET_NCSI_CONFIGURATION_PARAMS) == 72);

/// What a VX2 puts into `ncsi_version_string` of its controller attributes, in place of a text.
using Vx2NcsiVersion = std::array<le16, 5>;

}  // namespace voka
