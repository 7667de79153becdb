#include "firmware/wire/ip.hpp"

namespace voka {

std::string ipaddr_to_string(const IpBytes& address, u8 ip_type) {
    constexpr u8 kAnyIpv4 = 0x07;
    if (ip_type == kIpTypeNone) return ipv4_text({});
    if ((ip_type & kAnyIpv4) != 0) return ipv4_text(ipv4_of(address));
    return all_zero(address) ? "" : ipv6_text(address);
}

IP_ADDRESS_FORMAT ip_address_format(const IpBytes& address, u8 ip_type) {
    IP_ADDRESS_FORMAT record{};
    record.SizeOfStructure = sizeof record;
    record.IPType = ip_type;
    record.IPAddress = address;
    return record;
}

std::optional<IP_ADDRESS_FORMAT> parse_ip_address(std::string_view text, AddressType type) {
    if (const auto ipv4 = validateIPAddress(text, type)) return ip_address_format(ip_bytes(*ipv4), kIpTypeV4);
    if (const auto ipv6 = parse_ipv6(text)) return ip_address_format(*ipv6, kIpTypeV6);
    return std::nullopt;
}

}  // namespace voka
