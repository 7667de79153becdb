#include "service/dump/segment.hpp"

#include <chrono>
#include <memory>
#include <new>

#include "base/log.hpp"
#include "base/text.hpp"
#include "service/dump/compression.hpp"

namespace voka {
namespace {

/// The pieces of a segment, each at its own offset, up to the last byte that came.
struct Contents {
    Buffer data;
    u32 status = 0;
};

constexpr char kWriter[] = "VOKA_write_each_segment_data";

Status VOKA_get_coredump_segment(const Segment& segment, Piece piece, const PieceReader& read_piece,
                                 Contents& contents) {
    const auto answer = read_piece(segment, piece);
    if (!answer) {
        log_error("%s:Failed for seg_id %d and instance %d\n", __func__, segment.segment_id, segment.instance);
        return fail(VOKA_STATUS_GET_SEGMENT_FAILED);
    }
    log_debug("%s:segment resp_length = %d and segment status = %d\n", __func__, static_cast<int>(answer->data.size()),
              answer->segment_status);

    contents.status = answer->segment_status;
    if (const ByteView bytes = answer->data.first(piece.count); !bytes.empty()) {
        // Buffer's own insertion goes byte by byte.
        contents.data.reserve(segment.length);
        contents.data.resize(piece.offset + bytes.size());
        store_bytes(contents.data, piece.offset, bytes);
    }
    log_debug("%s:buffersize = %d offset = %d packed_len = %d\n", kWriter, segment.length - piece.offset - piece.count,
              piece.offset + piece.count, static_cast<int>(contents.data.size()));
    return kSuccess;
}

Status read_contents(const Segment& segment, const PieceReader& read_piece, Contents& contents) {
    // A short piece does not move the next one.
    const auto step = [&](Piece piece) {
        return Delivery{VOKA_get_coredump_segment(segment, piece, read_piece, contents), piece.count};
    };
    // An empty segment still has a status to ask for.
    if (segment.length == 0) return step({0, 0}).status;
    return Transfer{segment.length, kDumpPieceSize, VOKA_STATUS_GET_SEGMENT_FAILED}.run(step);
}

/// Not zeroed: most of the room for a stream is never touched.
using Room = std::unique_ptr<u8, decltype(&voka_dfree)>;

/// The stream and the length of `data`, placed in `room`.
std::optional<ByteView> compressed_form(ByteView data, Room& room) {
    const le32 length = static_cast<u32>(data.size());
    const std::size_t bound = GetMaxCompressedLen(data.size()) + 1;
    log_debug("%s:dist_len to be compressed = %d\n", kWriter, static_cast<int>(bound));
    try {
        room.reset(static_cast<u8*>(allocate_counted(bound + sizeof length)));
    } catch (const std::bad_alloc&) {
        // The segment is then stored as it came.
        log_error("%s:Memory allocation failed.\n", kWriter);
        return std::nullopt;
    }
    const std::span<u8> form(room.get(), bound + sizeof length);

    const auto stream_length = CompressData(data, form.first(bound));
    if (!stream_length) {
        log_error("%s:Compression of Data failed.\n", kWriter);
        return std::nullopt;
    }
    log_debug("%s:After compression length of data = %d\n", kWriter, static_cast<int>(*stream_length));
    store(form, *stream_length, length);
    return ByteView(form.first(*stream_length + sizeof length));
}

}  // namespace

void log_piece_request(const char* requester, const std::string* function_number, const Segment& segment, Piece piece,
                       u32 bytecode_length) {
    if (function_number != nullptr) log_debug("%s:fun_prop = %s\n", requester, printable(*function_number).c_str());
    log_debug("%s:\ncomponent_id = %d\nsegment_id = %d\ninstance = %d\noffset=%d\nlength=%d\nbytecode_length=%d\n",
              requester, segment.component_id, segment.segment_id, segment.instance, piece.offset, piece.count,
              bytecode_length);
}

Status VOKA_write_each_segment_data(DumpFile& dump, const Segment& segment, const PieceReader& read_piece) {
    const auto start = std::chrono::steady_clock::now();
    // Every segment is of function 0, and starts at offset 0.
    log_debug("%s:func_num = %d\n", __func__, 0);
    log_debug("%s:max_seg_len = %d offset = %d\n", __func__, segment.length, 0);

    Contents contents;
    try {
        if (read_contents(segment, read_piece, contents) != kSuccess) {
            log_error("%s:Writing segid %d of instance %d is FAILED.\n", __func__, segment.segment_id,
                      segment.instance);
            dump.mark_incomplete();
        }
    } catch (const std::bad_alloc&) {
        // A segment may be far larger than the rest of the dump, which need not be lost with it.
        dump.mark_incomplete();
        return fail(VOKA_STATUS_INSUFFICIENT_MEMORY);
    }

    // Pieces that brought nothing are given to the compression too, which then finds too little room and leaves them
    // as they came.
    const bool compress = segment.storage == Storage::compressed;
    log_debug("%s:max_seg_len = %d\n", __func__, segment.length);
    log_debug("%s:packed_len = %d\n", __func__, static_cast<int>(contents.data.size()));
    log_debug("%s:compress_flag = %d\n", __func__, compress);
    Room room(nullptr, voka_dfree);
    const auto compressed = compress ? compressed_form(contents.data, room) : std::nullopt;

    const auto duration = std::chrono::steady_clock::now() - start;
    const CORE_DUMP_HEADER header{
        .component_id = segment.component_id,
        .segment_id = segment.segment_id,
        .flag = compressed ? kSegmentCompressed : 0,
        .low_version = segment.low_version,
        .high_version = segment.high_version,
        .status = contents.status,
        .duration = static_cast<u32>(duration / std::chrono::milliseconds(1)),
        .instance = segment.instance,
    };
    if (dump.append_segment(header, compressed.value_or(contents.data)) != kSuccess) return kFailed;
    log_debug("%s:Writing segment id %d of instance %d is SUCCESS.\n", __func__, segment.segment_id, segment.instance);
    return kSuccess;
}

}  // namespace voka
