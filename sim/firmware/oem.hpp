#pragma once

#include <cstdint>
#include <string>

#include "sim/model/host.hpp"

namespace voka::sim {

/// What the OEM has written into an adapter.
struct OemAttributes {
    explicit OemAttributes(const Adapter& adapter)
        : maker_serial(adapter.serial), oem_serial("OEM-" + adapter.serial) {}

    std::string maker_serial;
    std::string oem_serial;
    std::uint32_t personality_management = 0;
    std::uint8_t current_personality = 0x05;  ///< NIC and FCoE
    bool fleet_managed = false;
};

}  // namespace voka::sim
