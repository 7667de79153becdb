#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/firmware/storage.hpp"

namespace voka::sim {

/// The iSNS settings of an iSCSI function: `function.state<Isns>()`.
struct Isns {
    static constexpr std::uint16_t kEnabled = 0x1;
    static constexpr std::uint16_t kConfigured = 0x10;
    static constexpr std::uint16_t kThroughDhcp = 0x40;

    /// The one server that the network has, which DHCP also names.
    Portal reachable{"192.0.2.20", 3205};

    std::uint16_t flags = 0;
    std::string entity{};
    std::vector<Portal> servers{};
};

}  // namespace voka::sim
