// What the hosting process has done when its first client comes and its last one goes. All of it needs a tree.
#pragma once

#include "base/status.hpp"

namespace voka {

/// Detects the NIC functions anew, which also opens their socket. True when their number has changed.
bool nic_count_changed();

/// Detects all functions anew, which also opens their drivers. True when the tree no longer describes the host, and
/// must be rebuilt before it is used. Between the iSCSI functions' comparison and the NIC functions' it shows the
/// targets' default timeouts again, on each tree that the iSCSI functions still match.
bool host_changed();

/// Refreshes the interfaces' names and ports, which may have changed since the last client.
/// Returns 1 with the last status 18 when the host has no function.
Status resume_for_client();

/// Switches the beacons off, leaves the loopback modes and closes the drivers.
void rest_without_clients();

}  // namespace voka
