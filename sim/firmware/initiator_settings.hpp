#pragma once

#include <cstdint>

namespace voka::sim {

/// Who last configured an adapter: `adapter.state<ConfigSignature>()`.
struct ConfigSignature {
    std::uint32_t source = 2;  ///< 2 is the management library
};

/// `function.state<IscsiQos>()`; 0 is no limit.
struct IscsiQos {
    std::uint32_t ios_per_second = 0;
    std::uint32_t bytes_per_second = 0;
};

}  // namespace voka::sim
