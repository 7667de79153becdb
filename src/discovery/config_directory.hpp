// Making /etc/opt/voka ready for a start.
#pragma once

namespace voka {

/// Creates the directory, deletes every saved iSCSI file that has a malformed line, and closes the others to all but
/// their owner.
void VOKA_config_dir_permssions();

}  // namespace voka
