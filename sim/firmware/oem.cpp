/*
 * Answers two read commands from the adapter's OemAttributes: the serials with the personality
 * fields, and the fleet management feature.
 */
#include "sim/firmware/oem.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

void get_oem_attributes(Request& request) {
    const auto& oem = request.adapter().state<OemAttributes>();
    request.answer.put_text(0, 12, oem.maker_serial);
    request.answer.put_text(12, 24, oem.oem_serial);
    request.answer.put_u32(36, oem.personality_management);
    request.answer.put_u8(40, oem.current_personality);
}

void query_feature(Request& request) {
    constexpr unsigned kOemManagement = 20;
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    // The feature number is the first payload word; other numbers get the same error as a VX2
    // does.
    if (request.chip() == Chip::vx2 || request.payload.u32(0) != kOemManagement) return request.fail(kNotSupported);
    request.answer.put_u32(0, kOemManagement);
    // Eight bytes from offset 8 onwards, of which this handler fills the first word.
    request.answer.put_u32(4, 8);  // the length of the parameters
    request.answer.put_u32(8, request.adapter().state<OemAttributes>().fleet_managed);
}

const Commands kCommands{
    {1, 76, 0, exactly(44), get_oem_attributes},
    {1, 191, 0, exactly(16), query_feature},
};

}  // namespace
}  // namespace voka::sim
