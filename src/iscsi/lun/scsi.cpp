#include "iscsi/lun/scsi.hpp"

#include <algorithm>

#include "frame/handler.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

constexpr std::size_t kMaxTransfer = kMaxPayloadSize - sizeof(SCSI_PASS_THRU_PARAMS);
constexpr std::size_t kWriteBlockSize = 512;
static_assert(kMaxBlocksPerWrite == kMaxTransfer / kWriteBlockSize);

constexpr u64 kKilobyte = 1024;
constexpr u64 kMegabyte = kKilobyte << 10;
constexpr u64 kGigabyte = kMegabyte << 10;
constexpr u64 kTerabyte = kGigabyte << 10;

/// Whom a command is for: REPORT LUNS asks the target, the others one of its LUNs.
enum class Addressee { target, lun };

/// Passes one command through. `data` goes to the LUN, or is filled by it.
Status ConstructSCSIParams(const Nexus& nexus, ByteView cdb, DataDirection direction, std::span<u8> data,
                           Addressee addressee = Addressee::lun) {
    SCSI_PASS_THRU_PARAMS request{
        .session_handle = static_cast<u16>(nexus.session_handle),  // this command takes the low half only
        .lun = nexus.lun,
        .data_direction_flag = direction,
        .data_transfer_size = static_cast<u16>(data.size()),
    };
    store_bytes(request.cdb, 0, cdb);
    if (addressee == Addressee::lun) {
        for (std::size_t i = 0; i < nexus.lun.size(); ++i) {
            log_info("pScsiParams->request.lun[%zu] = %02x\n", i, static_cast<unsigned>(nexus.lun[i]));
        }
    }

    Buffer payload = buffer_with(request, sizeof request + data.size());
    if (direction == DataDirection::to_lun) store_bytes(payload, sizeof request, data);
    if (ioctl_scsi_passthru(nexus.function, payload) != kSuccess) return VOKA_STATUS_PASS_THRU_FAILED;

    const ByteView answer(payload);
    if (answer.read_padded<SCSI_PASS_THRU_PARAMS>().scsi_status != 0) {
        log_error("Check condition recieved from tgt\n");
        return kFailed;
    }
    if (direction == DataDirection::from_lun) store_bytes(data, 0, answer.from(sizeof request));
    return kSuccess;
}

Status recorded(Status status) {
    return status == VOKA_STATUS_PASS_THRU_FAILED ? record(status) : status;
}

template <Wire Cdb, Wire Data>
Status fetch(const Nexus& nexus, const Cdb& cdb, Data& data) {
    return recorded(ConstructSCSIParams(nexus, bytes_of(cdb), DataDirection::from_lun, writable_bytes_of(data)));
}

Status report_luns(const Nexus& nexus, std::size_t room_for, Buffer& data) {
    data = Buffer(sizeof(REPORT_LUNS_HEADER) + room_for * sizeof(Lun));
    const REPORT_LUNS_CDB cdb{.allocation_length = static_cast<u32>(data.size())};
    return ConstructSCSIParams(nexus, bytes_of(cdb), DataDirection::from_lun, data, Addressee::target);
}

std::size_t luns_listed(ByteView data) {
    return data.read_padded<REPORT_LUNS_HEADER>().lun_list_length / sizeof(Lun);
}

std::string scaled(double bytes, u64 unit, const char* symbol) {
    return format("%0.2f %s", static_cast<double>(static_cast<float>(bytes) / static_cast<float>(unit)), symbol);
}

Status get_long_capacity(const Nexus& nexus, Node& lun) {
    READ_CAPACITY_16_DATA data{};
    const Status status = fetch(nexus, READ_CAPACITY_16_CDB{.allocation_length = sizeof data}, data);
    if (status != kSuccess) return status;
    const double bytes = (static_cast<double>(data.last_block) + 1) * data.block_size;
    if (bytes >= kTerabyte) set_prop_val(lun, "LUNSize", scaled(bytes, kTerabyte, "TB"));
    return set_prop_val(lun, "BlockSize", data.block_size);
}

}  // namespace

std::optional<Nexus> Nexus::of(Node& lun) {
    if (get_first_instance(lun.parent(), "Session") == nullptr) return std::nullopt;
    return Nexus{iscsi_function(lun), lun.handle().session_handle, lun.handle().lun};
}

Status FetchReportLUNData(const Nexus& nexus, std::vector<Lun>& luns) {
    constexpr std::size_t kMostLuns = (kMaxTransfer - sizeof(REPORT_LUNS_HEADER)) / sizeof(Lun);

    // The first answer says how long the list is.
    Buffer data;
    Status status = report_luns(nexus, 1, data);
    if (status == kSuccess && luns_listed(data) != 0) {
        status = report_luns(nexus, std::min(luns_listed(data), kMostLuns), data);
    }
    if (status == kSuccess) luns = ByteView(data).records<Lun>(sizeof(REPORT_LUNS_HEADER), luns_listed(data));
    return status;
}

Status FetchScsiInquiryData(const Nexus& nexus, STANDARD_INQUIRY_DATA& data) {
    return fetch(nexus, INQUIRY_CDB{.allocation_length = sizeof data}, data);
}

Status FetchLSNInquiryData(const Nexus& nexus, UNIT_SERIAL_NUMBER_PAGE& page) {
    const INQUIRY_CDB cdb{.evpd = 1, .page_code = kUnitSerialNumberPage, .allocation_length = sizeof page};
    std::array<u8, sizeof page + 1> transfer{};
    const Status status = fetch(nexus, cdb, transfer);
    if (status == kSuccess) page = ByteView(transfer).read_padded<UNIT_SERIAL_NUMBER_PAGE>();
    return status;
}

Status IssueSCSIReadWrite(const Nexus& nexus, u32 first_block, u16 block_count) {
    const WRITE_10_CDB cdb{.first_block = first_block, .block_count = block_count};
    Buffer zeros(block_count * kWriteBlockSize);
    return recorded(ConstructSCSIParams(nexus, bytes_of(cdb), DataDirection::to_lun, zeros));
}

Status get_read_capacity(Node& lun) {
    const auto nexus = Nexus::of(lun);
    if (!nexus) return kFailed;

    READ_CAPACITY_10_DATA data{};
    if (const Status status = fetch(*nexus, READ_CAPACITY_10_CDB{}, data); status != kSuccess) return status;
    if (data.last_block == UINT32_MAX) return get_long_capacity(*nexus, lun);
    set_prop_val(lun, "LUNSize", capacity_text((u64{data.last_block} + 1) * data.block_size));
    return set_prop_val(lun, "BlockSize", data.block_size);
}

std::string capacity_text(u64 bytes) {
    const auto size = static_cast<double>(bytes);
    if (bytes >= kGigabyte) return scaled(size, kGigabyte, "GB");
    if (bytes >= kMegabyte) return scaled(size, kMegabyte, "MB");
    if (bytes >= kKilobyte) return scaled(size, kKilobyte, "KB");
    return decimal(bytes) + " Bytes";
}

}  // namespace voka
