// The part of a core dump that the host reads from the adapter's registers, and so can take of a dead adapter.
#pragma once

#include "service/dump/segment.hpp"

namespace voka {

/// The chip that two identifying registers tell of.
Chip VOKA_get_asic_type(u32 hli_intf, u32 asic_id);

/// Reads those two registers, of the device that `function` belongs to, into `facts`.
Status voka_get_hli_intf(const Function& function, ChipFacts& facts);

/// Writes the segments that `table` has for this mode; nothing without a table, or for a Pellion. Registers out of
/// reach make the dump incomplete. `dump_type` is for the log.
void VOKA_get_byte_code_info(DumpFile& dump, const Function& function_zero, Chip chip, const TemplateTable* table,
                             std::string_view dump_type, DumpModes mode);

}  // namespace voka
