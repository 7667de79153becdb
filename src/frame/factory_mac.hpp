// The MAC address that a function was given at the factory.
#pragma once

#include "frame/function.hpp"

namespace voka {

/// The group that shows a function's MAC addresses: a NIC function's own, or an iSCSI function's NICConfiguration.
Node& mac_group(const Function& function);

/// The address in the SEEPROM, which has those of PCI functions 0 to 7. A failed command records `failure`.
Status read_seeprom_mac(const Function& function, Mac& mac, Status failure);

/// Fills FactoryDefaultMACAddress, on the chips that tell it. A failed command returns 1 with the last status 76.
Status VOKA_update_fd_mac(const Function& function);

}  // namespace voka
