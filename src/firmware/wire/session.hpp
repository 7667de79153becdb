// iSCSI sessions: logging in and out, the session's record, its configuration and its boot mark.
#pragma once

#include <array>
#include <cstddef>

#include "base/bytes.hpp"
#include "firmware/wire/discovery.hpp"
#include "firmware/wire/ip.hpp"
#include "firmware/wire/login_options.hpp"

namespace voka {

// Session flags.
inline constexpr u32 kSessionNotPersistent = 0x1;
inline constexpr u32 kSessionDiscovery = 0x10;
inline constexpr u32 kSessionNormal = 0x40;
inline constexpr u32 kSessionBootTarget = 0x100;
inline constexpr u32 kSessionSecondBootTarget = 0x400;
inline constexpr u32 kEveryActiveSession = 0xC0;

// Session status.
inline constexpr u32 kSessionOpen = 0x1;
inline constexpr u32 kSessionLoginInProgress = 0x2;
inline constexpr u32 kSessionClosed = 0x20;
inline constexpr u32 kSessionInRecovery = 0x1040;
inline constexpr u32 kSessionLoginFailed = 0x100;
inline constexpr u32 kSessionLogoutFailed = 0x800;
inline constexpr u32 kSessionDeleted = 0x2000;

// Connection status.
inline constexpr u32 kConnectionLoggedIn = 0x1;
inline constexpr u32 kConnectionRedirected = 0x4;

/// The request of every command that is about one session and says no more: its record, its configuration, its logout.
struct SESSION_HANDLE_PARAMS {
    le32 session_handle;
};
using LOGOUT_TARGET_PARAMS = SESSION_HANDLE_PARAMS;

// ---- Logging in ----

inline constexpr u32 kNoExtendedTimeout = 0xFFFFFFFF;
inline constexpr u16 kNoOsMapping = 0xFFFF;

/// Where the host's SCSI layer sees the target.
struct MGMT_BTL_MAPPING {
    u8 rsvd0[14];
    le16 os_bus;
    le16 os_target;
    u8 rsvd1[18];
};
static_assert(sizeof(MGMT_BTL_MAPPING) == 36);

/// Asks for a login now, or for a persistent one.
struct LOGIN_TARGET_PARAMS_IN {
    char tgt_iscsi_name[kIscsiNameSize];
    IP_ADDRESS_FORMAT ip_address;
    le16 tcp_port;
    le16 preshared_keysize;
    u8 preshared_key[256];
    le32 session_flags;
    le32 iscsi_security_flags;
    le32 login_flags;
    le32 extended_timeout;
    le16 isid_qualifier;
    u8 tmf_method;
    u8 magic_number;
    MGMT_LOGIN_OPTIONS tgt_login_options;
    char initiator_name[kIscsiNameSize];
    char initiator_alias[kIscsiAliasSize];
    MGMT_BTL_MAPPING btl_mapping;
};
static_assert(sizeof(LOGIN_TARGET_PARAMS_IN) == 1420 && offsetof(LOGIN_TARGET_PARAMS_IN, tgt_login_options) == 528);

struct LOGIN_TARGET_PARAMS_OUT {
    le32 session_handle;
    le32 session_status;
    le32 connection_handle;
    le32 session_flags;
    MGMT_LOGIN_OPTIONS negotiated_login_options;
    le32 target_handle;
};
static_assert(sizeof(LOGIN_TARGET_PARAMS_OUT) == 620);

/// Beside the qualifier, in DELETE_PERSISTENT_TARGET_PARAMS::isid.
inline constexpr u32 kIsidGiven = 0x80000000;

struct DELETE_PERSISTENT_TARGET_PARAMS {
    char target_name[kIscsiNameSize];
    MGMT_PORTAL portal;
    le32 isid;
    char initiator_name[kIscsiNameSize];
};
static_assert(sizeof(DELETE_PERSISTENT_TARGET_PARAMS) == 480);

// ---- The sessions that there are ----

struct GET_ALL_SESSION_ID_PARAMS {
    struct Request {
        le32 session_flags;
    };
    /// A handle for each session follows.
    struct Response {
        le32 session_id_count;
        le32 rsvd0;
    };
};

struct MGMT_CONN_INFO {
    le32 connection_handle;
    le32 connection_status;
    le16 src_port;
    le16 dest_port;
    le16 dest_port_redirected;
    le16 cid;
    le32 estimated_throughput;
    IP_ADDRESS_FORMAT src_ipaddr;
    IP_ADDRESS_FORMAT dest_ipaddr;
    IP_ADDRESS_FORMAT dest_ipaddr_redirected;
    MGMT_CONN_LOGIN_OPTIONS negotiated_login_options;
};
static_assert(sizeof(MGMT_CONN_INFO) == 672);

struct MGMT_ISID {
    u8 prefix[4];
    be16 qualifier;
};

struct MGMT_SESSION_INFO {
    le32 session_handle;
    le32 status;
    MGMT_ISID isid;
    le16 tsih;
    le32 session_flags;
    le16 conn_count;
    le16 pad;
    char target_name[kIscsiNameSize];
    char initiator_iscsiname[kIscsiNameSize];
    MGMT_SESSION_LOGIN_OPTIONS negotiated_login_options;
    MGMT_CONN_INFO conn_list;  ///< there is room for one connection, whatever `conn_count` says
};
static_assert(sizeof(MGMT_SESSION_INFO) == 1164 && offsetof(MGMT_SESSION_INFO, conn_list) == 492);

// ---- A session's configuration ----

inline constexpr u32 kExtendedTimeoutGiven = 0x1;

struct GET_SESSION_CONFIGURATION_PARAMS_OUT {
    le32 session_handle;
    le32 extended_timeout;
    u8 tmf_method;
    u8 rsvd0[3];
    std::array<char, kIscsiNameSize> target_name;
    le32 rsvd1;
    MGMT_BTL_MAPPING btl_mapping;
};
static_assert(sizeof(GET_SESSION_CONFIGURATION_PARAMS_OUT) == 276);

struct SET_SESSION_CONFIGURATION_PARAMS_IN {
    le32 session_handle;
    le32 param_flags;
    le32 extended_timeout;
    u8 tmf_method;
    u8 rsvd0[3];
    std::array<char, kIscsiNameSize> target_name;
    le32 rsvd1;
    MGMT_BTL_MAPPING btl_mapping;
};
static_assert(sizeof(SET_SESSION_CONFIGURATION_PARAMS_IN) == 280);

struct SET_BOOT_TARGET_IN {
    le32 session_handle;
    le32 session_flags;
    le32 ipsec_enabled;
    le16 preshared_key_length;
    le16 ipsec_id_length;
    u8 preshared_key[256];
    u8 id[256];
};
static_assert(sizeof(SET_BOOT_TARGET_IN) == 528);

}  // namespace voka
