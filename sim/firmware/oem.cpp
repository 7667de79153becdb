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

const Commands kCommands{{1, 76, 0, exactly(44), get_oem_attributes}};

}  // namespace
}  // namespace voka::sim
