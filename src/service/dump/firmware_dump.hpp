// The parts of a core dump that a working firmware supplies.
#pragma once

#include "service/dump/segment.hpp"

namespace voka {

/// Reads the pieces of segments from the firmware behind function 0, whose `FunctionNumber` is named in the log.
PieceReader firmware_pieces(const Mailbox& function_zero, std::string function_number);

/// Writes every segment of the firmware's components: `describer` is asked what there is, and `supplier` for the
/// bytes. What cannot be had is left out, and makes the dump incomplete.
void write_firmware_components(DumpFile& dump, const Mailbox& describer, const Mailbox& supplier,
                               const std::string& function_number);

}  // namespace voka
