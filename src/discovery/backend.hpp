// The start and stop of the backend, which come with those of the tree.
#pragma once

namespace voka {

/// Discovers the adapters and builds their groups below ROOT. Without an adapter, the last status is 313.
void backend_init();

/// Closes the drivers' socket and devices. The groups' handles go with the tree.
void backend_exit() noexcept;

}  // namespace voka
