// The link layer discovery protocol, which the firmware runs on each port.
#pragma once

#include <cstddef>

#include "base/bytes.hpp"

namespace voka {

enum class LldpSide : u8 { local, peer };

struct LLDP_SWITCHES {
    u8 port_config_admin_status;  ///< bit 0 transmit, bit 1 receive
    u8 port_description_tx_status;
    u8 system_name_tx_status;
    u8 system_description_tx_status;
    u8 system_capabilities_tx_status;
};

/// The answer to a read, whose request is an LldpSide.
struct LLDP_GET_LLDP_CFG_PARAMS {
    LLDP_SWITCHES switches;
    u8 lldp_async_notification_status;
    u8 rsvd0[2];
    char chassis_id[256];
    le32 chassis_id_type;
    char port_id[256];
    le32 port_id_type;
    le32 ttl;
    char system_name[256];
    char system_description[256];
    char port_name[256];
    char port_description[256];
    le32 system_capabilities;
    u8 mgmt_ip_addr[16];
};
static_assert(sizeof(LLDP_GET_LLDP_CFG_PARAMS) == 1576 && offsetof(LLDP_GET_LLDP_CFG_PARAMS, ttl) == 528);

struct LLDP_SET_LLDP_CFG_PARAMS {
    LLDP_SWITCHES switches;
    u8 lldp_async_notification_status = 0;
    u8 rsvd0[2] = {};
};
static_assert(sizeof(LLDP_SET_LLDP_CFG_PARAMS) == 8);

struct LLDP_GET_LLDP_STATS {
    le32 num_tx_packets;
    le32 num_rx_packets;
    le32 num_error_packets;
    le32 num_packets_dropped;
    le32 num_tlvs_unrecognised;
    le32 num_agedout_total;
    le32 num_org_tlvs;
    le32 num_unrecog_org_tlvs;
    u8 rsvd0[16];
};
static_assert(sizeof(LLDP_GET_LLDP_STATS) == 48);

}  // namespace voka
