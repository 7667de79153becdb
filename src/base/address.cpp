#include "base/address.hpp"

#include <algorithm>
#include <bit>
#include <charconv>

#include "base/bytes.hpp"
#include "base/text.hpp"

namespace voka {
namespace {

constexpr std::size_t kIpv6Groups = 8;

/// A field made of digits only.
std::optional<unsigned> digits(std::string_view field, int base, unsigned greatest) {
    unsigned number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number, base);
    if (error != std::errc() || end != field.data() + field.size() || number > greatest) return std::nullopt;
    return number;
}

/// An empty group is 0, unless it is the last.
template <class Address>
std::optional<Address> parse_bytes(std::string_view text, char separator, int base) {
    Address address{};
    const auto fields = split(text, separator);
    if (fields.size() != address.size() || fields.back().empty()) return std::nullopt;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const auto byte = digits(fields[i].empty() ? "0" : fields[i], base, 0xFF);
        if (!byte) return std::nullopt;
        address[i] = static_cast<u8>(*byte);
    }
    return address;
}

bool suits(const Ipv4& address, AddressType type) {
    const u32 whole = ByteView(address).read_padded<be32>();
    const bool is_host = whole >> 16 != 0 && address[0] != 127 && address[0] != 255;
    switch (type) {
    case AddressType::nonzero: return whole != 0;
    case AddressType::host: return is_host;
    case AddressType::strict_host: return is_host && address[3] != 0 && address[3] != 255;
    case AddressType::unicast: return is_host && (address[0] < 224 || address[0] > 247) && address[3] != 255;
    case AddressType::subnet_mask: return whole != 0 && std::countl_one(whole) == std::popcount(whole);
    case AddressType::any: break;
    }
    return true;
}

unsigned group_of(const Ipv6& address, std::size_t index) {
    return ByteView(address).read_padded<be16>(2 * index);
}

}  // namespace

std::optional<Ipv4> validateIPAddress(std::string_view text, AddressType type) {
    constexpr std::size_t kLongest = 15;
    if (text.size() > kLongest || contains(text, "..")) return std::nullopt;
    const auto address = parse_bytes<Ipv4>(text, '.', 10);
    return address && suits(*address, type) ? address : std::nullopt;
}

std::string ipv4_text(const Ipv4& address) {
    return format("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

std::optional<Ipv6> parse_ipv6(std::string_view text) {
    auto groups = split(text, ':');
    if (groups.front().empty()) return std::nullopt;
    if (groups.back().empty()) groups.back() = "0";

    // The empty field of a "::" stands for at least one group of zeros.
    const auto gap = std::ranges::find(groups, "");
    if (gap != groups.end() && groups.size() <= kIpv6Groups) {
        *gap = "0";
        groups.insert(gap, kIpv6Groups - groups.size(), "0");
    }
    if (groups.size() != kIpv6Groups) return std::nullopt;

    Ipv6 address{};
    for (std::size_t i = 0; i < kIpv6Groups; ++i) {
        const auto group = digits(groups[i], 16, 0xFFFF);
        if (!group || groups[i].size() > 4) return std::nullopt;
        store(address, 2 * i, be16(static_cast<u16>(*group)));
    }
    return address;
}

Status validateIPv6Address(std::string& text) {
    const auto address = parse_ipv6(text);
    if (!address) return VOKA_STATUS_INVALID_VALUE;
    text = ipv6_text(*address);
    return kSuccess;
}

std::string ipv6_text(const Ipv6& address) {
    std::string text;
    for (std::size_t i = 0; i < kIpv6Groups; ++i) text += format(":%04X", group_of(address, i));
    return text.substr(1);
}

std::string U8IPv6ToStr(const Ipv6& address) {
    if (all_zero(address)) return "";

    // Only the first run of zeros after the leading group is left out.
    std::string text = format("%x", group_of(address, 0));
    bool compressed = false;
    for (std::size_t i = 1; i < kIpv6Groups; ++i) {
        const unsigned group = group_of(address, i);
        if (group != 0 || (compressed && text.back() != ':')) {
            text += format(":%x", group);
        } else if (!compressed || i == kIpv6Groups - 1) {
            text += ':';
            compressed = true;
        }
    }
    return text;
}

std::optional<Mac> validateMACAddress(std::string_view text) {
    constexpr std::size_t kLongest = 17;
    return text.size() <= kLongest ? parse_bytes<Mac>(replace_all(text, '-', ':'), ':', 16) : std::nullopt;
}

std::string mac_text(const Mac& address, std::string_view separator) {
    return to_hex(address, separator);
}

std::optional<std::string> validateISCSIName(std::string_view name) {
    constexpr std::size_t kLongest = 223;
    std::string lower = to_lower(name);
    if (lower.empty() || lower.size() > kLongest ||
        lower.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-.:") != std::string::npos) {
        record(VOKA_STATUS_INVALID_ISCSI_NAME);
        return std::nullopt;
    }
    return lower;
}

std::optional<PciAddress> PciAddress::parse(std::string_view text) {
    auto fields = split(text, ':');
    if (fields.size() == 2) fields.insert(fields.begin(), "0");
    const auto slot = split(fields.back(), '.');
    if (fields.size() != 3 || slot.size() != 2) return std::nullopt;

    // A device with alternative routing has functions above 7.
    const auto domain = digits(fields[0], 16, 0x7FFFFFFF);
    const auto bus = digits(fields[1], 16, 0xFF);
    const auto device = digits(slot[0], 16, 0x1F);
    const auto function = digits(slot[1], 16, 0xFF);
    if (!domain || !bus || !device || !function) return std::nullopt;
    return PciAddress{*domain, *bus, *device, *function};
}

std::string PciAddress::text() const {
    return format("%04x:%02x:%02x.%x", domain, bus, device, function);
}

}  // namespace voka
