// The start and stop of the backend, which come with those of the tree.
#pragma once

#include "base/status.hpp"

namespace voka {

/// Discovers the adapters and builds their groups below ROOT. Returns 0; without an adapter, the last status is 313.
Status backend_init();

/// Closes the drivers' socket and devices. The groups' handles go with the tree.
void backend_exit() noexcept;

}  // namespace voka
