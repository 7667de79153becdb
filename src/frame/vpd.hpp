// Vital product data, shown as hexadecimal text in numbered properties.
#pragma once

#include <string_view>

#include "frame/function.hpp"

namespace voka {

/// Spreads `bytes` over `count` properties of `group`, named `prefix` and a number from `first` on: 127 bytes each,
/// and in the last as much of the rest as a value holds.
void set_hex_segments(Node& group, std::string_view prefix, int first, int count, ByteView bytes);

/// Reads the VPD of the PCI function `pf_number` into the group `vpd`, which a failure leaves as it was.
/// Returns the command's status, or 1 when the chip of the group's adapter is undetermined.
Status read_function_vpd(const Mailbox& mailbox, unsigned pf_number, Node& vpd);

/// Fills a function's own VPD group.
Status VOKA_update_vpd_data(const Function& function);

}  // namespace voka
