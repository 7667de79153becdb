// A dump of one large compressed segment. No segment that a public call captures is both, so this starts below them.
#include "sim/firmware/core_dump.hpp"

#include <zlib.h>

#include <algorithm>

#include "bare.hpp"
#include "frame/function.hpp"
#include "measure.hpp"
#include "scenes.hpp"
#include "service/dump/firmware_dump.hpp"
#include "sim/machine/files.hpp"

namespace voka::bench {
namespace {

constexpr double kGoal = 1.2;
constexpr u32 kLength = 64 << 20;
constexpr Segment kSegment{.component_id = 2, .segment_id = 0, .length = kLength, .storage = Storage::compressed};
constexpr char kPath[] = "/var/opt/core.dump";

using SegmentCommand = IOCTL_LOWLEVEL_GET_COREDUMP_SEGMENT_PARAMS;

// Serves both as the timed work and as the run whose commands the floor replays.
void write_dump() {
    DumpFile file(OutputFile::create(kPath).value());
    require(VOKA_write_each_segment_data(file, kSegment, firmware_pieces(mailbox_of(DriverType::nic, 1), "0")) ==
                    kSuccess &&
                file.VOKA_record_core_dump({}, "live") == kSuccess,
            "the dump is written");
}

/// Fetches the pieces into memory that is there already, and compresses them. It writes no file.
class BareDump {
public:
    // Only the request's bytes are copied out on each send. The rest of the payload is room for
    // the answer, and copying it would slow the floor.
    explicit BareDump(std::vector<BareCommand> pieces) : pieces_(std::move(pieces)) {
        for (BareCommand& piece : pieces_) piece.keep_only(sizeof(SegmentCommand::Request));
    }

    void run() {
        auto end = data_.begin();
        for (const BareCommand& piece : pieces_) {
            const auto bytes = piece.send().subspan(sizeof(SegmentCommand::Response));
            // The answers are laid end to end in the order recorded. One that holds more than the
            // segment has left is cut at the end of the data.
            end = std::copy_n(bytes.begin(), std::min(std::ssize(bytes), data_.end() - end), end);
        }
        // zlib reads this as the room available and overwrites it with the compressed size, so
        // every run must set it anew.
        length_ = room_.size();
        require(compress(room_.data(), &length_, data_.data(), data_.size()) == Z_OK, "zlib succeeds");
    }

    std::string_view stream() const { return {reinterpret_cast<const char*>(room_.data()), length_}; }

private:
    std::vector<BareCommand> pieces_;
    sim::Bytes data_ = sim::Bytes(kLength);
    // The bound covers the worst case, so compress cannot run out of room. Both buffers are made
    // once, outside the timed runs.
    sim::Bytes room_ = sim::Bytes(compressBound(kLength));
    uLongf length_ = 0;
};

}  // namespace

void core_dump() {
    boot("vx3").adapter().state<sim::CoreDump>().components[kSegment.component_id][0].length = kLength;
    start_library();

    BareDump bare(recording_of(write_dump).commands);
    bare.run();
    // The recording has left its file behind. It must be read before the comparison, which removes
    // it ahead of each timed write.
    require(sim::read_file(kPath).find(bare.stream()) != std::string::npos, "both make the same stream");
    compare("a core dump with a 64 MiB compressed segment", {write_dump, [] { sim::remove_path(kPath); }},
            {[&] { bare.run(); }}, kGoal);
}

}  // namespace voka::bench
