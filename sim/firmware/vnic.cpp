/*
 * Answers queries about a function as a virtual NIC from the Vnic state kept for that function,
 * without changing it.
 */
#include "sim/firmware/vnic.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

void get_function_name(Request& request) {
    const auto& vnic = request.function().state<Vnic>();
    request.answer.put_u32(0, vnic.enabled);
    request.answer.put_text(4, 12, vnic.name);
}

void get_function_config(Request& request) {
    const auto& vnic = request.function().state<Vnic>();
    request.answer.put_u32(0, vnic.enabled);
    request.answer.put_u32(4, vnic.outer_vlan);
    request.answer.put_u32(12, vnic.min_bandwidth);
    request.answer.put_u32(16, vnic.max_bandwidth);
    // Comes from the port, not from the Vnic, so functions on one port report the same link.
    request.answer.put_u32(20, request.function().port().link_up);
}

const Commands kCommands{
    {1, 64, 0, exactly(24), get_function_config},
    {1, 120, 0, exactly(92), get_function_name},
};

}  // namespace
}  // namespace voka::sim
