// A port's name, link, speed, state, flow control and beacon.

#include "sim/firmware/link.hpp"

#include <algorithm>
#include <array>

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr unsigned kFullDuplex = 2;
constexpr unsigned kBeaconActive = 103;
// The index is the code in the answer and the value its speed in Mbps, so `get_link_status`
// searches the table backwards.
constexpr std::array kMbpsByLinkCode{0U, 10U, 100U, 1000U, 10000U, 20000U, 25000U, 40000U, 100000U};
/// The best speed that each configured code allows.
constexpr std::array kMbpsByConfiguredCode{10000U, 10000U, 1000U, 10000U, 1000U, 100U, 10000U, 10000U,
                                           1000U,  10U,    1000U, 100U,   100U,  10U,  40000U, 40000U};

// These four predicates limit rows of the command table to some chips. They come in complementary
// pairs, so where two versions of a command are split by chip, each chip has exactly one of them.
bool on_vx2(const Request& request) {
    return request.chip() == Chip::vx2;
}
bool after_vx2(const Request& request) {
    return !on_vx2(request);
}
bool on_pellion(const Request& request) {
    return request.chip() == Chip::pellion;
}
bool off_pellion(const Request& request) {
    return !on_pellion(request);
}

/// The port that a payload names. The command fails for one that the adapter lacks.
Port& port_named(const Request& request, unsigned number) {
    // The lookup is done by `Request::port()` on a copy that carries the other number, so the
    // caller's request keeps its own port. Callers change the port through the returned reference.
    Request about = request;
    about.port_number = number;
    return about.port();
}

void get_port_names(Request& request) {
    // The byte at a port's own number holds its name as a digit that counts from 1: port 0 gets
    // '1', port 1 gets '2'.
    for (const Port& port : request.adapter().ports) request.answer.put_u8(port.number, '1' + port.number);
}

/// Both versions have what the model knows at the same offsets.
void get_link_status(Request& request) {
    const Port& port = request.port();
    const LogicalLink& logical = request.function().state<LogicalLink>();
    request.answer.put_u8(0, port.number);
    // The limit goes out in units of 10 Mbps, so 2500 becomes 250, and 0 still means no limit.
    request.answer.put_u16(6, logical.limit_mbps / 10);
    // With the link down, only the port number and the limit are filled in.
    if (!port.link_up) return;

    request.answer.put_u8(1, kFullDuplex);
    // The position in the table is the code: 10000 Mbps is found at index 4. The port's speed has
    // to be in the table, as any other would give 9, the table's size.
    request.answer.put_u8(2, std::ranges::find(kMbpsByLinkCode, port.speed_mbps) - kMbpsByLinkCode.begin());
    request.answer.put_u8(8, logical.up);
    if (request.version == 1) request.answer.put_u8(9, 0b111);  // the pause bits, beside the logical link's byte
}

void get_link_speed(Request& request) {
    // The low six bits are the port number, so 0x41 names port 1.
    const LinkSettings& settings = port_named(request, request.payload.u8(0) & 0x3F).state<LinkSettings>();
    request.answer.put_u16(0, settings.speed_code);
    request.answer.put_u16(2, settings.dac_cable_length);
}

void set_link_speed(Request& request) {
    // Virtual functions may read a port's settings, but the port is shared, so changing them is
    // refused. The other setters with this check keep the same rule.
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    const unsigned code = request.payload.u16(2);
    // The code is used as an index below, so it is checked before anything changes. Codes 0 to 15
    // pass and 16 is refused.
    if (code >= kMbpsByConfiguredCode.size()) return request.fail(kIllegalField);

    Port& port = port_named(request, request.payload.u8(0));
    // The new speed applies at once and shows in `get_link_status`, while the code is kept for
    // `get_link_speed`. Code 5 sets 100 Mbps.
    port.speed_mbps = kMbpsByConfiguredCode[code];
    port.state<LinkSettings>().speed_code = code;
    port.state<LinkSettings>().dac_cable_length = request.payload.u16(4);
}

/// Version 1 names the port in its payload.
Port& port_to_switch(const Request& request) {
    return request.version == 1 ? port_named(request, request.payload.u8(2) & 0x3F) : request.port();
}

void get_port_state(Request& request) {
    request.answer.put_u32(0, port_to_switch(request).state<LinkSettings>().enabled);
    // This has to follow the 32-bit write, which covers byte 2 as well and would wipe the echoed
    // port byte.
    if (request.version == 1) request.answer.put_u8(2, request.payload.u8(2));
}

void set_port_state(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    Port& port = port_to_switch(request);
    // Bit 0 sets both values together: enabling a port also brings its link up, and disabling it
    // takes the link down.
    port.link_up = port.state<LinkSettings>().enabled = (request.payload.u8(0) & 1) != 0;
}

void get_flow_control(Request& request) {
    const LinkSettings& settings = request.port().state<LinkSettings>();
    request.answer.put_u16(0, settings.tx_flow_control);
    request.answer.put_u16(2, settings.rx_flow_control);
}

void manage_flow_control(Request& request) {
    // One word carries it all: bits 0-3 are transmit, 4-7 receive, 11-12 the action and 24-29 the
    // port. 0x01000821 writes transmit 1 and receive 2 to port 1, and the answer is 0x01000021.
    const std::uint32_t word = request.payload.u32(0);
    const unsigned number = word >> 24 & 0x3F;
    LinkSettings& settings = port_named(request, number).state<LinkSettings>();
    // Any action but 1 is a plain read, which virtual functions may do too.
    if ((word >> 11 & 3) == 1) {
        if (request.function().is_virtual) return request.fail(kUnauthorized);
        settings.tx_flow_control = word & 0xF;
        settings.rx_flow_control = word >> 4 & 0xF;
    }
    // The answer is built from the stored settings, so it shows the values after a write and
    // leaves the action bits clear.
    request.answer.put_u32(0, settings.tx_flow_control | settings.rx_flow_control << 4 | number << 24);
}

void get_tx_throttle(Request& request) {
    request.answer.put_u32(0, request.port().state<LinkSettings>().tx_throttle);
}

void set_tx_throttle(Request& request) {
    request.port().state<LinkSettings>().tx_throttle = request.payload.u32(0);
}

void get_beacon(Request& request) {
    request.answer.put_u8(0, port_named(request, request.payload.u8(0)).state<Beacon>().lit);
}

void set_beacon(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    Beacon& beacon = port_named(request, request.payload.u8(0)).state<Beacon>();
    const bool light = request.payload.u8(1) == 1;
    // Only lighting a beacon that is already lit fails. Turning off a dark one succeeds, and any
    // byte other than 1 means off.
    if (light && beacon.lit) return request.fail(kNotSupported, kBeaconActive);
    beacon.lit = light;
}

// The third number of a row is the version that handlers read as `request.version`. It is followed
// by the accepted payload length, the handler and, for some rows, the predicate that must hold.
const Commands kCommands{
    {1, 5, 0, exactly(12), get_link_status},
    {1, 5, 1, exactly(12), get_link_status},
    {1, 37, 0, exactly(4), get_flow_control},
    {1, 57, 1, exactly(8), set_link_speed, after_vx2},
    {1, 62, 0, exactly(4), set_port_state, off_pellion},
    {1, 62, 1, exactly(4), set_port_state, on_pellion},
    {1, 69, 0, exactly(4), set_beacon},
    {1, 70, 0, exactly(4), get_beacon},
    {1, 71, 0, exactly(4), get_port_state, off_pellion},
    {1, 71, 1, exactly(4), get_port_state, on_pellion},
    {1, 77, 0, exactly(4), get_port_names, on_vx2},
    {1, 77, 1, exactly(4), get_port_names, after_vx2},
    {1, 132, 0, exactly(4), set_tx_throttle, on_vx2},
    {1, 133, 0, exactly(4), get_tx_throttle, on_vx2},
    {1, 134, 0, exactly(4), get_link_speed, after_vx2},
    {1, 205, 0, exactly(8), manage_flow_control},
};

// After a reboot, the next use of a port's `Beacon` starts from a new, unlit one. Link settings
// are not touched here.
const OnReboot kReboot{{[](Adapter& adapter) {
    for (Port& port : adapter.ports) port.forget<Beacon>();
}}};

}  // namespace
}  // namespace voka::sim
