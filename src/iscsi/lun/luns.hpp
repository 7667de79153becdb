// The LUN groups of a target, as the firmware's sessions report them.
#pragma once

#include "tree/call.hpp"

namespace voka {

struct LunScan {
    /// 0; 42 without a session; 90 when some session did not answer; else a failure. No last status is recorded.
    Status status = kSuccess;
    /// The LUNs are not those that the target had before.
    bool changed = false;
};

/// Deletes the target's LUNs and builds them anew, session after session.
LunScan get_all_luns(Node& target);

/// Has the host's SCSI layer look for disks on every host of the maker's driver.
void scan_from_os();

}  // namespace voka
