#pragma once

#include <map>

#include "sim/model/host.hpp"
#include "sim/model/image.hpp"

namespace voka::sim {

/// The iSCSI boot code's regions of flash for one port of a Zephrin: `port.state<BootRegions>()`.
struct BootRegions {
    /// Regions 2 and 3, each with one entry that is the boot code's own business, and a pad.
    explicit BootRegions(const Port& port);

    std::map<unsigned, Image> images;  ///< by region number
};

}  // namespace voka::sim
