#pragma once

#include <array>
#include <cstdint>

#include "sim/model/host.hpp"

namespace voka::sim {

/// Of a port. A Zephrin has a 10GBASE-T PHY, and every other chip an SFP+ cage.
struct Phy {
    static constexpr unsigned kSfpPlus = 3;
    static constexpr unsigned kBaseT10G = 6;

    explicit Phy(Port& port);
    bool is_base_t() const { return interface_type == kBaseT10G; }

    unsigned type = 0x20;
    unsigned interface_type = kSfpPlus;
    unsigned extended_details = 0xFEEC;
    unsigned auto_speeds = 0x0C;
    unsigned fixed_speeds = 0x0C;
    unsigned nvp = 72;
    std::uint32_t pair_results = 0;  ///< of the cable test: four bits for each pair, from A upwards
    std::array<std::uint32_t, 4> pair_lengths{30, 31, 32, 33};
    std::uint32_t self_test_result = 0;
    /// The words of the 10GBASE-T statistics, in the order of their version-1 answer.
    std::array<std::uint32_t, 22> statistics{0x3, 54, 0x8A, 0x8B, 0x8C, 0x8D, 0,    86400, 21,      22, 23,
                                             24,  0,  7,    0,    3,    2,    8640, 5,     9000000, 1,  0};
};

}  // namespace voka::sim
