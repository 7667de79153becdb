/*
 * Fetches a function's VPD from the firmware and spreads it as hexadecimal text over numbered
 * properties. VOKA_update_vpd_data finds the PCI function number, read_function_vpd settles the
 * chip and the target group, and fetch_vpd picks the command; the tree is written only after a
 * fetch succeeds.
 */
#include "frame/vpd.hpp"

#include "firmware/wire/vpd.hpp"
#include "frame/handler.hpp"

namespace voka {
namespace {

// A byte takes two hexadecimal digits, so a value holds half as many bytes as characters.
constexpr std::size_t kSegmentSize = kMaxValueLength / 2;
constexpr int kVpdSegments = 9;

/// A VX2 keeps the data of its two NIC ports under the function numbers 2 and 3.
unsigned vx2_nic_number(unsigned port) {
    // Port 0 gives 2 and port 1 gives 3; a higher port falls back to 0.
    return port < 2 ? port + 2 : 0;
}

Status fetch_vpd(const Mailbox& mailbox, Chip chip, unsigned pf_number, Buffer& payload) {
    if (chip == Chip::pellion) {
        payload = Buffer(kVpdPayloadSize);
        const Status status = ioctl_get_pellion_vpd_data(mailbox, payload);
        log_debug("%s:status of ioctl_get_pellion_vpd_data = %d\n", "VOKA_update_vpd_data", status);
        // A failure here is not final: the common command below is tried next, with a payload
        // built anew.
        if (status == kSuccess) return kSuccess;
    }

    const bool nic = mailbox.driver == DriverType::nic;
    COMMON_GET_VPD_DATA_PARAMS request{};
    request.function_num = nic && chip == Chip::vx2 ? vx2_nic_number(mailbox.port) : pf_number;
    request.function_type = nic ? VpdFunctionType::nic : VpdFunctionType::iscsi;
    payload = buffer_with(request, kVpdPayloadSize);
    const Status status = ioctl_get_vpd_data(mailbox, payload);
    if (status != kSuccess)
        log_error("%s:ioctl_get_vpd_data failed with status = %d.\n", "VOKA_update_vpd_data", status);
    return status;
}

}  // namespace

void set_hex_segments(Node& group, std::string_view prefix, int first, int count, ByteView bytes) {
    for (int segment = 0; segment < count; ++segment) {
        const ByteView rest = bytes.from(segment * kSegmentSize);
        const std::string name = std::string(prefix) + decimal(first + segment);
        // Segments before the last are cut to full size and the last takes the remainder: 300
        // bytes over 3 segments give 127, 127 and 46.
        set_prop_val(group, name, to_hex(segment + 1 < count ? rest.first(kSegmentSize) : rest));
    }
}

Status read_function_vpd(const Mailbox& mailbox, unsigned pf_number, Node& vpd) {
    const Chip chip = get_vx_type(vpd);
    if (chip == Chip::undetermined) return kFailed;

    Buffer payload;
    if (const Status status = fetch_vpd(mailbox, chip, pf_number, payload); status != kSuccess) return status;
    // Fills VPDData0 to VPDData8, from the first kVpdSize bytes of the payload.
    set_hex_segments(vpd, "VPDData", 0, kVpdSegments, ByteView(payload).first(kVpdSize));
    return kSuccess;
}

Status VOKA_update_vpd_data(const Function& function) {
    const auto address = function.pci_address();
    if (!address) {
        log_error("%s: pf_num is invalid\n", __func__);
        return kFailed;
    }
    return read_function_vpd(function, address->function, subgroup(*function.group, "VPD"));
}

}  // namespace voka
