// The MAC address that a function was given at the factory.
#pragma once

#include "frame/function.hpp"

namespace voka {

/// The group that shows a function's MAC addresses: a NIC function's own, or an iSCSI function's NICConfiguration.
Node& mac_group(const Function& function);

/// Fills FactoryDefaultMACAddress, on the chips that tell it. A failed command returns 1 with the last status 76.
Status VOKA_update_fd_mac(const Function& function);

}  // namespace voka
