#pragma once

#include <string>

#include "sim/model/host.hpp"

namespace voka::sim {

/// Everything that the adapters' iSCSI firmware and open-iscsi keep on a host, one record a line: each login with all
/// its fields and options, the targets that discovery found, iSNS, the BIOS boot records, the flash regions of the boot
/// code, and open-iscsi's discovery, node and session records. Handles and session numbers are left out, as a login
/// made again gets a new one; what is made on first use is made.
std::string iscsi_state(Host& host);

}  // namespace voka::sim
