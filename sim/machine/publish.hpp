#pragma once

#include "sim/model/host.hpp"
#include "sim/model/image.hpp"

namespace voka::sim {

/// Does what a kernel does: gives each function that is present its sysfs entries and its interface
/// or device node, and takes away those of a function that has gone. The others are left alone.
void publish(Host& host);

/// The lines for `ip` that give a network the interfaces that the host shows, as `publish` gave them to the first.
std::string interfaces_shown(Host& host);

/// The 256 bytes of a function's PCI configuration space.
Image configuration_space(const Function& function);

}  // namespace voka::sim
