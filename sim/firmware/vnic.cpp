#include "sim/firmware/vnic.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

void get_function_name(Request& request) {
    const auto& vnic = request.function().state<Vnic>();
    request.answer.put_u32(0, vnic.enabled);
    request.answer.put_text(4, 12, vnic.name);
}

const Commands kCommands{{1, 120, 0, exactly(92), get_function_name}};

}  // namespace
}  // namespace voka::sim
