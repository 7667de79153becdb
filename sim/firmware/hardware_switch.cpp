// The switch inside the adapter.

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

struct SwitchPort {
    unsigned forwarding = 2;  ///< within the adapter; 3 is VEPA
};

/// Null, with the request failed, unless that names a physical port of the adapter.
SwitchPort* named_port(Request& request) {
    const unsigned number = request.payload.u16(0);
    if ((request.payload.u32(0) >> 31) != 0 && number < request.adapter().ports.size())
        return &request.adapter().port(number).state<SwitchPort>();
    request.fail(kIllegalField);
    return nullptr;
}

void get_config(Request& request) {
    constexpr unsigned kSpoofCheck = 1U << 14;
    if (const SwitchPort* port = named_port(request)) request.answer.put_u32(0, kSpoofCheck | port->forwarding << 6);
}

void set_config(Request& request) {
    if (SwitchPort* port = named_port(request)) port->forwarding = request.payload.u32(4) >> 6 & 7;
}

bool has_switch(const Request& request) {
    return request.chip() == Chip::zephrin || request.chip() == Chip::ryn;
}

const Commands kCommands{
    {1, 152, 0, exactly(16), get_config, has_switch},
    {1, 153, 0, exactly(20), set_config, has_switch},
};

}  // namespace
}  // namespace voka::sim
