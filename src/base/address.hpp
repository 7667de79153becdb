// Network and PCI addresses and iSCSI names, between text and bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.hpp"

namespace voka {

// In network order. They can be fields of a payload.
using Ipv4 = std::array<std::uint8_t, 4>;
using Ipv6 = std::array<std::uint8_t, 16>;
using Mac = std::array<std::uint8_t, 6>;

/// What an IPv4 address is for, which decides the values that make no sense.
enum class AddressType {
    nonzero = 0,      ///< a destination network
    host = 1,         ///< not 0.0.x.x, 127.x.x.x or 255.x.x.x
    strict_host = 2,  ///< a host that ends in neither 0 nor 255
    unicast = 3,      ///< a host outside 224 to 247 that does not end in 255
    any = 4,
    subnet_mask = 5,
};

std::optional<Ipv4> validateIPAddress(std::string_view text, AddressType type);
std::string ipv4_text(const Ipv4& address);

/// Eight groups, or fewer with one "::" that does not lead.
std::optional<Ipv6> parse_ipv6(std::string_view text);
/// 0 with `text` rewritten in the full form, or 6.
Status validateIPv6Address(std::string& text);
/// The full form: "FE80:0000:0000:0000:0000:0000:0000:0001".
std::string ipv6_text(const Ipv6& address);
/// The short form, "fe80::1"; empty for the all-zero address.
std::string U8IPv6ToStr(const Ipv6& address);

/// Six hexadecimal groups with "-" or ":" between them.
std::optional<Mac> validateMACAddress(std::string_view text);
std::string mac_text(const Mac& address, std::string_view separator = "-");

/// The name in lower case; or nothing, with the last status 30 recorded.
std::optional<std::string> validateISCSIName(std::string_view name);

struct PciAddress {
    unsigned domain = 0;
    unsigned bus = 0;
    unsigned device = 0;
    unsigned function = 0;

    /// "0000:04:00.1", or "04:00.1" in domain 0.
    static std::optional<PciAddress> parse(std::string_view text);
    /// "0000:04:00.1"
    std::string text() const;
    PciAddress function_zero() const { return {domain, bus, device, 0}; }
    bool operator==(const PciAddress&) const = default;
};

}  // namespace voka
