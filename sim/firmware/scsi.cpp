// SCSI commands passed through a session, and the disks that answer them.
#include <algorithm>
#include <optional>

#include "sim/firmware/initiator.hpp"
#include "sim/machine/files.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

// Data begins at this offset both in the payload of a write and in the answer to a read.
constexpr std::size_t kFixedPart = 292;
constexpr unsigned kInvalidSession = 31;
constexpr unsigned kSessionClosed = 18;
constexpr unsigned kFromLun = 1;
constexpr unsigned kToLun = 2;

/// A command's data; nothing for a check condition.
using Outcome = std::optional<Image>;

// Numbers in a CDB have their highest byte first: 00 00 10 00 gives 4096.
std::uint64_t big_endian(const Image& image, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : image.bytes(offset, width)) value = value << 8 | byte;
    return value;
}

// Fills the field from its last byte backwards, so 0x1234 in two bytes puts 0x34 first and then
// 0x12 before it. Higher bytes that do not fit are dropped.
void put_big_endian(Image& image, std::size_t offset, std::size_t width, std::uint64_t value) {
    for (; width > 0; value >>= 8) image.put_u8(offset + --width, value);
}

// Only shortens; data below the limit keeps its size and is not padded.
Image at_most(Image data, std::size_t allocation_length) {
    data.resize(std::min(data.size(), allocation_length));
    return data;
}

Image report_luns(const ScsiTarget& target, const Image& cdb) {
    Image data(8 + 8 * target.luns.size());
    // The length leaves out the 8-byte header: two LUNs make 24 bytes and a length of 16. It is
    // set before the cut, so a host with a small buffer still learns the full length.
    put_big_endian(data, 0, 4, data.size() - 8);
    for (std::size_t i = 0; i < target.luns.size(); ++i) put_big_endian(data, 8 + 8 * i, 2, target.luns[i].number);
    return at_most(data, big_endian(cdb, 6, 4));
}

// Reports the last block's address, not the number of blocks, so a unit needs at least one block.
// In four bytes a larger address becomes 0xFFFFFFFF, which tells a host to use the 16-byte command
// instead.
Image capacity(const LogicalUnit& unit, std::size_t address_width) {
    const std::uint64_t last = unit.blocks - 1;
    Image data;
    put_big_endian(data, 0, address_width, address_width == 4 ? std::min<std::uint64_t>(last, 0xFFFFFFFF) : last);
    put_big_endian(data, address_width, 4, unit.block_size);
    return data;
}

Outcome inquiry(const LogicalUnit& unit, const Image& cdb) {
    Image data;
    if (cdb.u8(1) == 0 && cdb.u8(2) == 0) {
        // The 31 counts the bytes after the first five of 36. The text fills the last 28: vendor
        // 8, product 16 and revision 4, with longer names cut so that the fields stay in place.
        data.put_bytes(0, Bytes{0, 0, 5, 2, 31});
        data.put_text(8, 28, printed("%-8.8s%-16.16s0001", unit.vendor.c_str(), unit.product.c_str()));
    } else if (cdb.u8(1) == 1 && cdb.u8(2) == 0x80) {
        data.put_u8(1, 0x80);
        data.put_u8(3, unit.serial.size());
        data.put_text(4, unit.serial.size(), unit.serial);
    } else {
        return std::nullopt;
    }
    return at_most(data, big_endian(cdb, 3, 2));
}

// Records the range of blocks but keeps no data, so tests can see what was written where.
Outcome write(LogicalUnit& unit, const Image& cdb, std::size_t data_size) {
    const LogicalUnit::Write blocks{static_cast<std::uint32_t>(big_endian(cdb, 2, 4)),
                                    static_cast<unsigned>(big_endian(cdb, 7, 2))};
    // The data must match the CDB exactly: 8 blocks of 512 bytes need 4096.
    if (data_size != std::size_t{blocks.count} * unit.block_size) return std::nullopt;
    // Adds in 64 bits, because a first block near 0xFFFFFFFF would wrap in 32. A write may end
    // exactly at the last block.
    if (std::uint64_t{blocks.first_block} + blocks.count > unit.blocks) return std::nullopt;
    unit.writes.push_back(blocks);
    // An empty image means success without data, unlike nullopt.
    return Image();
}

Outcome execute(ScsiTarget& target, const Image& payload) {
    const Image cdb(payload.bytes(16, 16));
    // Only WRITE(10) may send data to the LUN; any other opcode has to ask for the opposite
    // direction.
    if (payload.u8(12) != (cdb.u8(0) == 0x2A ? kToLun : kFromLun)) return std::nullopt;
    // Answered before the LUN is looked up, so it works whatever LUN is addressed and even when
    // the units report check conditions.
    if (cdb.u8(0) == 0xA0) return report_luns(target, cdb);

    const auto unit = std::ranges::find(target.luns, big_endian(payload, 4, 2), &LogicalUnit::number);
    if (unit == target.luns.end() || unit->check_condition) return std::nullopt;
    if (cdb.u8(0) == 0x12) return inquiry(*unit, cdb);
    if (cdb.u8(0) == 0x25) return capacity(*unit, 4);
    if (cdb.u8(0) == 0x9E && cdb.u8(1) == 0x10) return at_most(capacity(*unit, 8), big_endian(cdb, 10, 4));
    if (cdb.u8(0) == 0x2A) return write(*unit, cdb, payload.u16(34));
    return std::nullopt;
}

void pass_through(Request& request) {
    const Image& payload = request.payload;
    const std::size_t transfer_size = payload.u16(34);
    // The command table has already ensured 292 bytes, which makes reading the size at 34
    // possible; here the total must agree with it, also for reads.
    if (payload.size() != kFixedPart + transfer_size) return request.fail(kIllegalField);
    const Session* session = request.function().state<Initiator>().find(payload.u32(0));
    if (session == nullptr) return request.fail(kInvalidSession);
    ScsiTarget* target = request.host().state<Storage>().find(session->target_name);
    if (!session->is_open() || target == nullptr) return request.fail(kFailed, kSessionClosed);

    Image& answer = request.answer;
    answer.put_bytes(4, payload.bytes(4, 9));
    answer.put_bytes(16, payload.bytes(16, 20));
    // The data is cut once more to the transfer size, so the answer does not outgrow the request.
    if (const Outcome data = execute(*target, payload)) {
        return answer.put_bytes(kFixedPart, at_most(*data, transfer_size).bytes());
    }
    // A refused SCSI command does not fail the request itself: the answer carries the status and
    // fixed-format sense data instead.
    answer.put_u8(13, 18);
    answer.put_u8(15, 2);                                        // check condition
    answer.put_bytes(36, Bytes{0x70, 0, 0x05, 0, 0, 0, 0, 10});  // illegal request
}

void publish_scsi_host(Function& function) {
    if (function.protocol != Protocol::iscsi || function.adapter.host.iscsi_driver == IscsiDriver::none) return;
    write_file(function.scsi_host_directory() + "/proc_name", "de2diziv\n");
    write_file(function.scsi_host_directory() + "/scan", "");
}

const Commands kCommands{{6, 59, 0, at_least(kFixedPart), pass_through}};

const OnAttach kAttach{{publish_scsi_host}};

}  // namespace
}  // namespace voka::sim
