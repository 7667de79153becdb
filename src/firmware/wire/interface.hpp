// An iSCSI function's network interface: its addresses, gateway, VLAN and Ethernet port.
#pragma once

#include <array>

#include "firmware/wire/ip.hpp"
#include "firmware/wire/mac.hpp"

namespace voka {

// What a command does to the address, route or ARP entry that it carries.
inline constexpr u32 kAddEntry = 1;
inline constexpr u32 kDeleteEntry = 2;

struct GET_ALL_IF_ID_PARAMS {
    le32 if_count;
    std::array<le32, 32> if_hndl_list;
};
static_assert(sizeof(GET_ALL_IF_ID_PARAMS) == 132);

/// Names the addresses of one type on one interface.
struct InterfaceAddresses {
    le32 interface_hndl;
    le32 ip_type;
};

using AddressList = std::array<IP_ADDRESS_SUBNET_FORMAT, 32>;

/// The answer to an InterfaceAddresses request.
struct GET_IF_INFO_PARAMS {
    le32 interface_hndl;
    le32 vlan_priority;
    le32 ip_address_count;
    le32 dhcp_state;
    AddressList ip_address;
};
static_assert(sizeof(GET_IF_INFO_PARAMS) == 1296);

struct GET_IF_INFO_PARAMS_V1 {
    le32 interface_hndl;
    le32 vlan_priority;
    le32 ip_address_count;
    le16 config_states;
    le16 ip_status;
    AddressList ip_address;
};
static_assert(sizeof(GET_IF_INFO_PARAMS_V1) == 1296);

// The bits of config_states.
inline constexpr u16 kConfiguredStatically = 0x100;
inline constexpr u16 kConfiguredByDhcp = 0x200;
inline constexpr u16 kConfiguredAutomatically = 0x400;

// vlan_priority is an IEEE 802.1Q tag.
inline constexpr u32 kVlanOff = 0xFFFF;
inline constexpr unsigned kVlanIdWidth = 12;
inline constexpr unsigned kVlanPriorityBit = 13;
inline constexpr unsigned kVlanPriorityWidth = 3;

struct VLAN_SET_PARAMS_IN {
    le32 interface_hndl;
    le32 vlan_priority;
};
static_assert(sizeof(VLAN_SET_PARAMS_IN) == 8);

struct ISCSI_IP_ADDR_RECORD_PARAMS {
    le32 record_entry_count;
    le32 action;
    le32 interface_hndl;
    IP_ADDRESS_SUBNET_FORMAT ip_address;
    le32 status;  ///< of the address, in the answer
};
static_assert(sizeof(ISCSI_IP_ADDR_RECORD_PARAMS) == 56);

inline constexpr u32 kAddressAccepted = 0;
inline constexpr u32 kAddressIsDuplicate = 47;

struct MODIFY_DEFAULT_ROUTE_PARAMS_IN {
    le32 action;
    IP_ADDRESS_FORMAT gateway;
};
static_assert(sizeof(MODIFY_DEFAULT_ROUTE_PARAMS_IN) == 28);

struct CONFIGURE_STATELESS_IP_ADDR_PARAMS_IN {
    InterfaceAddresses addresses;
    le32 flags;
    le32 retry_count;
};
static_assert(sizeof(CONFIGURE_STATELESS_IP_ADDR_PARAMS_IN) == 16);

using RELEASE_STATELESS_IP_ADDR_PARAMS_IN = InterfaceAddresses;
static_assert(sizeof(RELEASE_STATELESS_IP_ADDR_PARAMS_IN) == 8);

struct MGMT_NIC_PORT_INFO {
    le32 speed;
    le32 max_speed;
    le32 link_state;
    le32 max_frame_size;
    MAC_ADDRESS_FORMAT mac_address;
};

struct NIC_CONFIG_PARAMS {
    le32 nic_port_count;
    std::array<MGMT_NIC_PORT_INFO, 2> nic_ports;
};
static_assert(sizeof(NIC_CONFIG_PARAMS) == 52);

}  // namespace voka
