// The mailbox in PCI configuration space (CSII): the way to the firmware under a driver without a private ioctl.
#pragma once

#include <span>

#include "base/address.hpp"
#include "base/bytes.hpp"
#include "base/status.hpp"

namespace voka {

/// Sends a header and its payload to `function`, and on success puts the answer in their place.
/// Returns 0 or 1; a bus that stays busy also records the last status 14.
Status VOKA_issue_pci_ioctl(const PciAddress& function, std::span<u8> command);

/// The CRC that ends a request frame and each segment of an answer.
u32 VOKA_csii_calculate_crc(std::span<const u32> words);

}  // namespace voka
