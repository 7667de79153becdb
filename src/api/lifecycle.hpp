// Building the tree and taking it down.
#pragma once

#include "base/status.hpp"

namespace voka {

/// Takes the tree down and builds it from a new discovery: every tag is void. After a failure there is no tree.
Status rebuild_tree();

}  // namespace voka
