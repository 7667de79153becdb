#include "iscsi/session/boot_flash.hpp"

#include "firmware/wire/object.hpp"
#include "frame/handler.hpp"
#include "iscsi/session/region.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

constexpr std::size_t kMaxRegionSize = READ_OBJECT_PARAMS::kPayloadSize - sizeof(READ_OBJECT_PARAMS::Response);

using Entries = std::vector<RegionEntry>;

std::string object_name(const Function& function, unsigned number) {
    return format("/iscsidata/Port%x/Instance0/Region%u", function.port, number);
}

std::optional<Region> VOKA_read_iscsi_region(const Function& function, unsigned number) {
    READ_OBJECT_PARAMS::Request request{};
    set_text(request.object_name, object_name(function, number));
    log_debug("%s: object_name = %s\n", __func__, request.object_name);
    Buffer payload = buffer_with(request, READ_OBJECT_PARAMS::kPayloadSize);
    if (const Status status = ioctl_common_read_object_version1(function, payload); status != kSuccess) {
        log_error("%s: ioctl_common_read_object_version1 failed with status = %d\n", __func__, status);
        return std::nullopt;
    }
    const auto read = ByteView(payload).read_padded<READ_OBJECT_PARAMS::Response>();
    const bool eof = (read.flags & kObjectEof) != 0;
    log_debug("%s: actual_read_length = %d and eof = %d\n", __func__, static_cast<int>(read.actual_read_length.value()),
              eof);
    if (read.actual_read_length == 0) return std::nullopt;
    if (!eof) {
        log_error("%s: eof not reached\n", __func__);
        return std::nullopt;
    }
    const auto image = ByteView(payload).slice(sizeof read, read.actual_read_length);
    return image ? Region::parse(*image) : std::nullopt;
}

Status VOKA_write_iscsi_region(const Function& function, unsigned number, const Region& region) {
    const Buffer image = region.image();
    if (image.size() > kMaxRegionSize) return kFailed;  // it could never be read again

    WRITE_OBJECT_PARAMS::Request request{.write_length = static_cast<u32>(image.size()) | kObjectEof};
    set_text(request.object_name, object_name(function, number));
    Buffer payload = buffer_with(request, sizeof request);
    append_bytes(payload, image);
    if (const Status status = ioctl_common_write_object_version1(function, payload); status != kSuccess) {
        log_error("%s: ioctl_common_write_object_version1 failed with status = %d\n", __func__, status);
        return status;
    }
    const auto written = ByteView(payload).read_padded<WRITE_OBJECT_PARAMS::Response>();
    log_debug("%s: ChangeStatus = %d and actual_write_length = %d\n", __func__, written.change_status,
              static_cast<int>(written.actual_write_length.value()));
    return kSuccess;
}

/// An edit of one region, on behalf of `routine`, the operation that its log lines name.
struct RegionEdit {
    const char* routine;
    unsigned number;
};

/// Reads a region, drops the entries for which `goes` holds, appends `added` and writes it back.
/// `goes` answers nothing for an entry that is malformed.
Status edit_region(const Function& function, RegionEdit edit, const auto& goes, const Entries& added = {}) {
    const auto region = VOKA_read_iscsi_region(function, edit.number);
    if (!region) {
        log_error("%s: Could not read iscsi region\n", edit.routine);
        return kFailed;
    }
    if (region->header.length == 0) {
        log_error("%s: The Length from iSCSI Region header is zero, means there are no TLV's present.\n", edit.routine);
        return kFailed;
    }
    Region edited{region->header, {}};
    for (const RegionEntry& entry : region->entries) {
        const std::optional<bool> dropped = goes(entry);
        if (!dropped.has_value()) {
            log_error("%s: Failed to delete boot target tlv's from the iscsi region\n", edit.routine);
            return kFailed;
        }
        if (!dropped.value()) edited.entries.push_back(entry);
    }
    edited.entries.insert(edited.entries.end(), added.begin(), added.end());

    if (VOKA_write_iscsi_region(function, edit.number, edited) == kSuccess) return kSuccess;
    log_error("%s: Could not write iscsi region\n", edit.routine);
    return kFailed;
}

/// The size of an entry with its head, as the walks over a region step it.
int size_of(const RegionEntry& entry) {
    return static_cast<int>(sizeof(GENERIC_ISCSI_TYPE_LEN) + entry.value.size());
}

/// Every boot-target entry goes, to make room for the one boot target.
std::optional<bool> VOKA_remove_boot_tlv(const RegionEntry& entry) {
    if (!is_boot_entry(entry)) return false;
    log_debug("%s:boot tlv detected continuing to next tlv and boot_length = %d\n", __func__, size_of(entry));
    return true;
}

std::optional<bool> VOKA_delete_initiator_chap_tlv(const RegionEntry& entry) {
    if (!is_chap_entry(entry)) return false;
    log_debug("%s:chap tlv detected continuing to next tlv and chap_tlv_length = %d\n", __func__, size_of(entry));
    return true;
}

Status VOKA_update_initiator_chap_region(const Function& function, const Entries& credentials) {
    return edit_region(function, {__func__, kInitiatorRegion}, VOKA_delete_initiator_chap_tlv, credentials);
}

}  // namespace

Status VOKA_delete_initiator_chap_region(const Function& function) {
    return edit_region(function, {__func__, kInitiatorRegion}, VOKA_delete_initiator_chap_tlv);
}

Status VOKA_add_boottarget_tlv(Node& session) {
    if (!has_handle(session)) {
        log_error("%s:Failed: Invalid session handle.\n", __func__);
        return kFailed;
    }
    const auto info = record_of(session);
    if (!info) {
        log_error("%s: could not get session info\n", __func__);
        return kFailed;
    }
    // The initiator's entries take the values that the boot entry holds, so both are made or neither.
    const auto entry = VOKA_create_TLV(*info);
    const auto credentials = initiator_chap_entries(*info);
    if (!entry || !credentials) {
        log_error("%s: could not get new_boot_tlv\n", __func__);
        return kFailed;
    }
    const Function function = iscsi_function(session);
    if (edit_region(function, {__func__, kTargetRegion}, VOKA_remove_boot_tlv, {*entry}) != kSuccess) return kFailed;

    if (!is_mutual_chap(*info)) return kSuccess;
    if (VOKA_update_initiator_chap_region(function, *credentials) == kSuccess) return kSuccess;
    log_error("%s: Could not update iscsi region 2\n", __func__);
    return kFailed;
}

Status VOKA_delete_boottarget_tlv(const Function& function, const MGMT_SESSION_INFO& info) {
    const auto is_this_sessions = [&](const RegionEntry& entry) { return boots_from(entry, info); };
    if (edit_region(function, {__func__, kTargetRegion}, is_this_sessions) != kSuccess) return kFailed;

    if (!is_mutual_chap(info)) return kSuccess;
    if (VOKA_delete_initiator_chap_region(function) == kSuccess) return kSuccess;
    log_error("%s: Could not delete iscsi region 2\n", __func__);
    return kFailed;
}

}  // namespace voka
