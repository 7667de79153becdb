// How the firmware has set up the function that asks (opcode 58).
#pragma once

#include "base/bytes.hpp"

namespace voka {

struct VX_FW_CFG {
    /// The queues of one upper-layer protocol.
    struct Ulp {
        le32 ulp_mode;
        le32 etx_base, etx_count;
        le32 sq_base, sq_count;
        le32 rq_base, rq_count;
        le32 dq_base, dq_count;
        le32 lro_base, lro_count;
        le32 icd_base, icd_count;
    };
    struct Chain {
        le32 chain_base, chain_count;
    };

    le32 vx_config_number;
    le32 asic_revision;
    le32 phys_port;
    le32 function_mode;
    Ulp ulp[2];
    le32 function_caps;
    le32 cqid_base, cqid_count;
    le32 eqid_base, eqid_count;
    Chain ulp_chain_icd[2];
};
static_assert(sizeof(VX_FW_CFG) == 156 && offsetof(VX_FW_CFG, function_caps) == 120);

/// In `function_mode`: the adapter's switch type has to be reset.
inline constexpr u32 kModeNeedsSwitchReset = 0x20000;
/// In `function_caps`: multichannel types, the SR-IOV state and the DCBX state are not offered.
inline constexpr u32 kCapsRestricted = 0x40;

}  // namespace voka
