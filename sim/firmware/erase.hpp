#pragma once

#include "sim/model/host.hpp"
#include "sim/model/registry.hpp"

namespace voka::sim {

// The regions of the flash that hold settings.
inline constexpr unsigned kIscsiRegion = 6;
inline constexpr unsigned kNicRegion = 14;
inline constexpr unsigned kPortRegion = 15;

/// Lets an area drop its settings when a function erases their region: `const OnErase kErase{{kNicRegion, forget}};`
struct EraseHook {
    unsigned region;
    void (*run)(Function&);
};
using OnErase = Registry<EraseHook>;

}  // namespace voka::sim
