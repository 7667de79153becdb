/*
 * Keeps an adapter's EEPROM image and FFV name and serves them by command. The constructor fills
 * the image from the adapter's model and serial, and reads return slices of it.
 */
#include "sim/firmware/fru.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr std::size_t kNameWidth = 32;

void manage_ffv(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    std::string& name = request.adapter().state<Fru>().ffv_name;
    // Bit 0 asks for a write, with the name's length in byte 1. Either way the answer carries the
    // name as it now stands.
    if (request.payload.u8(0) & 1) name = request.payload.text(4, request.payload.u8(1));
    request.answer.put_u8(1, name.size());
    request.answer.put_text(4, kNameWidth, name);
}

void read_eeprom(Request& request) {
    const Image& eeprom = request.adapter().state<Fru>().eeprom;
    const std::size_t size = request.payload.u32(0);
    const std::size_t offset = request.payload.u32(4);
    if (offset + size > eeprom.size()) return request.fail(kIllegalField);
    request.answer.put_bytes(0, eeprom.bytes(offset, size));
}

bool has_ffv(const Request& request) {
    return request.chip() != Chip::vx2 && request.chip() != Chip::vx3;
}

const Commands kCommands{
    {19, 2, 0, exactly(36), manage_ffv, has_ffv},
    {19, 3, 0, exactly(1024), read_eeprom},
};

}  // namespace

Fru::Fru(const Adapter& adapter) {
    // The 0xfe balances the header's checksum: 0x01 + 0x01 + 0xfe = 0x100, which is zero modulo
    // 256.
    eeprom.put_u64(0, 0xfe00'0000'0100'0001);  // version 1, with a board area at byte 8
    eeprom.put_text(8, 32, adapter.model);
    eeprom.put_text(40, 32, adapter.serial);
}

}  // namespace voka::sim
