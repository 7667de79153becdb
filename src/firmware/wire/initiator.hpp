// The settings of an iSCSI function's initiator: its name, its QoS limits, and who last configured the adapter.
#pragma once

#include "base/bytes.hpp"

namespace voka {

/// Bit 0 of ISCSI_HBA_NAME_PARAMS::flags, which no request may carry.
inline constexpr u16 kNameAnswerFlag = 0x1;

struct ISCSI_HBA_NAME_PARAMS {
    le16 flags;
    le16 rsvd0;
    char iscsiname[224];
    char iscsialias[32];
};
static_assert(sizeof(ISCSI_HBA_NAME_PARAMS) == 260);

struct GET_QOS_OUT {
    le32 max_bits_per_second_NIC;
    le32 max_packets_per_second_NIC;
    le32 max_ios_per_second_iSCSI;
    le32 max_bytes_per_second_iSCSI;
    le32 qos_params_oem[4];
};
static_assert(sizeof(GET_QOS_OUT) == 32);

// SET_QOS_IN::valid_flags
inline constexpr u32 kQosIosGiven = 0x4;
inline constexpr u32 kQosBytesGiven = 0x40;

struct SET_QOS_IN {
    le32 valid_flags;
    GET_QOS_OUT limits;
};
static_assert(sizeof(SET_QOS_IN) == 36);

/// The source that stands for this library.
inline constexpr u32 kConfigChangedByLibrary = 2;

struct CONFIG_SIGNATURE_PARAMS {
    le32 config_change_source;
    u8 platform_unique_signature[128];
};
static_assert(sizeof(CONFIG_SIGNATURE_PARAMS) == 132);

}  // namespace voka
