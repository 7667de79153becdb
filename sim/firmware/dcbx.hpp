#pragma once

#include <cstddef>

#include "sim/model/image.hpp"

namespace voka::sim {

/// Of a port, and of the switch at the other end of its link. A view is laid out as a version-1 read answers it.
struct Dcbx {
    static constexpr std::size_t kPgState = 4;
    static constexpr std::size_t kPfcState = 8;
    static constexpr std::size_t kQcnState = 12;
    static constexpr std::size_t kApplicationState = 16;
    static constexpr std::size_t kBandwidths = 24;
    static constexpr std::size_t kPriorityMap = 32;
    static constexpr std::size_t kPfc = 64;
    static constexpr std::size_t kCnpv = 312;
    static constexpr std::size_t kReady = 316;
    static constexpr std::size_t entry(std::size_t index) { return 72 + 16 * index; }

    Dcbx();
    /// What negotiation yields: a willing feature takes the peer's settings, and any other keeps its own.
    Image operational() const;
    /// Fills an application entry, and counts it.
    static void put_application(Image& view, std::size_t index, unsigned selector, unsigned protocol,
                                unsigned priority);

    Image administrator;
    Image peer;
    unsigned mode = 3;
    unsigned qos_mode = 1;
    unsigned sequence_number = 1;  ///< rises with every write
};

}  // namespace voka::sim
