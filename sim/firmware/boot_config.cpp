/*
 * Hands out and replaces a function's boot record as a whole, without interpreting it; both
 * commands are registered with the record's own eight bytes.
 */
#include "sim/firmware/boot_config.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

void get_boot_config(Request& request) {
    request.answer = request.function().state<BootConfig>().record;
}

void set_boot_config(Request& request) {
    request.function().state<BootConfig>().record = request.payload;
}

const Commands kCommands{
    {1, 66, 0, exactly(8), get_boot_config},
    {1, 67, 0, exactly(8), set_boot_config},
};

}  // namespace
}  // namespace voka::sim
