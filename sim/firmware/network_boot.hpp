#pragma once

#include <cstdint>

#include "sim/model/host.hpp"

namespace voka::sim {

/// Of a NIC function. Erasing its configuration brings these defaults back.
struct NetworkBoot {
    unsigned vlan = 0;
    unsigned priority = 0;
    Mac volatile_mac{};
};

/// Of an adapter.
struct BootRoms {
    std::uint32_t enabled = 0x3;  ///< a bit for each PCI function that has one
};

}  // namespace voka::sim
