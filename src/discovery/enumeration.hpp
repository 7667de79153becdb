// The host shows functions, not adapters: here they are sorted into adapters, and both get their groups.
#pragma once

#include "tree/node.hpp"

namespace voka {

/// Builds the groups of the detected functions below a `root` that has no adapter yet: the iSCSI functions first, so
/// that the adapters with an initiator have the lowest numbers. A function that cannot be shown is logged and left out.
void enumerate_functions(Node& root);

}  // namespace voka
