// Which register blocks a dump holds, for each chip.
#pragma once

#include <span>

#include "base/bytes.hpp"
#include "frame/function.hpp"

namespace voka {

/// Bits: a row may belong to both kinds of dump, or to none.
enum DumpModes : u8 { kNeverDumped = 0, kDeadDump = 1, kLiveDump = 2, kEveryDump = kDeadDump | kLiveDump };

enum class Storage : u8 { plain, compressed };

struct DUMP_TEMPLATE {
    u32 segment_id;
    u32 length;  ///< of one instance; 0 where the size of the block is not known
    u32 max_instance;
    Storage storage;
    DumpModes modes;
    std::span<const u32> program;
};

struct TemplateTable {
    u32 segment_count;  ///< the identifiers that the chip sets aside; most have no row
    u8 ver_lo;
    u8 ver_hi;
    std::span<const DUMP_TEMPLATE> rows;  ///< by ascending identifier
};

/// Null for a chip without a register dump.
const TemplateTable* template_of(Chip chip);

/// Segments of known content, on any chip, for checking the dump and the programs that read it.
extern const TemplateTable test_template;

}  // namespace voka
