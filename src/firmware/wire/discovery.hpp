// What the firmware knows of targets, and how it finds them.
#pragma once

#include <cstddef>

#include "base/bytes.hpp"
#include "firmware/wire/ip.hpp"

namespace voka {

inline constexpr std::size_t kIscsiNameSize = 224;
inline constexpr std::size_t kIscsiAliasSize = 32;

/// The payload for an answer that is a list of unknown length.
inline constexpr std::size_t kListPayloadSize = 64000;

// ---- Discovery parameters ----

inline constexpr u16 kIsnsEnabled = 0x1;
inline constexpr u16 kIsnsServerConfigured = 0x10;
inline constexpr u16 kIsnsThroughDhcp = 0x40;

struct MGMT_SLP_PARAMS {
    le16 flags;
    le16 rsvd0;
    char scopes[256];
    char querylist[256];
    le32 multicast_maxwait;
    le32 multicast_timeout[5];
    le32 multicast_ttl;
};

struct MGMT_ISNS_SERVER {
    IP_ADDRESS_FORMAT ipaddr;
    le16 tcp_port;
    le16 udp_port;
};

struct MGMT_ISNS_PARAMS {
    le16 flags;
    le16 rsvd0;
    struct {
        char initiator_iscsiname[kIscsiNameSize];
    } entity;
    le32 srv_count;
    MGMT_ISNS_SERVER srv_list[4];
};

struct DISCOVERY_PARAMS {
    MGMT_SLP_PARAMS slp_param;
    MGMT_ISNS_PARAMS isns_param;
};
static_assert(sizeof(DISCOVERY_PARAMS) == 888 && offsetof(DISCOVERY_PARAMS, isns_param.srv_count) == 772);

// ---- The target list ----

inline constexpr u32 kEveryKindOfTarget = 0xE;

struct MGMT_TARGET_ID_PORTAL_COUNT {
    le32 target_id;
    le32 portal_count;
};

struct GET_ALL_DISCOVERED_TARGET_ID_PARAMS {
    struct Request {
        le32 perform_discovery;
        le32 target_flags;
    };
    /// A MGMT_TARGET_ID_PORTAL_COUNT for each target follows.
    struct Response {
        le32 target_count;
    };
};

struct REPORT_A_TARGET_PARAMS {
    le32 target_id;
};

/// The portal groups follow, kPortalGroupStride bytes apart however many portals each has.
struct MGMT_TARGET_INFO {
    le32 target_id;
    char target_name[kIscsiNameSize];
    char target_alias[kIscsiAliasSize];
    le32 pg_count;
};
static_assert(sizeof(MGMT_TARGET_INFO) == 264);

/// The group's portals follow.
struct MGMT_PORTAL_GROUP {
    le16 pg_tag;
    le16 portal_count;
};

struct MGMT_PORTAL_ENTRY {
    MGMT_PORTAL portal;
    le32 iscsi_security_flags;
    le32 preshared_keysize;
    u8 preshared_key[256];
    char isns_sym_name[256];
};

inline constexpr std::size_t kPortalGroupStride = sizeof(MGMT_PORTAL_GROUP) + sizeof(MGMT_PORTAL_ENTRY);
static_assert(kPortalGroupStride == 552);

// ---- SendTargets ----

struct SEND_TARGETS_PARAMS_IN {
    le32 session_handle;
    le32 parse_data;  ///< 1 asks for SEND_TARGETS_PARSED_DATA in place of the portal's text
    char textkey[256];
};
static_assert(sizeof(SEND_TARGETS_PARAMS_IN) == 264);

inline constexpr u32 kTargetsWithPortals = 2;

/// Asks for more of the last answer.
struct ISCSI_RETRIEVE_PARSED_TARGET_INFO_PARAMS_IN {
    le16 target_index;
    le16 num_of_targets;
    le32 target_inf_flags;
    le16 portal_index;
    le16 num_of_portals;
};
static_assert(sizeof(ISCSI_RETRIEVE_PARSED_TARGET_INFO_PARAMS_IN) == 12);

/// The targets follow.
struct SEND_TARGETS_PARSED_DATA {
    le32 target_count;
};

/// The target's portals follow; a target without any still has room for one.
struct MGMT_ISCSI_SEND_TARGET_PARSED_DATA {
    le32 num_addr_entries;
    char target_name[kIscsiNameSize];
};
static_assert(sizeof(MGMT_ISCSI_SEND_TARGET_PARSED_DATA) == 228);

struct MGMT_ISCSI_DISCOVERED_PORTAL_ENTRY {
    MGMT_PORTAL portal;
    le32 pg_tag;
};
static_assert(sizeof(MGMT_ISCSI_DISCOVERED_PORTAL_ENTRY) == 32);

}  // namespace voka
