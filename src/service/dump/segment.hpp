// One segment of a core dump: read piece by piece from wherever it comes, perhaps compressed, and appended.
#pragma once

#include <functional>
#include <optional>

#include "service/dump/dump_file.hpp"
#include "service/dump/templates.hpp"
#include "service/transfer.hpp"

namespace voka {

struct Segment {
    u32 component_id;
    u32 segment_id;
    u32 instance = 0;
    u32 length = 0;
    u8 low_version = 0;
    u8 high_version = 0;
    Storage storage = Storage::plain;
};

struct SegmentPiece {
    u32 segment_status;  ///< 0 is good; any other goes into the segment's header, and is no failure
    ByteView data;       ///< valid until the next piece is read
};

/// Reads one piece of at most kDumpPieceSize bytes; nothing when that fails.
using PieceReader = std::function<std::optional<SegmentPiece>(const Segment&, Piece)>;

/// Logs what a piece reader asks for: the function 0 that it reads through, where that has a number, and the
/// request.
void log_piece_request(const char* requester, const std::string* function_number, const Segment& segment, Piece piece,
                       u32 bytecode_length);

/// A piece that fails records the last status 269 and makes the dump incomplete; the pieces before it are still
/// written. Returns 1 when the segment could not be appended.
Status VOKA_write_each_segment_data(DumpFile& dump, const Segment& segment, const PieceReader& read_piece);

}  // namespace voka
