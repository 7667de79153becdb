// Moving something that is too large for one command, piece by piece. However the firmware answers, it ends.
#pragma once

#include <functional>

#include "base/bytes.hpp"
#include "base/status.hpp"

namespace voka {

/// What one command is to ask for. Offsets and counts are in the units of the transfer.
struct Piece {
    u32 offset;
    u32 count;
};

/// What came of one command.
struct Delivery {
    Status status = kSuccess;  ///< any other ends the transfer, and is its result
    u32 count = 0;             ///< what the firmware says that it moved; checked before anything relies on it
    ByteView data = {};        ///< the answer's data area, for a transfer that has a sink
    bool last = false;         ///< nothing follows: the transfer ends well, even with a count of 0
};

enum class Extent {
    known,  ///< `total` is the size; the last piece asks for the rest only
    open,   ///< every piece asks for `piece_size`, until one is the last; more than `total` is a failure
};

/// What becomes of a piece that moves more than was asked for.
enum class Surplus {
    refused,  ///< a failure
    kept,     ///< kept whole, as long as it lies within the piece's data area
};

struct Transfer {
    /// Sends the command for one piece.
    using Step = std::function<Delivery(Piece)>;
    /// Receives the bytes of one piece; a status other than 0 ends the transfer, and is its result.
    using Sink = std::function<Status(ByteView)>;

    u32 total;
    u32 piece_size;
    /// Recorded, with the result 1, for a piece that moves nothing, more than was asked for (unless `surplus` keeps
    /// it) or more than its data area holds, and for a transfer that outgrows `total`.
    Status failure;
    Extent extent = Extent::known;
    u32 unit_size = 1;  ///< in bytes
    Surplus surplus = Surplus::refused;

    /// Each piece starts where the one before it ended. A known total of 0 takes no step.
    [[nodiscard]] Status run(const Step& step, const Sink& sink = nullptr) const;
};

/// The sink that collects a transfer in memory.
Transfer::Sink appending_to(Buffer& buffer);

}  // namespace voka
