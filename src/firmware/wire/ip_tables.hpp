// The IPv4 route table and the ARP table of an iSCSI function.
#pragma once

#include <array>

#include "firmware/wire/interface.hpp"

namespace voka {

struct ROUTE_TABLE_ENTRY {
    IP_ADDRESS_SUBNET_FORMAT ip_address_subnet;
    IP_ADDRESS_FORMAT next_hop;
};
static_assert(sizeof(ROUTE_TABLE_ENTRY) == 64);

/// The entries follow, as many as the payload holds.
struct GET_ROUTE_TABLE_PARAMS {
    static constexpr std::size_t kPayloadSize = 64000;

    le32 route_entry_count;
    le32 rsvd0;
};

struct EDIT_ROUTE_TABLE_PARAMS {
    le32 route_entry_type;  ///< kAddEntry or kDeleteEntry
    le32 rsvd0;
    ROUTE_TABLE_ENTRY route_entry;
};
static_assert(sizeof(EDIT_ROUTE_TABLE_PARAMS) == 72);

struct ARP_TABLE_ENTRY {
    IP_ADDRESS_FORMAT ip_address;
    MAC_ADDRESS_FORMAT mac_address;
    le32 arp_flags;
    le32 rsvd0;
};
static_assert(sizeof(ARP_TABLE_ENTRY) == 40);

struct GET_ARP_TABLE_PARAMS {
    le32 arp_entry_count;
    le32 rsvd0;
    std::array<ARP_TABLE_ENTRY, 64> arp_entries;
};
static_assert(sizeof(GET_ARP_TABLE_PARAMS) == 2568);

struct EDIT_ARP_TABLE_PARAMS {
    le32 arp_entry_type;  ///< kAddEntry or kDeleteEntry
    le32 rsvd0;
    ARP_TABLE_ENTRY arp_entry;
};
static_assert(sizeof(EDIT_ARP_TABLE_PARAMS) == 48);

}  // namespace voka
