// The login keys and CHAP credentials of one iSCSI login: asked for in a request, negotiated in an answer.
#pragma once

#include <array>
#include <cstddef>

#include "base/bytes.hpp"

namespace voka {

// MGMT_SESSION_LOGIN_OPTIONS::flags
inline constexpr u8 kInitialR2TFlag = 0x01;
inline constexpr u8 kImmediateDataFlag = 0x02;
inline constexpr u8 kDataPduInOrderFlag = 0x04;
inline constexpr u8 kDataSequenceInOrderFlag = 0x08;

struct MGMT_SESSION_LOGIN_OPTIONS {
    u8 flags;
    u8 error_recovery_level;
    le16 rsvd0;
    le32 first_burst_length;
    le32 max_burst_length;
    le16 max_connections;
    le16 max_outstanding_r2t;
    le16 default_time2wait;    ///< seconds
    le16 default_time2retain;  ///< seconds
};
static_assert(sizeof(MGMT_SESSION_LOGIN_OPTIONS) == 20);

// MGMT_CHAP_FORMAT::flags
inline constexpr u32 kOneWayChapFlags = 0;
inline constexpr u32 kMutualChapFlags = 1;

/// Any bytes, and no terminator when the field is full.
using ChapSecret = std::array<u8, 16>;

struct MGMT_CHAP_FORMAT {
    le32 flags;
    char intr_chap_name[256];
    ChapSecret intr_secret;
    char target_chap_name[256];
    ChapSecret target_secret;
    le16 intr_chap_name_length;
    le16 intr_secret_length;
    le16 target_chap_name_length;
    le16 target_secret_length;
};
static_assert(sizeof(MGMT_CHAP_FORMAT) == 556);

// MGMT_AUTH_METHOD_FORMAT::auth_method_type
inline constexpr u8 kAuthMethodNone = 0;
inline constexpr u8 kAuthMethodChap = 1;

struct MGMT_AUTH_METHOD_FORMAT {
    u8 auth_method_type;
    u8 padding[3];
    MGMT_CHAP_FORMAT chap;
};
static_assert(sizeof(MGMT_AUTH_METHOD_FORMAT) == 560);

inline constexpr u8 kDigestNone = 0;
inline constexpr u8 kDigestCrc32c = 1;

struct MGMT_CONN_LOGIN_OPTIONS {
    u8 flags;
    u8 header_digest;
    u8 data_digest;
    u8 rsvd0;
    le32 max_recv_datasegment_len_ini;
    le32 max_recv_datasegment_len_tgt;
    le32 tcp_mss;  ///< 0 leaves it to the firmware
    le32 tcp_window_size;
    MGMT_AUTH_METHOD_FORMAT auth_data;
};
static_assert(sizeof(MGMT_CONN_LOGIN_OPTIONS) == 580 && offsetof(MGMT_CONN_LOGIN_OPTIONS, auth_data) == 20);

struct MGMT_LOGIN_OPTIONS {
    MGMT_SESSION_LOGIN_OPTIONS session;
    MGMT_CONN_LOGIN_OPTIONS connection;
};
static_assert(sizeof(MGMT_LOGIN_OPTIONS) == 600);

}  // namespace voka
