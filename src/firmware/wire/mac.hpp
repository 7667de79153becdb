// MAC addresses: the query (opcode 1) and the list (opcode 147).
#pragma once

#include <array>

#include "base/address.hpp"
#include "base/bytes.hpp"

namespace voka {

/// The `type` that asks for the addresses given at the factory.
inline constexpr u8 kFactoryMacType = 9;

struct MAC_ADDRESS_FORMAT {
    le16 SizeOfStructure;
    Mac MACAddress;
};
static_assert(sizeof(MAC_ADDRESS_FORMAT) == 8);

/// The request of both commands.
struct MacRequest {
    u8 type;
    u8 permanent;
    le16 if_id;
    le32 mac_id;
};
static_assert(sizeof(MacRequest) == 8);

/// The answer to the query.
struct NTWK_MAC_QUERY_PARAMS {
    MAC_ADDRESS_FORMAT mac;
    std::array<MAC_ADDRESS_FORMAT, 8> seeprom_mac;  ///< by PCI function number
};
static_assert(sizeof(NTWK_MAC_QUERY_PARAMS) == 72);

/// The list.
struct NTWK_GET_MAC_LIST_PARAMS {
    MAC_ADDRESS_FORMAT fd_mac_address;
    MAC_ADDRESS_FORMAT macid_mac_address;
    u8 num_tpo_mac;
    u8 num_ppo_mac;
    u8 max_sz_mac_list;
    u8 rsvd0;
    std::array<MAC_ADDRESS_FORMAT, 64> po_mac_address;
};
static_assert(sizeof(NTWK_GET_MAC_LIST_PARAMS) == 532);

}  // namespace voka
