/*
 * Keeps two 32-byte blocks of sideband settings for each adapter, and lets commands read both and
 * replace one. `settings` builds both blocks when the state is made: the static one with flag 0
 * and VLAN 0, the dynamic one with flag 1 and VLAN 100. A write replaces the whole dynamic block,
 * so a later read returns exactly what was written.
 */
#include "sim/firmware/ncsi.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr std::uint32_t kMagic = 0x45444954;  // "TIDE"

/// `flag` is the port swap of the static settings, and the validity of the dynamic ones.
Image settings(const Adapter& adapter, unsigned flag, unsigned vlan) {
    Image image(32);
    image.put_u32(0, kMagic);
    image.put_u8(4, flag);
    // The low byte of the bus number goes into both addresses, so adapters on different buses get
    // different ones.
    const auto bus = static_cast<std::uint8_t>(adapter.bus);
    image.put_bytes(5, Mac{0x02, 0xbc, 0, 0, bus, 0});
    image.put_u8(11, 1);  // port 0 wakes the server
    image.put_bytes(12, Mac{0x02, 0xbc, 0, 0, bus, 1});
    image.put_u16(20, vlan);
    return image;
}

void get_configuration(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    const auto& ncsi = request.adapter().state<Ncsi>();
    request.answer.put_u8(0, ncsi.state);
    request.answer.put_u8(1, ncsi.handshake);
    request.answer.put_bytes(8, ncsi.static_settings.bytes());
    request.answer.put_bytes(40, ncsi.dynamic_settings.bytes());
}

void set_dynamic_settings(Request& request) {
    // The magic word is the only content that is checked.
    if (request.payload.u32(0) != kMagic) return request.fail(kIllegalField);
    request.adapter().state<Ncsi>().dynamic_settings = request.payload;
}

const Commands kCommands{
    {1, 86, 0, exactly(72), get_configuration, [](const Request& request) { return request.chip() != Chip::pellion; }},
    {1, 87, 0, exactly(32), set_dynamic_settings, [](const Request& request) { return request.chip() == Chip::vx2; }},
};

}  // namespace

Ncsi::Ncsi(const Adapter& adapter)
    : static_settings(settings(adapter, 0, 0)), dynamic_settings(settings(adapter, 1, 100)) {}

}  // namespace voka::sim
