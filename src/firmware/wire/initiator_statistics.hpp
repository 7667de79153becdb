// The counters and attributes that the iSCSI firmware keeps for its initiator and its sessions.
#pragma once

#include "firmware/wire/ip.hpp"
#include "firmware/wire/session.hpp"

namespace voka {

struct MIB_NODE_ATTRIB {
    le32 node_id;
    le16 node_roles;
    le16 node_portal_count;
    char node_name[kIscsiNameSize];
    char node_alias[224];
    char node_transport_type[256];
};

struct MIB_NODE_PORTAL_ATTRIB {
    le32 node_portal_id;
    le32 node_portal_status;
    u8 node_portal_role;
    u8 node_portal_protocol;
    u8 node_portal_address_type;
    u8 node_port;
    le16 node_portal_tag;
    le16 rsvd0;
    IP_ADDRESS_FORMAT node_portal_address;
};

struct GET_ISCSI_NODE_ATTRIB_PARAMS {
    le32 node_count;
    le32 rsvd0;
    MIB_NODE_ATTRIB node_attrib;
    MIB_NODE_PORTAL_ATTRIB node_portal;
};
static_assert(sizeof(GET_ISCSI_NODE_ATTRIB_PARAMS) == 760 &&
              offsetof(GET_ISCSI_NODE_ATTRIB_PARAMS, node_portal) == 720);

struct MIB_INITIATOR_INSTANCE_STATISTICS {
    le32 iscsi_ctl_portal_count;
    le32 iscsi_ctl_node_count;
    le32 iscsi_ctl_session_count;
    le32 iscsi_ctl_ssn_failure_count;
    le32 iscsi_ctl_last_ssn_failure_type;
    char iscsi_ctl_last_ssn_rmt_node_name[kIscsiNameSize];
    le32 iscsi_ctl_ssn_digest_errors;
    le32 iscsi_ctl_ssn_cxn_timeout_errors;
    le32 iscsi_ctl_ssn_format_errors;
    le32 iscsi_session_handle;
    le32 rsvd0;
};
static_assert(sizeof(MIB_INITIATOR_INSTANCE_STATISTICS) == 264);

struct MIB_INTR_LOGIN_STATISTICS {
    char iscsi_node_name[kIscsiNameSize];
    le32 iscsi_intr_login_failures;
    le32 iscsi_intr_last_failure_time;
    le32 iscsi_intr_last_failure_type;
    char iscsi_intr_last_tgt_failure_name[kIscsiNameSize];
    le32 iscsi_intr_last_tgt_failure_type;
    IP_ADDRESS_FORMAT iscsi_intr_last_tgt_failure_addr;
    le32 iscsi_intr_login_accept_rsps;
    le32 iscsi_intr_login_other_fail_rsps;
    le32 iscsi_intr_login_redirect_rsps;
    le32 iscsi_intr_login_auth_fail_rsps;
    le32 iscsi_intr_login_authenticate_fails;
    le32 iscsi_intr_login_negotiate_fails;
    le32 iscsi_intr_logout_normals;
    le32 iscsi_intr_logout_others;
};
static_assert(sizeof(MIB_INTR_LOGIN_STATISTICS) == 520);

struct MIB_ISCSI_STATISTICS {
    le32 iscsi_cmd_pdus;
    le32 iscsi_rsp_pdus;
    le64 iscsi_tx_data_octets;
    le64 iscsi_rx_data_octets;
    le32 iscsi_digest_errors;
    le32 iscsi_cxn_timeout_errors;
    le32 iscsi_format_errors;
    le32 rsvd0;
};

struct MIB_SESSION_ATTRIBUTES {
    le32 session_handle;
    le32 iscsi_ssn_direction;
    char iscsi_initiator_alias[kIscsiAliasSize];
    char iscsi_target_alias[kIscsiAliasSize];
    MIB_ISCSI_STATISTICS iscsi_ssn_statistics;
    MGMT_SESSION_INFO iscsi_ssn_info;
};
static_assert(sizeof(MIB_SESSION_ATTRIBUTES) == 1276 && offsetof(MIB_SESSION_ATTRIBUTES, iscsi_ssn_info) == 112);

struct GET_SESSION_ATTRIBUTES_PARAMS {
    static constexpr std::size_t kPayloadSize = 64000;
    /// As many as the answer has room for.
    static constexpr std::size_t kMostSessions = 50;

    /// The handles follow.
    struct Request {
        le32 magic_number = 0xA1B2C3D4;
        le32 session_id_count;
    };
    /// A MIB_SESSION_ATTRIBUTES for each session follows.
    struct Response {
        le32 rsvd0;
        le32 session_attribs_count;
    };
};

}  // namespace voka
