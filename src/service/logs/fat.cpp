// FAT data: the record of a firmware failure. It comes from the FAT command, from a Pellion's dump object, or, on an
// adapter without an iSCSI function, from the NIC driver.
#include "firmware/wire/fat.hpp"

#include "firmware/wire/object.hpp"
#include "frame/handler.hpp"
#include "host/ethtool.hpp"
#include "host/tool.hpp"
#include "service/handlers.hpp"
#include "service/output_file.hpp"
#include "service/transfer.hpp"

namespace voka {
namespace {

using FatRequest = IOCTL_COMMON_MANAGE_FAT_PARAMS::Request;
using FatResponse = IOCTL_COMMON_MANAGE_FAT_PARAMS::Response;

constexpr char kDumpObject[] = "/dbg/dump.bin";
/// The log's first word is no part of the file.
constexpr std::size_t kLogPrefixSize = 4;

Status written(bool ok) {
    return ok ? kSuccess : fail(VOKA_STATUS_INVALID_FAT_FILE);
}

Status save(const std::string& path, ByteView data) {
    auto file = OutputFile::create(path);
    return written(file && file->write(data) && file->finish());
}

// ---- The FAT command ----

std::optional<u32> query_log_size(const Function& function) {
    Buffer payload = buffer_with(FatRequest{.fat_operation = kFatQuery}, sizeof(FatRequest));
    if (ioctl_retrieve_fat(function, payload) != kSuccess) {
        record(VOKA_STATUS_FAT_DATA);
        return std::nullopt;
    }
    return ByteView(payload).read_padded<FatResponse>().log_size;
}

/// The file is touched only when the whole log has arrived.
Status retrieve_log(const Function& function, const std::string& path) {
    constexpr char self[] = "do_RetrieveFATData";
    const auto size = query_log_size(function);
    if (!size) return kFailed;
    log_debug("%s:buffersize = %d\n", self, *size);
    if (*size == 0) return notice(VOKA_STATUS_NO_FAT_DATA);

    Buffer payload;
    Buffer log;
    const auto read_piece = [&](Piece piece) -> Delivery {
        const FatRequest request{kFatRetrieve, piece.offset, piece.count, piece.count};
        payload = buffer_with(request, sizeof request + piece.count);
        if (ioctl_retrieve_fat(function, payload) != kSuccess) return {fail(VOKA_STATUS_FAT_DATA)};
        const ByteView reply = payload;
        return {.count = reply.read_padded<FatResponse>().read_log_length, .data = reply.from(sizeof(FatResponse))};
    };
    const auto keep_piece = [&](ByteView piece) {
        append_bytes(log, piece);
        const auto offset = static_cast<u32>(log.size());
        log_debug("%s:buffersize = %d offset = %d\n", self, *size - offset, offset);
        return kSuccess;
    };
    if (Transfer{*size, kFatPieceSize, VOKA_STATUS_FAT_DATA}.run(read_piece, keep_piece) != kSuccess) return kFailed;
    return save(path, ByteView(log).from(kLogPrefixSize));
}

// ---- The dump object ----

/// The answer's data lies in `payload`. An empty piece at offset 0 asks for the object's size. The log names the
/// `reader`.
Delivery read_dump_object(Node& adapter, Piece piece, Buffer& payload, const char* reader) {
    const auto nic = Function::of_adapter(adapter, DriverType::nic);
    if (!nic) return {kFailed};

    const bool asks_size = piece.count == 0 && piece.offset == 0;
    READ_OBJECT_PARAMS::Request request{.read_length = piece.count, .read_offset = piece.offset};
    set_text(request.object_name, kDumpObject);
    payload = buffer_with(request, READ_OBJECT_PARAMS::kPayloadSize);
    if (!asks_size) log_info("%s: transfer_read_length = %d and read_offset = %d\n", reader, piece.count, piece.offset);
    if (const Status status = ioctl_common_read_object_v1(nic->about_port(0), payload); status != kSuccess) {
        if (asks_size) log_error("%s: status of ioctl_common_read_object = %d\n", reader, status);
        return {kFailed};
    }

    const auto response = ByteView(payload).read_padded<READ_OBJECT_PARAMS::Response>();
    const bool eof = (response.flags & kObjectEof) != 0;
    if (asks_size) log_info("%s: actual_read_length = %d\n", reader, response.actual_read_length.value());
    return {.count = response.actual_read_length, .data = ByteView(payload).from(sizeof response), .last = eof};
}

std::optional<u32> dump_object_size(Node& adapter, const char* reader) {
    Buffer payload;
    const Delivery size = read_dump_object(adapter, {}, payload, reader);
    return size.status == kSuccess ? std::optional(size.count) : std::nullopt;
}

/// Each retrieval adds the object to what the file holds.
Status pellion_get_read_object(Node& adapter, const std::string& path) {
    const char* const self = __func__;
    auto file = OutputFile::extend(path);
    if (!file) return fail(VOKA_STATUS_INVALID_FAT_FILE);
    const auto size = dump_object_size(adapter, self);
    if (!size) return fail(VOKA_STATUS_FAT_DATA);
    if (*size == 0) return fail(VOKA_STATUS_NO_DATA_AVAILABLE);

    Buffer payload;
    bool eof = false;
    const auto read_piece = [&](Piece piece) -> Delivery {
        const Delivery delivery = read_dump_object(adapter, piece, payload, self);
        if (delivery.status != kSuccess) return {fail(VOKA_STATUS_FAT_DATA)};
        eof = delivery.last;
        if (delivery.count != 0) return delivery;
        log_error("%s: No data has been read\n", self);
        return {fail(VOKA_STATUS_NO_DATA_AVAILABLE)};
    };
    const auto write_piece = [&](ByteView bytes) {
        const Status status = written(file->write(bytes));
        if (status == kSuccess) log_info("%s: eof = %d\n", self, eof);
        return status;
    };
    if (Transfer{*size, kObjectPieceSize, VOKA_STATUS_FAT_DATA}.run(read_piece, write_piece) != kSuccess) {
        return kFailed;
    }
    log_info("%s: DONE\n", self);
    return written(file->finish());
}

// ---- The NIC driver ----

/// Older drivers have no dump, and give the FAT data as their registers.
Status get_fat_data(const Function& nic, const std::string& path) {
    const auto interface = read_property(*nic.group, "IfName");
    if (!interface) return fail(VOKA_STATUS_FAT_DATA);
    // ethtool writes the file itself, so it is named only a file that the library would write too.
    if (!OutputFile::claim(path)) return written(false);
    if (run_tool({"ethtool", "-w", *interface, "data", path}).ok()) return kSuccess;

    const ToolResult registers = run_tool({"ethtool", "-d", *interface});
    const Buffer data = parse_register_dump(registers.output);
    if (!registers.ok() || data.empty()) return fail(VOKA_STATUS_FAT_DATA);
    return save(path, data);
}

}  // namespace

Status handle_FATDataValid(Node& property, Value& value, Operation) {
    const Chip chip = get_vx_type(property);
    const auto function = Function::about_adapter(property);
    if (chip == Chip::undetermined || !function) return kFailed;
    log_info("%s: vx_port_number = %d\n", __func__, function->vx_port_number);

    const auto size =
        chip == Chip::pellion ? dump_object_size(*function->adapter, __func__) : query_log_size(*function);
    return size ? answer(property, value, yes_no(*size != 0)) : kFailed;
}

Status do_RetrieveFATData(Call& call) {
    const auto valid = read_property(call.context, "FATDataValid");
    const auto function = Function::about_adapter(call.context);
    if (!valid || !function) return kFailed;
    if (*valid == yes_no(false)) return notice(VOKA_STATUS_NO_FAT_DATA);

    const std::string& path = call["FATFileName"];
    if (function->is_nic()) return get_fat_data(*function, path);
    if (function->chip() == Chip::pellion) return pellion_get_read_object(*function->adapter, path);
    return retrieve_log(*function, path);
}

Status do_ClearFATData(Call& call) {
    const auto function = Function::about_adapter(call.context);
    if (!function) return kFailed;
    const Status status = ioctl_clear_fat.send(*function, FatRequest{.fat_operation = kFatClear});
    return status == kSuccess ? kSuccess : fail(VOKA_STATUS_FAT_DATA);
}

}  // namespace voka
