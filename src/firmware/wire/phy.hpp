// A port's PHY: what it is, and what a 10GBASE-T PHY measures.
#pragma once

#include <cstddef>

#include "base/bytes.hpp"

namespace voka {

/// In `extended_phy_details`: the speed fields are valid.
inline constexpr u16 kExtendedPhyDetails = 0xFEEC;

struct GET_PHY_DETAILS_PARAMS {
    le16 phy_type;
    le16 interface_type;
    le32 misc_params;
    le16 extended_phy_details;
    le16 future_details;
    le16 auto_speeds_supported;
    le16 fixed_speeds_supported;
    u8 future_use[8];
};
static_assert(sizeof(GET_PHY_DETAILS_PARAMS) == 24);

/// How a request names a PHY.
struct PHY_ADDRESS {
    le32 phy_addr;  ///< the physical port
};

/// The answer in version 0, whose request is a PHY_ADDRESS.
struct GET_10GBASET_STATS_PARAMS {
    le32 status;
    le32 temperature;
    le32 PairASNR;
    le32 PairBSNR;
    le32 PairCSNR;
    le32 PairDSNR;
    le32 LinkTimeHi;
    le32 LinkTimeLo;
    le32 PairAAvgMSE;
    le32 PairBAvgMSE;
    le32 PairCAvgMSE;
    le32 PairDAvgMSE;
    le32 LDPCFrameErrsHi;
    le32 LDPCFrameErrsLo;
    le32 PHYCRC8ErrsHi;
    le32 PHYCRC8ErrsLo;
    le32 MDIPLLEventCtr;
    le32 MDI10GUptimeCtr;
    le32 EMI10GEventCtr;
    le32 PHYFrameCtr;
    le32 MDICRC8Ctr;
};
static_assert(sizeof(GET_10GBASET_STATS_PARAMS) == 84);

struct GET_10GBASET_STATS_PARAMS_V1 {
    struct Request {
        le32 phy_addr;
        le32 CTR = 0;  ///< 1 clears the counters after the read
    };
    struct Response {
        GET_10GBASET_STATS_PARAMS common;
        le32 PHYFrameCtrHi;
        u8 reserved[24];
    };
};
static_assert(sizeof(GET_10GBASET_STATS_PARAMS_V1::Response) == 112);

struct SET_10GBASET_NVPVALUE_PARAMS {
    le32 phy_addr;
    le32 nvpvalue;  ///< the cable's nominal velocity of propagation, in percent
};
static_assert(sizeof(SET_10GBASET_NVPVALUE_PARAMS) == 8);

}  // namespace voka
