// Data-center bridging on a port: its configuration in three views, its mode, and the protocol's variables.
#pragma once

#include <array>
#include <cstddef>

#include "base/bytes.hpp"

namespace voka {

enum class DcbxView : u8 { administrator, operational, peer };

inline constexpr unsigned kPriorities = 8;
inline constexpr unsigned kPriorityGroups = 8;
inline constexpr unsigned kApplicationEntries = 15;
/// The group of the priorities that belong to none of the eight.
inline constexpr u8 kPriorityGroup15 = 15;
inline constexpr u8 kUnlimitedBandwidth = 255;
inline constexpr u8 kDcbxEnabled = 1;

// The bits of a feature's state word.
inline constexpr unsigned kFeatureEnabledBit = 0;
inline constexpr unsigned kFeatureAdvertiseBit = 1;
inline constexpr unsigned kFeatureWillingBit = 2;
inline constexpr unsigned kFeatureSyncedBit = 3;
inline constexpr unsigned kFeatureNotApplicableBit = 30;
inline constexpr unsigned kFeatureErrorBit = 31;

/// One byte for each priority: 1 when it is a member.
using PrioritySet = std::array<u8, kPriorities>;

struct DCBX_APP_SETTINGS {
    bool in_use() const { return valid == 1; }
    bool is_free() const { return valid == 0; }

    le16 app_protocol_id;  ///< an ethertype or a TCP port
    u8 protocol_selector;
    u8 valid;
    le32 oui;
    PrioritySet user_priority;
};
static_assert(sizeof(DCBX_APP_SETTINGS) == 16);

struct DCBX_PG_UP_SETTINGS {
    u8 bwg_id;  ///< the priority's group
    u8 not_used[3];
};

/// What a read and a write have in common, from offset 4.
struct DCBX_FEATURES {
    le32 pg_state;
    le32 pfc_state;
    le32 qcn_state;  ///< in version 1 only
    le32 appl_state;
    le32 logical_link_state;
    std::array<u8, kPriorityGroups> bwg_percentage;
    std::array<DCBX_PG_UP_SETTINGS, kPriorities> pg_up_settings;
    PrioritySet pfc_settings;
    std::array<DCBX_APP_SETTINGS, kApplicationEntries> app_settings;
};
static_assert(offsetof(DCBX_FEATURES, pfc_settings) == 64 - 4 && offsetof(DCBX_FEATURES, app_settings) == 72 - 4);

/// Version 0 of the read and of the write is the start of version 1.
inline constexpr std::size_t kDcbxV0Size = 312;

/// The answer to a read, whose request is a DcbxView.
struct DCBX_GET_DCBX_CFG_PARAMS_V1 {
    u8 dcbx_state;
    u8 dcbx_operational_params_valid;
    u8 num_app_entries_valid;
    u8 num_pgs_supported;
    DCBX_FEATURES features;
    u8 qcn_cnpv_bv;
    u8 rsvd0[3];
    u8 qcn_ready_priority_bv;
    u8 rsvd1[51];
};
static_assert(sizeof(DCBX_GET_DCBX_CFG_PARAMS_V1) == 368);
static_assert(offsetof(DCBX_GET_DCBX_CFG_PARAMS_V1, qcn_cnpv_bv) == kDcbxV0Size);

struct DCBX_SET_DCBX_CFG_PARAMS_V1 {
    u8 dcbx_state;
    u8 num_app_entries_valid;
    u8 unused[2] = {};
    DCBX_FEATURES features;
    u8 qcn_cnpv_bv;
    u8 rsvd0[55] = {};
};
static_assert(sizeof(DCBX_SET_DCBX_CFG_PARAMS_V1) == 368);

struct DCBX_GET_DCBX_MODE_PARAMS {
    u8 dcbx_mode;
    u8 rsvd0[3];
};
static_assert(sizeof(DCBX_GET_DCBX_MODE_PARAMS) == 4);

/// The mode is written one byte further on than it is read.
struct DCBX_SET_DCBX_MODE_PARAMS {
    u8 rsvd0 = 0;
    u8 dcbx_mode;
    u8 rsvd1[2] = {};
};
static_assert(sizeof(DCBX_SET_DCBX_MODE_PARAMS) == 4);

struct DCBX_PORT_VARS {
    u8 port_number;
    u8 port_enable;
    u8 port_operating_version;
    u8 port_max_version;
    le32 sequence_number;
    le32 ack_number;
    le32 Peer_sequence_number;
    le32 peer_ack_number;
};

struct DCBX_FEATURE_VARS {
    le32 app_feature_sequence_number;
    le32 pg_feature_sequence_number;
    le32 pfc_feature_sequence_number;
};

struct DCBX_STATS {
    le32 num_tx_packets;
    le32 num_rx_packets;
    le32 num_error_packets;
    le32 num_packets_dropped;
    le32 num_packets_pocessed;
    le32 num_local_params_changed;
    le32 num_remote_params_changed;
};

struct GET_DCBX_MIB_INFO_PARAMS {
    DCBX_PORT_VARS port_vars;
    u8 rsvd0[16];
    DCBX_FEATURE_VARS feature_vars;
    u8 rsvd1[16];
    DCBX_STATS dcbx_stats;
    u8 rsvd2[16];
};
static_assert(sizeof(GET_DCBX_MIB_INFO_PARAMS) == 108 && offsetof(GET_DCBX_MIB_INFO_PARAMS, dcbx_stats) == 64);

struct PELLION_IOCTL_GET_DCBX_MIB_INFO_PARAMS {
    DCBX_PORT_VARS port_vars;
    DCBX_FEATURE_VARS feature_vars;
    DCBX_STATS dcbx_stats;
};
static_assert(sizeof(PELLION_IOCTL_GET_DCBX_MIB_INFO_PARAMS) == 60);

inline constexpr std::size_t kOperatingParamsSize = 2080;

struct GET_OPERATING_PARAMS_REQ {
    u8 op_query_type = 1;
    u8 rsvd0[3] = {};
    u8 link_num;
};

/// The descriptors follow.
struct GET_OPERATING_PARAMS_RESP {
    le16 op_desc_cnt;
    u8 rsvd0[14];
};
static_assert(sizeof(GET_OPERATING_PARAMS_RESP) == 16);

struct OP_PARM_ELEMENT_DESC_PORT {
    unsigned link_num() const { return bits(word, 0, 6); }
    unsigned link_type() const { return bits(word, 6, 2); }
    unsigned qos_mode() const { return bits(word, 8, 3); }

    u8 type;
    u8 rsvd0;
    le16 len;  ///< the distance to the next descriptor
    le32 word;
};
static_assert(sizeof(OP_PARM_ELEMENT_DESC_PORT) == 8);

}  // namespace voka
