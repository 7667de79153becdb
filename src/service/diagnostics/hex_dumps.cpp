// Transceiver pages and PCI configuration space, handed to the client as the message of the last status.
#include "firmware/wire/diagnostics.hpp"
#include "firmware/wire/pci_config.hpp"
#include "frame/handler.hpp"
#include "host/ethtool.hpp"
#include "host/pci.hpp"
#include "service/handlers.hpp"

namespace voka {
namespace {

constexpr std::size_t kItemsPerLine = 16;

// The two-wire addresses of SFF-8472.
constexpr u32 kIdentityPage = 0xA0;
constexpr u32 kDiagnosticsPage = 0xA2;
constexpr unsigned kPortNumberWidth = 6;

constexpr std::size_t kConfigSpaceSize = 256;
constexpr std::size_t kConfigHeaderSize = 64;

/// Each number in `digits` digits and with a blank after it, sixteen to a line.
std::string hex_lines(const auto& numbers, int digits) {
    std::string text;
    for (std::size_t count = 0; const u32 number : numbers) {
        if (count != 0 && count % kItemsPerLine == 0) text += '\n';
        text += format("%0*x ", digits, number);
        ++count;
    }
    return text;
}

Status show(Status kind, const std::string& text) {
    voka_set_last_status(kind, text);
    return kSuccess;
}

struct Region {
    u32 offset;
    u32 count;

    static std::optional<Region> of(const Call& call) {
        const auto first = call.integer("RegisterOffset", Base::detect);
        const auto bytes = call.integer("Count", Base::detect);
        if (!first || !bytes) return std::nullopt;
        return Region{static_cast<u32>(*first), static_cast<u32>(*bytes)};
    }

    /// As much of the region as `space` holds.
    std::string text(ByteView space) const { return hex_lines(space.from(offset).first(count), 2); }
};

/// The configuration space behind an interface, as far as this process may read it; empty when it cannot be read.
Buffer get_pci_dump(const std::string& interface) {
    const auto driver = DriverInfo::of(interface);
    if (!driver || !driver->address) {
        log_error("%s:failed to get the dump\n", __func__);
        return {};
    }
    const auto device = PciDevice::open(*driver->address);
    for (const std::size_t size : {kConfigSpaceSize, kConfigHeaderSize}) {
        if (Buffer space(size); device && device->read(0, space)) return space;
    }
    // As when lspci prints nothing for the device.
    log_error("%s:Empty file.\n", __func__);
    return {};
}

}  // namespace

Status do_DumpTransceiverData(Call& call) {
    const auto function = Function::serving(call.context);
    if (!function) return kFailed;

    VOKA_IOCTL_COMMON_READ_TRANSRECEIVER_DATA_PARAMS page{
        .page_num = iequals(call["WireAddress"], "A0") ? kIdentityPage : kDiagnosticsPage,
        .port = bits(function->port, 0, kPortNumberWidth),
    };
    switch (ioctl_pellion_read_trans_recv(*function, page)) {
    case kSuccess: return show(VOKA_STATUS_DUMP_TRANS_RECV_DATA, hex_lines(page.page_data, 8));
    case VOKA_STATUS_NOT_SUPPORTED: return fail(VOKA_STATUS_DUMPDATA_NOT_SUPPORTED);
    default: return fail(VOKA_STATUS_DUMP_DATA);
    }
}

Status do_DumpiSCSIPCIConfigRegion(Call& call) {
    const auto function = Function::serving(call.context);
    const auto region = Region::of(call);
    if (!function || !region) return kFailed;

    IOCTL_COMMON_READ_PCI_CONFIG_SPACE_PARAMS space{.offset = region->offset, .data_length = region->count};
    if (ioctl_read_pci_conf(*function, space) != kSuccess) return fail(VOKA_STATUS_CANNOT_READ_PCI_DATA);
    return show(VOKA_STATUS_DUMP_PCI_DATA, region->text(space.pci_data));
}

Status do_DumpNICPCIConfigRegion(Call& call) {
    if (get_vx_type(call.context) == Chip::undetermined) {
        log_error("%s: Failed to get the vx_type\n", __func__);
        return kFailed;
    }
    const auto function = Function::serving(call.context);
    const auto region = Region::of(call);
    if (!function || !region) return kFailed;

    const Buffer space = get_pci_dump(function->ifname());
    if (region->offset >= space.size()) return fail(VOKA_STATUS_CANNOT_READ_PCI_DATA);

    // As in the output of lspci, no blank follows the very last byte.
    std::string text = region->text(space);
    if (region->offset + region->count >= space.size()) text.pop_back();
    return show(VOKA_STATUS_DUMP_PCI_DATA, text);
}

}  // namespace voka
