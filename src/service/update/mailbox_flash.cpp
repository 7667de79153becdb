#include "service/update/mailbox_flash.hpp"

#include "firmware/flash.hpp"
#include "firmware/wire/object.hpp"
#include "firmware/wire/phy.hpp"
#include "frame/handler.hpp"
#include "service/transfer.hpp"
#include "service/update/image.hpp"
#include "service/update/image_file.hpp"

namespace voka {
namespace {

// The firmware's own statuses for a component that it does not know.
constexpr int kIllegalRequest = 2;
constexpr int kIllegalField = 3;

/// The operation type that addresses the flash by offset.
constexpr u32 kOffsetOpType = 7;

constexpr u32 kVx2RedbootCrcOffset = 0x3FFFC;
constexpr char kVx2ImageDirectory[] = "/opt/Quenmar/Tessara/";
constexpr char kFirmwareObject[] = "/prg";

/// The routine that the log names for the steps of a Zephrin's flash.
constexpr char kZephrinFlasher[] = "VOKA_flash_zephrin_image";

bool is_unknown_component(int status) {
    return status == kIllegalRequest || status == kIllegalField;
}

enum class Flashed { same, different, unknown_component };

/// Compares a component's CRC with the one at `offset` in the adapter. One that cannot be read counts as different.
/// A `comparer` is named in the log with both values.
Flashed compare_crc(const Mailbox& mailbox, u32 op_type, u32 offset, ByteView crc, const char* comparer = nullptr) {
    FLASHROM_DETAILS_PARAMS details{
        .op_code = kFlashOperationReport, .op_type = op_type, .data_buffer_size = kCrcSize, .offset = offset};
    const int status = ioctl_get_flash_component_details(mailbox, details);
    if (status != kSuccess) return is_unknown_component(status) ? Flashed::unknown_component : Flashed::different;

    const u32 tfi_crc = crc.read_padded<le32>();
    const u32 flashed_crc = ByteView(details.data_buffer).read_padded<le32>();
    if (comparer != nullptr) log_debug("%s:tfi_crc = 0x%x flashed_crc = 0x%x\n", comparer, tfi_crc, flashed_crc);
    return tfi_crc == flashed_crc ? Flashed::same : Flashed::different;
}

// ---- VX3 ----

/// The versions are compared as text.
bool is_ncsi_required(Node& adapter) {
    constexpr std::string_view kLastWithoutNcsi = "3.102.148.0";
    const auto version = read_property(adapter, "ActiveFirmwareVersion");
    return !version || version->substr(0, kLastWithoutNcsi.size()) > kLastWithoutNcsi;
}

bool phy_flashing_required(Node& adapter) {
    constexpr unsigned kPhyWithFirmware = 13;
    constexpr unsigned kInterfaceBaseT10G = 6;

    const auto function = Function::about_adapter(adapter);
    if (!function) return true;
    GET_PHY_DETAILS_PARAMS phy{};
    const Status status = ioctl_get_phy_details(*function, phy);
    log_info("%s:status of ioctl_get_phy_details= %d\n", __func__, status);
    log_info("%s:phy_type = %d and interface_type = %d\n", __func__, phy.phy_type.value(), phy.interface_type.value());
    return status == kSuccess && phy.phy_type == kPhyWithFirmware && phy.interface_type == kInterfaceBaseT10G;
}

Status VOKA_flash_vx3_image(Node& adapter, const Mailbox& mailbox, std::span<const Component> components) {
    for (const Component& component : components) {
        const bool is_phy = component.op_type == kVx3PhyOpType;
        if (component.op_type == kNcsiOpType && !is_ncsi_required(adapter)) continue;
        if (is_phy && !phy_flashing_required(adapter)) continue;

        const int status = ioctl_upgrade_flash(mailbox, component.op_type, 0, component.slot, ChunkOffsets::fixed);
        if (status == kSuccess || (is_phy && is_unknown_component(status))) continue;
        log_error("Flash Failed. Status = %d\n", status);
        return fail(VOKA_STATUS_FAILED_FLASH);
    }
    return kSuccess;
}

// ---- Zephrin ----

/// The firmware of release 10.0 knows its components by operation type alone.
bool supports_offsets(Node& adapter) {
    const Value active = read_property(adapter, "ActiveFirmwareVersion").value_or("");
    log_debug("%s:active_fw = %s\n", kZephrinFlasher, active.c_str());
    if (contains(active, "10.0")) return false;
    log_debug("%s:Using offset based method.\n", kZephrinFlasher);
    return true;
}

/// What is_required_flash answers: 0 unchanged, 1 to be written, 318 unknown to the adapter.
int result_of(Flashed flashed) {
    switch (flashed) {
    case Flashed::same: return 0;
    case Flashed::different: return 1;
    default: return VOKA_STATUS_INT_REBOOT_REQ;
    }
}

Flashed is_required_flash(const Mailbox& mailbox, u32 op_type, u32 start, ByteView slot) {
    const u32 crc_offset = slot.size() - kCrcSize;
    return compare_crc(mailbox, op_type, start + crc_offset, slot.from(crc_offset), "is_required_flash");
}

Status result_of_refusal(int status) {
    log_error("Failed to flash firmware with status = 0x%x\n", status);
    switch (status) {
    case kIllegalField: return VOKA_STATUS_INT_REBOOT_REQ;
    case VOKA_STATUS_INVALID_DIGITAL_SIGNATURE:
    case VOKA_STATUS_DIGITAL_SIGNATURE_MISSING: return status;
    default: return fail(VOKA_STATUS_FAILED_FLASH);
    }
}

Status dual_reboot_required(Status result) {
    log_debug("%s:dual_reboot_req = %d\n", kZephrinFlasher, result == VOKA_STATUS_INT_REBOOT_REQ);
    return result;
}

/// Firmware that does not know a component has to be replaced first, by the components before it. The result then asks
/// for a reboot and a second download.
Status VOKA_flash_zephrin_image(Node& adapter, const Mailbox& mailbox, std::span<const Component> components) {
    ChunkOffsets offsets = ChunkOffsets::fixed;
    for (const Component& component : components) {
        u32 op_type = component.op_type;
        if (component.names_op_type && supports_offsets(adapter)) {
            op_type = kOffsetOpType;
            offsets = ChunkOffsets::advancing;
        }
        const u32 start = offsets == ChunkOffsets::advancing ? component.offset : 0;

        if (component.names_op_type) {
            log_debug("%s:offset_supported = %d\n", kZephrinFlasher, offsets == ChunkOffsets::advancing);
            const Flashed flashed = is_required_flash(mailbox, op_type, start, component.slot);
            log_debug("%s:status = %d\n", kZephrinFlasher, result_of(flashed));
            if (flashed == Flashed::same) continue;
            if (flashed == Flashed::unknown_component) return dual_reboot_required(VOKA_STATUS_INT_REBOOT_REQ);
        }
        log_debug("%s:flashing optype = 0x%x\n", kZephrinFlasher, op_type);
        const int status = ioctl_upgrade_flash(mailbox, op_type, start, component.slot, offsets);
        if (status == kSuccess) continue;
        // Also for an entry that names no operation type: its slot may now be half written, and a download that
        // carried on would report an adapter with broken firmware as updated.
        const Status result = result_of_refusal(status);
        return result == VOKA_STATUS_INT_REBOOT_REQ ? dual_reboot_required(result) : result;
    }
    return dual_reboot_required(kSuccess);
}

// ---- Pellion ----

Status flash_pellion_image(const Mailbox& mailbox, ByteView image) {
    const char* const self = __func__;
    // An empty object would write nothing; the caller is told why.
    if (image.empty()) return fail(VOKA_STATUS_INVALID_FILE_FORMAT);
    WRITE_OBJECT_PARAMS::Response written{};
    const auto write_piece = [&](Piece piece) -> Delivery {
        const bool eof = piece.offset + piece.count == image.size();
        WRITE_OBJECT_PARAMS::Request request{.write_length = piece.count | (eof ? kObjectEof : 0),
                                             .write_offset = piece.offset};
        set_text(request.object_name, kFirmwareObject);
        Buffer payload = buffer_with(request, sizeof request + kObjectPieceSize);
        store_bytes(payload, sizeof request, image.from(piece.offset).first(piece.count));
        log_info("%s: transfer_size = %d\n", self, piece.count);
        log_info("%s: write_length = %d\n", self, piece.count);
        log_info("%s: eof = %d, write_offset = %d\n", self, eof, piece.offset);
        log_info("%s: object_name = %s\n", self, kFirmwareObject);

        if (const Status status = ioctl_common_write_object_v1(mailbox, payload); status != kSuccess) {
            log_error("%s: status of ioctl_common_write_object = %d\n", self, status);
            return {fail(VOKA_STATUS_FAILED_FLASH)};
        }
        written = ByteView(payload).read_padded<WRITE_OBJECT_PARAMS::Response>();
        log_info("%s: Change Status = %d\n", self, written.change_status);
        if (written.actual_write_length != 0) return {.count = written.actual_write_length};
        log_error("%s: No data has been written\n", self);
        return {fail(VOKA_STATUS_FAILED_FLASH)};
    };

    const Transfer transfer{static_cast<u32>(image.size()), kObjectPieceSize, VOKA_STATUS_FAILED_FLASH};
    if (transfer.run(write_piece) != kSuccess) return kFailed;
    return written.change_status != 0 ? VOKA_STATUS_REBOOT_REQUIRED : kSuccess;
}

}  // namespace

Status download_tfi(Node& adapter, const Mailbox& mailbox, const std::string& path, Chip chip) {
    constexpr char kRoutine[] = "VOKA_fw_download";
    Buffer file;
    if (const Status status = read_image_file(path, file); status != kSuccess) {
        if (status == VOKA_STATUS_FILE_NOT_FOUND)
            log_error("%s:Failed to open %s\n", kRoutine, printable(path).c_str());
        return fail(status);
    }
    if (!has_tfi_signature(file)) {
        log_error("%s:Invalid signature in TFI Header.\n", kRoutine);
        return fail(VOKA_STATUS_INVALID_FILE_FORMAT);
    }
    if (chip != Chip::vx3 && chip != Chip::zephrin) return kSuccess;
    if (VOKA_get_tfi_type(file, chip).chip != chip) return fail(VOKA_STATUS_INVALID_FLASH);
    const char* flasher = chip == Chip::vx3 ? "VOKA_flash_vx3_image" : kZephrinFlasher;
    const auto contents = tfi_contents(file, chip, flasher);
    if (!contents) return fail(VOKA_STATUS_INVALID_FILE_FORMAT);
    // A file that puts no byte into the flash would be reported as flashed.
    if (!contents->holds_anything()) {
        log_error("%s:The TFI holds no component to flash. TFI corrupted.\n", flasher);
        return fail(VOKA_STATUS_INVALID_FILE_FORMAT);
    }

    const auto flash_image = chip == Chip::vx3 ? VOKA_flash_vx3_image : VOKA_flash_zephrin_image;
    Status status = kSuccess;
    for (std::size_t i = 0; i < contents->flash_images && status == kSuccess; ++i) {
        status = flash_image(adapter, mailbox, contents->components);
    }
    return status;
}

/// The header is not checked on this road, but a file that is not the size its header gives is cut short or padded,
/// and is not written into flash.
Status download_object(const Mailbox& mailbox, const std::string& path) {
    constexpr char kRoutine[] = "VOKA_pellion_fw_download";
    Buffer file;
    if (const Status status = read_image_file(path, file, kRoutine); status != kSuccess) return fail(status);
    if (!file.empty() && !object_size_matches(file, kRoutine)) return fail(VOKA_STATUS_INVALID_FILE_FORMAT);

    const Status status = flash_pellion_image(mailbox, file);
    if (status == kSuccess) log_info("%s: EXIT\n", kRoutine);
    if (status == kFailed) log_error("%s: Failed to flash obj file\n", kRoutine);
    return status;
}

bool redboot_differs(const Mailbox& mailbox, const std::string& path) {
    Buffer file;
    if (read_image_file(path, file) != kSuccess) return false;
    const auto crc = vx2_region(file, kVx2RedbootCrcOffset, kCrcSize);
    if (!crc) {
        record(VOKA_STATUS_INVALID_FILE_FORMAT);
        return false;
    }
    return compare_crc(mailbox, kRedbootOpType, kVx2RedbootCrcOffset, *crc) != Flashed::same;
}

std::optional<Buffer> read_vx2_region(const std::string& path, u32 start, u32 size) {
    const auto refuse = [](Status status) {
        record(status);
        return std::nullopt;
    };
    Buffer file;
    Status status = read_image_file(path, file);
    if (status == VOKA_STATUS_FILE_NOT_FOUND) status = read_image_file(kVx2ImageDirectory + path, file);
    if (status != kSuccess) return refuse(status);
    if (!ChkForValidTFI(file)) return refuse(VOKA_STATUS_INVALID_FILE_FORMAT);

    if (path.starts_with('\n')) {
        log_fatal("\n No filename entered !\n\n");
        return std::nullopt;
    }
    const auto region = vx2_region(file, start, size);
    if (!region) return refuse(VOKA_STATUS_INVALID_FILE_FORMAT);
    return Buffer(region->begin(), region->end());
}

}  // namespace voka
