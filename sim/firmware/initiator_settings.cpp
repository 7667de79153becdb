// An iSCSI function's QoS limits, its adapter's configuration signature, and the erase of its settings.
#include "sim/firmware/initiator_settings.hpp"

#include "sim/firmware/erase.hpp"
#include "sim/firmware/isns.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

void get_qos(Request& request) {
    const IscsiQos& qos = request.function().state<IscsiQos>();
    request.answer.put_u32(8, qos.ios_per_second);
    request.answer.put_u32(12, qos.bytes_per_second);
}

void set_qos(Request& request) {
    IscsiQos& qos = request.function().state<IscsiQos>();
    // A mask of the limits that the request carries: 0x4 changes the first alone, 0x44 both. A
    // limit that is not given keeps its value.
    const std::uint32_t given = request.payload.u32(0);
    if ((given & 0x4) != 0) qos.ios_per_second = request.payload.u32(12);
    if ((given & 0x40) != 0) qos.bytes_per_second = request.payload.u32(16);
}

void get_signature(Request& request) {
    request.answer.put_u32(0, request.adapter().state<ConfigSignature>().source);
}

void set_signature(Request& request) {
    request.adapter().state<ConfigSignature>().source = request.payload.u32(0);
}

// Forgets state held by the function. The configuration signature belongs to the adapter and
// survives.
void forget_settings(Function& function) {
    function.forget<Isns>();
    function.forget<IscsiQos>();
}

// The persistent logins have a hook for the same region. Each clears state of its own, so neither
// relies on the other having run.
const OnErase kErased{{kIscsiRegion, forget_settings}};

const Commands kCommands{
    {1, 27, 0, exactly(32), get_qos},
    {1, 28, 0, exactly(36), set_qos},
    {1, 78, 0, exactly(132), get_signature},
    {1, 79, 0, exactly(132), set_signature},
};

}  // namespace
}  // namespace voka::sim
