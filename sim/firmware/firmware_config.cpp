/*
 * Reports and updates adapter-wide configuration through two mailbox commands; in the report, the
 * port number comes from the asking function and the rest from the adapter or a constant.
 */
#include "sim/firmware/firmware_config.hpp"

#include "sim/firmware/attributes.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

void get_firmware_config(Request& request) {
    const auto& config = request.adapter().state<FirmwareConfig>();
    request.answer.put_u32(0, 1);  // the configuration's number
    request.answer.put_u32(4, request.adapter().state<ControllerAttributes>().asic_revision);
    request.answer.put_u32(8, request.function().port_number);
    request.answer.put_u32(12, config.function_mode);
    // Both protocol blocks carry the same count, so the default 256 appears at 32 and at 84.
    request.answer.put_u32(32, config.send_queues);
    request.answer.put_u32(84, config.send_queues);
    request.answer.put_u32(120, config.function_caps);
}

void set_switch_type(Request& request) {
    request.adapter().state<FirmwareConfig>().switch_type = request.payload.u32(0);
}

const Commands kCommands{
    {1, 58, 0, exactly(156), get_firmware_config},
    {1, 124, 0, exactly(8), set_switch_type},
};

}  // namespace
}  // namespace voka::sim
