// What a LUN says of itself.
#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/lun/scsi.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/sessions.hpp"

namespace voka {
namespace {

constexpr unsigned kDeviceTypeBits = 5;

bool is_software_lun(Node& lun) {
    return OPEN_ISCSI_DRIVER_LOADED && !has_handle(lun);
}

/// A LUN that refuses again, or a disk of the host that cannot be read, says nothing more than that it failed.
Status said(Status status) {
    if (status != kSuccess) record_unless_said(VOKA_STATUS_FAILED);
    return status;
}

Status get_std_inquiry_props(Node& lun) {
    const auto nexus = Nexus::of(lun);
    STANDARD_INQUIRY_DATA data{};
    if (!nexus || FetchScsiInquiryData(*nexus, data) != kSuccess) return kFailed;
    set_prop_val(lun, "DeviceVendorName", text_of(data.vendor));
    set_prop_val(lun, "DeviceModelNumber", text_of(data.product));
    set_prop_val(lun, "LUNType", format("0x%x", bits(data.peripheral, 0, kDeviceTypeBits)));

    UNIT_SERIAL_NUMBER_PAGE page{};
    if (FetchLSNInquiryData(*nexus, page) != kSuccess) return kFailed;
    return set_prop_val(lun, "LUNSerialNumber", text_of(page.serial_number).substr(0, page.page_length));
}

}  // namespace

Status handle_LUNNumber(Node& property, Value& value, Operation) {
    Node& lun = property.parent();
    return is_software_lun(lun) ? answer_cached(property, value) : answer(property, value, to_hex(lun.handle().lun));
}

Status handle_lun_block_size(Node& property, Value& value, Operation) {
    Node& lun = property.parent();
    const auto read_from_host = property.name() == "BlockSize" ? VOKA_get_BlockSize : VOKA_get_LUNSize;
    const Status status =
        said(is_software_lun(lun) ? read_from_host(lun) : with_retry([&] { return get_read_capacity(lun); }));
    return status == kSuccess ? answer_cached(property, value) : status;
}

Status handle_StdInquiry_properties(Node& property, Value& value, Operation) {
    Node& lun = property.parent();
    if (is_software_lun(lun)) {
        VOKA_op_get_lun_props(lun);
        return answer_cached(property, value);
    }
    return said(with_retry([&] { return get_std_inquiry_props(lun); })) == kSuccess ? answer_cached(property, value)
                                                                                    : kFailed;
}

}  // namespace voka
