// Writing firmware: component by component, or on a Pellion as one object.

#include "sim/firmware/flash.hpp"

#include <algorithm>
#include <utility>

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr unsigned kLastChunk = 1;
constexpr unsigned kChunk = 2;
constexpr unsigned kReadBack = 4;
constexpr unsigned kByOffset = 7;
constexpr std::size_t kChunkSize = 32768;
constexpr std::size_t kObjectHeaderSize = 184;

// Collects a component's chunks in the adapter's pending write and moves the result to the
// finished writes when the last chunk arrives.
void write_chunk(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    const Image& payload = request.payload;
    const unsigned operation = payload.u32(0);
    if ((operation != kChunk && operation != kLastChunk) || payload.u32(8) > kChunkSize)
        return request.fail(kIllegalField);

    auto& flash = request.adapter().state<Flash>();
    Flash::Write& pending = flash.pending;
    // By offset, a chunk must start where the pending data ends: after 32768 bytes at 65536, the
    // next belongs at 98304. For other op types a matching type is enough.
    const bool continues = !pending.data.empty() && pending.op_type == payload.u32(4) &&
                           (pending.op_type != kByOffset || pending.offset + pending.data.size() == payload.u32(12));
    // A chunk that does not continue the pending write replaces it, and what had gathered never
    // reaches the finished writes.
    if (!continues) pending = {payload.u32(4), payload.u32(12)};
    pending.data += Image(payload.bytes(16, payload.u32(8))).string();
    // The exchange leaves the pending write empty, so the next chunk starts a new one.
    if (operation == kLastChunk) flash.writes.push_back(std::exchange(pending, {}));
}

void read_back(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    if (request.payload.u32(0) != kReadBack || request.payload.u32(8) != 4) return request.fail(kIllegalField);

    const unsigned op_type = request.payload.u32(4);
    const std::size_t offset = request.payload.u32(12);
    // Stays 0xff, as in erased flash, if no finished write covers the four bytes.
    request.answer.fill(16, 4, 0xff);
    // The loop does not stop at a match, so the newest write that holds the whole range wins.
    for (const Flash::Write& write : request.adapter().state<Flash>().writes) {
        // Components not written by offset are addressed from their own first byte.
        const std::size_t start = op_type == kByOffset ? write.offset : 0;
        if (write.op_type == op_type && offset >= start && offset + 4 <= start + write.data.size())
            request.answer.put_bytes(16, Image(write.data.substr(offset - start, 4)).bytes());
    }
}

void write_firmware_object(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    auto& flash = request.adapter().state<Flash>();
    const std::size_t length = request.payload.u32(0) & 0xffffff;
    const bool eof = request.payload.u32(0) >> 31 != 0;
    const std::size_t offset = request.payload.u32(4);
    if (offset == 0) flash.object.clear();
    // Pieces must arrive without gaps or overlaps; offset 0 has already discarded any earlier
    // transfer.
    if (offset != flash.object.size()) return request.fail(kIllegalField);

    // The firmware may take less than it was sent. The answer gives the amount taken, and the next
    // piece must start right after it.
    const std::size_t taken = std::min(length, flash.object_piece_limit);
    flash.object += Image(request.payload.bytes(112, taken)).string();
    // A final piece that was cut short does not complete the object.
    flash.object_complete = eof && taken == length;
    request.answer.put_u32(0, taken);
    // The version text ends at 152 + 32 = 184, so a shorter object has none to read.
    if (!flash.object_complete || flash.object.size() < kObjectHeaderSize) return;

    Adapter& adapter = request.adapter();
    adapter.flash_version = Image(flash.object).text(152, 32);
    request.answer.put_u8(4, adapter.flash_version != adapter.firmware_version);
}

bool names_firmware_object(const Request& request) {
    return request.chip() == Chip::pellion && request.payload.text(8, 104) == "/prg";
}

const Commands kCommands{
    {1, 6, 0, exactly(24), read_back},
    {1, 7, 0, exactly(32788), write_chunk},
    {1, 172, 1, exactly(32880), write_firmware_object, names_firmware_object},
};

}  // namespace
}  // namespace voka::sim
