// What the hosting process has done when its first client comes and its last one goes. All of it needs a tree.
#pragma once

#include "base/status.hpp"

namespace voka {

/// Detects the NIC functions anew, which also opens their socket. True when their number has changed.
bool nic_count_changed();

/// Detects all functions anew, which also opens their drivers. True when the tree no longer describes the host, and
/// must be rebuilt before it is used.
bool host_changed();

/// Refreshes what may have changed since the last client: the targets' timeouts, and the interfaces' names and ports.
/// Returns 1 with the last status 18 when the host has no function.
Status resume_for_client();

/// Switches the beacons off, leaves the loopback modes and closes the drivers.
void rest_without_clients();

}  // namespace voka
