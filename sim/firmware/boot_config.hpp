#pragma once

#include "sim/model/image.hpp"

namespace voka::sim {

/// How the BIOS boots through a function: `function.state<BootConfig>()`.
struct BootConfig {
    /// The boot status, BIOS instance, native mode and boot method, a byte each, and a reserved word.
    Image record{Bytes{1, 0, 0, 1, 0, 0, 0, 0}};
};

}  // namespace voka::sim
