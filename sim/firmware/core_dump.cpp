// The core dump that the firmware offers.

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

void get_properties(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    request.answer.put_u8(0, 1);  // the version of this answer; the chip is alive, with no components
}

const Commands kCommands{{11, 21, 0, exactly(20), get_properties}};

}  // namespace
}  // namespace voka::sim
