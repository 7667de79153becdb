#pragma once

#include <cstdint>

#include "sim/model/host.hpp"
#include "sim/model/image.hpp"

namespace voka::sim {

/// Of a port.
struct Loopback {
    static constexpr unsigned kUnsupported = 254;
    static constexpr unsigned kNone = 255;

    unsigned mode = kNone;
    std::uint32_t lost_packets = 0;  ///< in each test
};

/// The module in a port's SFP+ cage.
struct Transceiver {
    explicit Transceiver(Port& port);

    Image identity{256};     ///< at the two-wire address A0
    Image diagnostics{256};  ///< at A2
};

}  // namespace voka::sim
