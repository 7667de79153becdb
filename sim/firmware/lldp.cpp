// The link layer discovery protocol.

#include "sim/firmware/lldp.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

// Each text field fills this many bytes: the chassis ID at 8 ends at 264, where its type begins.
constexpr std::size_t kTextSize = 256;

// The offsets count from the start of the answer and are the same for both ends of the link. Bytes
// 1044 to 1299, between the system and port descriptions, are left as they are.
void put_identity(Image& answer, const LldpIdentity& identity) {
    answer.put_text(8, kTextSize, identity.chassis_id);
    answer.put_u32(264, identity.chassis_type);
    answer.put_text(268, kTextSize, identity.port_id);
    answer.put_u32(524, identity.port_type);
    answer.put_u32(528, identity.ttl);
    answer.put_text(532, kTextSize, identity.system_name);
    answer.put_text(788, kTextSize, identity.system_description);
    answer.put_text(1300, kTextSize, identity.port_description);
    answer.put_u32(1556, identity.capabilities);
}

// A first word of 0 asks for the port's own end, and any other value for the switch. While the
// link is down the switch's identity is left out, but the command still succeeds.
void get_config(Request& request) {
    const Lldp& lldp = request.port().state<Lldp>();
    if (request.payload.u32(0) == 0) {
        request.answer.put_bytes(0, lldp.switches);
        put_identity(request.answer, lldp.local);
    } else if (request.port().link_up) {
        put_identity(request.answer, lldp.peer);
    }
}

void set_config(Request& request) {
    Bytes& switches = request.port().state<Lldp>().switches;
    // The stored length decides how much is taken, so it never changes: six bytes of the eight in
    // the payload.
    switches = request.payload.bytes(0, switches.size());
}

void get_statistics(Request& request) {
    std::size_t offset = 0;
    // The values all differ, so a reader that mixes up two counters gets a visibly wrong number.
    for (const unsigned counter : {2880, 2875, 1, 2, 3, 4, 5750, 6}) {
        request.answer.put_u32(offset, counter);
        offset += 4;
    }
}

const Commands kCommands{
    {15, 1, 0, exactly(1576), get_config},
    {15, 2, 0, exactly(8), set_config},
    {15, 3, 0, exactly(48), get_statistics},
};

}  // namespace

// Neither end names a `ttl`, so both keep the default of 120. Numbers in the switch's port ID
// count from 1: port 1 of adapter 0 is "1" here and "Ethernet1/2" there.
Lldp::Lldp(Port& port)
    : local{.chassis_type = 7,
            .chassis_id = port.adapter.serial,
            .port_type = 7,
            .port_id = std::to_string(port.number),
            .port_description = printed("Port %u", port.number),
            .system_name = port.adapter.model,
            .system_description = port.adapter.description,
            .capabilities = 0x80},
      peer{.chassis_type = 4,
           .chassis_id = "02:00:5e:00:53:01",
           .port_type = 5,
           .port_id = printed("Ethernet%u/%u", port.adapter.index + 1, port.number + 1),
           .port_description = "Server uplink",
           .system_name = "rack7-switch",
           .system_description = "Top-of-rack switch",
           .capabilities = 0x14} {}

}  // namespace voka::sim
