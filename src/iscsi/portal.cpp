#include "iscsi/portal.hpp"

#include <limits>

#include "base/number.hpp"
#include "tree/values.hpp"

namespace voka {
namespace {

u16 tcp_port(std::string_view text) {
    const auto number = parse_number(text).value_or(0);
    return number >= 0 && number <= std::numeric_limits<u16>::max() ? static_cast<u16>(number) : 0;
}

}  // namespace

std::string normalised_address(std::string_view text) {
    if (const auto ipv4 = validateIPAddress(text, AddressType::any)) return ipv4_text(*ipv4);

    // Clients may not begin an address with "::", but the host's tools do.
    const auto ipv6 = parse_ipv6(std::string(text.starts_with("::") ? "0" : "").append(text));
    return ipv6 ? ipv6_text(*ipv6) : std::string(text);
}

Portal::Portal(std::string_view address, std::string_view port) : Portal(address, tcp_port(port)) {}

Portal Portal::of(Node& group) {
    if (group.name() == "TargetPortal") return {cached(group, "TargetIPAddress"), cached(group, "TargetPortNumber")};
    if (group.name() == "Connection") {
        return {cached(group, "DestinationIPAddress"), cached(group, "DestinationPortNumber")};
    }
    return {cached(group, "IPAddress"), cached(group, "PortNumber")};
}

std::string Portal::text() const {
    return (is_ipv6() ? "[" + address_ + "]" : address_) + ":" + port_text();
}

std::optional<MGMT_PORTAL> Portal::record(AddressType type) const {
    const auto address = parse_ip_address(address_, type);
    if (!address) return std::nullopt;
    return MGMT_PORTAL{.ip_address = *address, .port_number = port_, .flags = 0};
}

}  // namespace voka
