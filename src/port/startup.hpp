// What is read of each adapter's ports when the tree is built.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

/// Creates the PortDiscoveryAndConfiguration instances.
Status VOKA_get_port_discovery_config(Node& adapter);

}  // namespace voka
