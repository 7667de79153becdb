// The firmware's trace log as a file: its string table, then its records. Resolving one by the other is the reader's
// job.
#include "firmware/wire/trace.hpp"
#include "frame/handler.hpp"
#include "service/handlers.hpp"
#include "service/output_file.hpp"
#include "service/transfer.hpp"

namespace voka {
namespace {

using StringTable = EXT_FAT_STRING_TABLE_PARAMS;
using Retrieve = EXT_FAT_RETRIEVE_PARAMS;

// Far more than an adapter holds: these only stop firmware that never reports an end.
constexpr u32 kMaxStringTableSize = 64 << 20;
constexpr u32 kMaxRecords = 4 << 20;

/// A flash log with fewer records has nothing to tell.
constexpr u32 kFewestFlashRecords = 2;

/// The action that the log names for the steps of a retrieval.
constexpr char kAction[] = "do_RetrieveARMLog";

Status read_extfat_string_table(const Mailbox& mailbox, Buffer& table) {
    const char* const self = __func__;
    Buffer payload;
    const auto read_piece = [&](Piece piece) -> Delivery {
        payload = buffer_with(StringTable::Request{piece.offset, piece.count}, kExtFatPayloadSize);
        const Status status = ioctl_read_extfat_string_table(mailbox, payload);
        log_info("%s:status of ioctl_read_extfat_string_table = %d\n", self, status);
        if (status != kSuccess) return {fail(VOKA_STATUS_READ_STRING_TABLE)};

        const auto response = ByteView(payload).read_padded<StringTable::Response>();
        log_info("%s:num_returned_bytes = %d\n", self, response.num_returned_bytes.value());
        log_info("%s:num_remaining_bytes = %d\n", self, response.num_remaining_bytes.value());
        return {.count = response.num_returned_bytes,
                .data = ByteView(payload).from(sizeof response),
                .last = response.num_returned_bytes == 0 || response.num_remaining_bytes == 0};
    };
    const Transfer transfer{.total = kMaxStringTableSize,
                            .piece_size = StringTable::kBytesPerRead,
                            .failure = VOKA_STATUS_READ_STRING_TABLE,
                            .extent = Extent::open,
                            .surplus = Surplus::kept};
    return transfer.run(read_piece, appending_to(table));
}

/// The answer's records lie in `payload`.
Delivery read_records(const Mailbox& mailbox, Retrieve::SnapshotMode mode, Piece piece, Buffer& payload) {
    payload = buffer_with(Retrieve::Request{static_cast<u32>(mode), piece.offset, piece.count}, kExtFatPayloadSize);
    const Status status = ioctl_retrieve_extfat_snapshot(mailbox, payload);
    log_info("%s:Status of ioctl_retrieve_extfat_snapshot = %d\n", kAction, status);
    if (status != kSuccess) return {fail(VOKA_STATUS_RETRIEVE_EXTFAT_DATA)};

    const auto response = ByteView(payload).read_padded<Retrieve::Response>();
    log_info("%s:num_log_entries = %d\n", kAction, response.num_log_entries.value());
    return {.count = response.num_log_entries, .data = ByteView(payload).from(sizeof response)};
}

Status write_log(const std::string& path, ByteView table, const Transfer::Step& next_records) {
    auto file = OutputFile::create(path);
    if (!file) {
        log_error("%s:Failed to open a file in write mode\n", kAction);
        return fail(VOKA_STATUS_INVALID_FILE_PATH_NAME);
    }
    const auto write = [&](ByteView bytes) {
        return file->write(bytes) ? kSuccess : fail(VOKA_STATUS_INVALID_FILE_PATH_NAME);
    };
    const Transfer records{.total = kMaxRecords,
                           .piece_size = Retrieve::kRecordsPerRead,
                           .failure = VOKA_STATUS_RETRIEVE_EXTFAT_DATA,
                           .extent = Extent::open,
                           .unit_size = sizeof(ARM_TRACE_RECORD),
                           .surplus = Surplus::kept};
    if (write(table) != kSuccess || records.run(next_records, write) != kSuccess) return kFailed;
    return file->finish() ? kSuccess : fail(VOKA_STATUS_INVALID_FILE_PATH_NAME);
}

Status retrieve_flash_log(const Mailbox& mailbox, const std::string& path, ByteView table) {
    Buffer payload;
    return write_log(path, table, [&](Piece piece) -> Delivery {
        Delivery delivery = read_records(mailbox, Retrieve::SnapshotMode::flash, piece, payload);
        if (delivery.status == kSuccess && piece.offset == 0 && delivery.count < kFewestFlashRecords) {
            return {fail(VOKA_STATUS_NO_EXTFAT_DATA)};
        }
        delivery.last = delivery.count == 0;
        return delivery;
    });
}

Status retrieve_snapshot(const Mailbox& mailbox, const std::string& path, ByteView table) {
    EXT_FAT_SNAPSHOT_PARAMS snapshot{};
    const Status status = ioctl_configure_extfat_snapshot(mailbox, snapshot);
    log_info("%s:Status of ioctl_configure_extfat_snapshot = %d\n", kAction, status);
    if (status != kSuccess) return fail(VOKA_STATUS_EXTFAT_CONFIGURE_SNAPSHOT);
    log_info("%s:total_log_entries = %d\n", kAction, snapshot.total_log_entries.value());
    if (snapshot.total_log_entries == 0) return fail(VOKA_STATUS_NO_EXTFAT_DATA);

    Buffer payload;
    return write_log(path, table, [&](Piece piece) {
        log_debug("%s:start_offset = %d\n", kAction, piece.offset);
        Delivery delivery = read_records(mailbox, Retrieve::SnapshotMode::snapshot, piece, payload);
        delivery.last = delivery.count >= snapshot.total_log_entries - piece.offset;
        return delivery;
    });
}

}  // namespace

Status do_RetrieveARMLog(Call& call) {
    const auto function = Function::of_adapter(call.context);
    if (!function) return kFailed;
    Buffer table;
    const Status read = read_extfat_string_table(*function, table);
    // An older log of this name would pass for the one asked for.
    const std::string& path = call["ARMLogFileName"];
    OutputFile::discard(path);
    if (read != kSuccess) return kFailed;
    const auto retrieve = iequals(call["SnapshotMode"], "FLASH") ? retrieve_flash_log : retrieve_snapshot;
    return retrieve(function->about_port(0), path, table);
}

}  // namespace voka
