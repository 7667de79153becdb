// Finding out which drivers serve the host's adapters, and which functions there are.
#pragma once

namespace voka {

// Each sets the flags of the driver mode that it finds, and replaces its list in voka_glob.
void detect_iscsi_functions();
void detect_nic_functions();

/// Closes the NIC socket and the iSCSI devices. The lists stay.
void close_drivers() noexcept;

}  // namespace voka
