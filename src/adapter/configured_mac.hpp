// The MAC address that a function will have after the next reboot.
#pragma once

#include "frame/function.hpp"

namespace voka {

/// Caches it as PermanentMACAddress of `parent`, if the adapter records one for the function as a `kind` of function.
Status VOKA_get_last_configured_mac(const Function& function, DriverType kind, Node& parent);

/// Makes it the one that the factory gave. Success records the last status 304.
Status reset_mac_address(const Function& function);

}  // namespace voka
