// Loopback modes, the packet and DMA tests, and the transceivers' pages.

#include "sim/firmware/diagnostics.hpp"

#include <algorithm>

#include "sim/firmware/phy.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr unsigned kTwoPortMode = 3;
constexpr std::size_t kDmaBufferSize = 4096;

// Additional statuses.
constexpr unsigned kModeNotSupported = 83;
constexpr unsigned kAlreadyInLoopback = 84;
constexpr unsigned kModeNotSet = 85;

/// Null, with the command failed, for a port that the adapter lacks.
Port* port_numbered(Request& request, std::uint32_t number) {
    if (number < request.adapter().ports.size()) return &request.adapter().port(number);
    request.fail(kIllegalField);
    return nullptr;
}

void get_mode(Request& request) {
    Port* const port = port_numbered(request, request.payload.u8(0));
    if (port == nullptr) return;
    // A virtual function is told that loopback is unsupported, whatever the port's real mode.
    request.answer.put_u8(0, request.function().is_virtual ? Loopback::kUnsupported : port->state<Loopback>().mode);
}

void set_mode(Request& request) {
    Port* const source = port_numbered(request, request.payload.u8(0));
    Port* const destination = port_numbered(request, request.payload.u8(1));
    if (source == nullptr || destination == nullptr) return;

    const unsigned mode = request.payload.u8(2);
    const bool enters = request.payload.u8(3) == 1;
    // Entering takes modes 0 to 3. Leaving must name kNone, which lets one assignment at the end
    // serve both: bytes 0, 1, 3, 1 put ports 0 and 1 into mode 3, and 0, 1, 255, 0 take them out.
    if (enters ? mode > kTwoPortMode : mode != Loopback::kNone) return request.fail(kIllegalField);
    // Both ports are checked before either changes, so a failure leaves the pair as it was. Source
    // and destination may be the same port, which is then just checked twice.
    for (Port* port : {source, destination}) {
        const unsigned current = port->state<Loopback>().mode;
        if (current == Loopback::kUnsupported) return request.fail(kFailed, kModeNotSupported);
        if (enters && current != Loopback::kNone) return request.fail(kFailed, kAlreadyInLoopback);
    }
    source->state<Loopback>().mode = destination->state<Loopback>().mode = mode;
}

void send_packets(Request& request) {
    Port* const source = port_numbered(request, request.payload.u32(16));
    if (source == nullptr || port_numbered(request, request.payload.u32(20)) == nullptr) return;
    const auto& loopback = source->state<Loopback>();
    // The test does not set a mode itself: set_mode must have put the source port into the mode
    // that the request names.
    if (loopback.mode != request.payload.u32(0)) return request.fail(kFailed, kModeNotSet);

    const std::uint32_t packets = request.payload.u32(4);
    request.answer.put_u32(4, packets);
    // The minimum keeps the unsigned difference from wrapping: 10 packets with 3 lost give 7, and
    // 2 packets with 3 lost give 0.
    request.answer.put_u32(8, packets - std::min(packets, loopback.lost_packets));
    request.answer.put_u32(16, 2 * packets);  // ticks
}

void move_through_memory(Request& request) {
    const std::uint32_t count = request.payload.u32(8);
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    if (count > kDmaBufferSize || count % 8 != 0) return request.fail(kIllegalField);
    request.answer.put_u64(0, request.payload.u64(0));
    request.answer.put_u32(8, count);
    // The data comes back behind the header and a first buffer, at 4112. Two buffers and 16 bytes
    // make the 8208 of this command's row, and the limit on the count keeps the copy inside the
    // second buffer.
    request.answer.put_bytes(16 + kDmaBufferSize, request.payload.bytes(16, count));
}

void read_transceiver(Request& request) {
    Port* const port = port_numbered(request, request.payload.u32(4));
    if (port == nullptr) return;
    // Tested before the page, so a BASE-T port reports that it has no such module even when the
    // page is wrong too.
    if (port->state<Phy>().is_base_t()) return request.fail(kNotSupported);

    const std::uint32_t page = request.payload.u32(0);
    if (page != 0xa0 && page != 0xa2) return request.fail(kIllegalField);
    const auto& module = port->state<Transceiver>();
    request.answer.put_u32(0, page);
    request.answer.put_u32(4, port->number);
    // A page of 256 bytes behind the 8-byte header fills the 264 bytes of the row.
    request.answer.put_bytes(8, (page == 0xa0 ? module.identity : module.diagnostics).bytes());
}

const Commands kCommands{
    {1, 73, 0, exactly(264), read_transceiver}, {11, 17, 0, exactly(8208), move_through_memory},
    {11, 18, 0, exactly(28), send_packets},     {11, 19, 0, exactly(4), set_mode},
    {11, 20, 0, exactly(4), get_mode},
};

// A reboot ends any loopback, but kUnsupported is a property of the port and not a mode. Resetting
// it as well would let set_mode succeed on that port afterwards.
const OnReboot kReboot{{[](Adapter& adapter) {
    for (Port& port : adapter.ports) {
        unsigned& mode = port.state<Loopback>().mode;
        if (mode != Loopback::kUnsupported) mode = Loopback::kNone;
    }
}}};

}  // namespace

// Offsets follow the SFP's standard pages: the vendor's name at 20 and the serial number at 68 of
// the first, temperatures in whole degrees in the second.
Transceiver::Transceiver(Port& port) {
    identity.put_u32(0, 0x10070403);  // an SFP with an LC connector, for 10GBASE-SR
    identity.put_text(20, 16, "QUENMAR");
    // Adapter 0 and port 1 give "SFP01", so the modules of one adapter differ.
    identity.put_text(68, 16, printed("SFP%u%u", port.adapter.index, port.number));
    diagnostics.put_u8(0, 75);   // the temperature that raises the alarm
    diagnostics.put_u8(96, 38);  // the temperature
}

}  // namespace voka::sim
