// IP addresses and TCP portals as the iSCSI firmware holds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/address.hpp"
#include "base/bytes.hpp"

namespace voka {

// The values of IPType and ip_type.
inline constexpr u8 kIpTypeNone = 0;
inline constexpr u8 kIpTypeV4 = 0x01;
inline constexpr u8 kIpTypeV4Dhcp = 0x05;
inline constexpr u8 kIpTypeV6 = 0x10;
inline constexpr u8 kIpTypeV6Routable = 0x30;
inline constexpr u8 kIpTypeV6LinkLocal = 0x50;
inline constexpr u8 kIpTypeV6Automatic = 0x90;

/// An address field in network order. An IPv4 address fills its first four bytes.
using IpBytes = Ipv6;

struct IP_ADDRESS_FORMAT {
    le16 SizeOfStructure;
    u8 Reserved;
    u8 IPType;
    IpBytes IPAddress;
    le32 rsvd0;
};
static_assert(sizeof(IP_ADDRESS_FORMAT) == 24 && offsetof(IP_ADDRESS_FORMAT, IPType) == 3);

struct IP_ADDRESS_SUBNET_FORMAT {
    le16 SizeOfStructure;
    u8 IPType;
    u8 IPv6_Prefix_Length;
    IpBytes IPAddress;
    IpBytes SubNetMask;
    le32 rsvd0;
};
static_assert(sizeof(IP_ADDRESS_SUBNET_FORMAT) == 40 && offsetof(IP_ADDRESS_SUBNET_FORMAT, IPType) == 2);

struct MGMT_PORTAL {
    IP_ADDRESS_FORMAT ip_address;
    le16 port_number;
    le16 flags;
};
static_assert(sizeof(MGMT_PORTAL) == 28);

constexpr IpBytes ip_bytes(const Ipv4& address) {
    return {address[0], address[1], address[2], address[3]};
}

constexpr Ipv4 ipv4_of(const IpBytes& field) {
    return {field[0], field[1], field[2], field[3]};
}

/// Dotted decimal or the full IPv6 form, as the type says: "0.0.0.0" without one, and empty for IPv6's zero address.
std::string ipaddr_to_string(const IpBytes& address, u8 ip_type);

inline std::string ipaddr_to_string(const IP_ADDRESS_FORMAT& address) {
    return ipaddr_to_string(address.IPAddress, address.IPType);
}

/// The record of an address, with its size filled in.
IP_ADDRESS_FORMAT ip_address_format(const IpBytes& address, u8 ip_type);

/// The record of an IPv6 text, or of an IPv4 text that suits `type`, with its size filled in. No status is recorded.
std::optional<IP_ADDRESS_FORMAT> parse_ip_address(std::string_view text, AddressType type = AddressType::any);

}  // namespace voka
