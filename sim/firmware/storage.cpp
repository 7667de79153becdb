/*
 * Implements the portals, login checks and targets that the initiators of a host share. Portals
 * are converted between payload records and text, and are compared as text. Storage starts with
 * two targets and hands out references and pointers into its own deque, so callers change the
 * shared targets directly.
 */
#include "sim/firmware/storage.hpp"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <array>

namespace voka::sim {

Portal Portal::at(const Image& image, std::size_t address_offset, std::size_t port_offset) {
    const int family = image.u8(address_offset + 3) == 16 ? AF_INET6 : AF_INET;
    char text[INET6_ADDRSTRLEN] = "";
    // For IPv4 only the first 4 of the 16 bytes are read. The text comes out in the canonical form
    // that the comparison of portals relies on.
    inet_ntop(family, image.bytes(address_offset + 4, 16).data(), text, sizeof text);
    return {text, image.u16(port_offset)};
}

void Portal::put(Image& image, std::size_t address_offset, std::size_t port_offset) const {
    // Starts as zeros, so an IPv4 address is followed by twelve of them.
    std::array<std::uint8_t, 16> bytes{};
    inet_pton(is_ipv6() ? AF_INET6 : AF_INET, address.c_str(), bytes.data());
    image.put_u16(address_offset, 24);
    image.put_u8(address_offset + 3, is_ipv6() ? 16 : 1);
    image.put_bytes(address_offset + 4, bytes);
    image.put_u16(port_offset, port);
}

// Each direction is checked on its own, and a set credential must match in both name and secret.
bool LoginPolicy::admits(const Credential& presented, const Credential& expected) const {
    const Credential none;
    return (incoming == none || presented == incoming) && (expected == none || expected == outgoing);
}

bool ScsiTarget::listens_at(const Portal& portal) const {
    return std::ranges::find(portals, portal) != portals.end();
}

Storage::Storage() {
    add("iqn.2000-01.test:disk0");
    add("iqn.2000-01.test:disk1");
}

ScsiTarget& Storage::add(const std::string& name, unsigned lun_count) {
    // Without a colon, rfind gives npos and adding 1 wraps to 0, so the whole name becomes the
    // alias.
    ScsiTarget target{.name = name, .alias = name.substr(name.rfind(':') + 1)};
    for (unsigned number = 0; number < lun_count; ++number) {
        // The target's index is taken before it is added: LUN 1 of the second target gets
        // SN001001.
        LogicalUnit unit{.number = number, .serial = printed("SN%03zu%03u", targets.size(), number)};
        unit.blocks *= number + 1;
        target.luns.push_back(unit);
    }
    // A deque keeps references to its elements valid when it grows at the end, so earlier results
    // of add and find survive.
    return targets.emplace_back(target);
}

ScsiTarget* Storage::find(std::string_view name) {
    // strcasecmp needs a terminated string, which a view does not promise.
    const std::string wanted(name);
    const auto found = std::ranges::find_if(
        targets, [&](const ScsiTarget& target) { return strcasecmp(target.name.c_str(), wanted.c_str()) == 0; });
    return found != targets.end() ? &*found : nullptr;
}

bool Storage::reaches(const Portal& portal) const {
    return std::ranges::any_of(targets, [&](const ScsiTarget& target) { return target.listens_at(portal); });
}

}  // namespace voka::sim
