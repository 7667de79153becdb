// Where a target, or a discovery service, listens.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "firmware/wire/ip.hpp"
#include "tree/node.hpp"

namespace voka {

inline constexpr u16 kDefaultIscsiPort = 3260;

/// Dotted decimal without leading zeros, or the full upper-case IPv6 form. Any other text comes back as it is.
std::string normalised_address(std::string_view text);

/// An address and a TCP port. The address is kept normalised, so portals compare equal however they were spelled.
class Portal {
public:
    Portal() = default;
    Portal(std::string_view address, u16 port) : address_(normalised_address(address)), port_(port) {}
    /// `port` is decimal; a text that is no TCP port counts as 0.
    Portal(std::string_view address, std::string_view port);
    explicit Portal(const MGMT_PORTAL& record) : Portal(ipaddr_to_string(record.ip_address), record.port_number) {}

    /// What a TargetPortal, SendTargetPortal or iSNSServer holds, or a Connection's destination. No handler runs.
    static Portal of(Node& group);

    const std::string& address() const { return address_; }
    u16 port() const { return port_; }
    std::string port_text() const { return std::to_string(port_); }

    bool is_ipv6() const { return address_.find(':') != std::string::npos; }
    u8 ip_type() const { return is_ipv6() ? kIpTypeV6 : kIpTypeV4; }

    /// "192.0.2.10:3260", with brackets around an IPv6 address.
    std::string text() const;
    /// With the address's size filled in and no flags; nothing unless the address is one, and suits `type` if IPv4.
    std::optional<MGMT_PORTAL> record(AddressType type = AddressType::any) const;

    auto operator<=>(const Portal&) const = default;

private:
    std::string address_;
    u16 port_ = 0;
};

}  // namespace voka
