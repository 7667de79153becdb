// The mailbox in PCI configuration space (CSII): the way to the firmware under a driver without a private ioctl.
#pragma once

#include <span>

#include "base/address.hpp"
#include "base/bytes.hpp"
#include "base/status.hpp"
#include "firmware/wire/header.hpp"
#include "tree/node.hpp"

namespace voka {

/// Sends a header and its payload to `function`, of the kind that `driver` names, and on success puts the answer in
/// their place. Returns 0 or 1; a bus that stays busy also records the last status 14.
Status VOKA_issue_pci_ioctl(const PciAddress& function, DriverType driver, std::span<u8> command);

/// Logs the fields of a request header, at debug level, below the title that its route gives the dump.
void log_header(const IOCTL_REQUEST_HEADER& header);

/// The CRC that ends a request frame and each segment of an answer.
u32 VOKA_csii_calculate_crc(std::span<const u32> words);

}  // namespace voka
