// The schema: constant tables that define every group, property and action of the tree.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

/// ROOT, from which every other descriptor is reached.
extern const Descriptor kRoot;

}  // namespace voka
