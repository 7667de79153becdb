#pragma once

#include <cstdint>

namespace voka::sim {

/// An adapter's firmware configuration, which all its functions report alike.
struct FirmwareConfig {
    std::uint32_t function_mode = 0;
    std::uint32_t function_caps = 0;  ///< 0x40: no multichannel, SR-IOV or DCBX settings
    std::uint32_t switch_type = 1;
    std::uint32_t send_queues = 256;  ///< of each of the two protocol blocks; every target takes one
};

}  // namespace voka::sim
