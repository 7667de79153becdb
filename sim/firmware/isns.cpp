// The discovery parameters of an iSCSI function. The firmware has no use for their SLP part.
#include "sim/firmware/isns.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr std::size_t kFlags = 544;
constexpr std::size_t kEntity = 548;
constexpr std::size_t kServerCount = 772;
constexpr std::size_t kMaxServers = 4;
constexpr unsigned kHostUnreachable = 19;

constexpr std::size_t server_offset(std::size_t index) {
    return 776 + 28 * index;
}

void get_parameters(Request& request) {
    const Isns& isns = request.function().state<Isns>();
    request.answer.put_u16(kFlags, isns.flags);
    request.answer.put_text(kEntity, 224, isns.entity);
    request.answer.put_u32(kServerCount, isns.servers.size());
    for (std::size_t i = 0; i < isns.servers.size(); ++i) {
        isns.servers[i].put(request.answer, server_offset(i), server_offset(i) + 24);
    }
}

/// The servers change only when the flags say where they come from. An unreachable one is kept, and reported.
void set_parameters(Request& request) {
    const std::uint16_t flags = request.payload.u16(kFlags);
    const std::size_t count = request.payload.u32(kServerCount);
    if (count > kMaxServers) return request.fail(kIllegalField);

    Isns& isns = request.function().state<Isns>();
    const std::uint16_t source = flags & (Isns::kConfigured | Isns::kThroughDhcp);
    isns.flags = source != 0 ? flags : (isns.flags & ~Isns::kEnabled) | (flags & Isns::kEnabled);
    isns.entity = request.payload.text(kEntity, 224);
    if (source == Isns::kThroughDhcp) isns.servers = {isns.reachable};
    if (source != Isns::kConfigured) return;

    isns.servers.clear();
    for (std::size_t i = 0; i < count; ++i) {
        isns.servers.push_back(Portal::at(request.payload, server_offset(i), server_offset(i) + 24));
    }
    if (count != 0 && isns.servers[0] != isns.reachable) request.fail(kFailed, kHostUnreachable);
}

const Commands kCommands{
    {2, 28, 0, exactly(888), get_parameters},
    {2, 29, 0, exactly(888), set_parameters},
};

}  // namespace
}  // namespace voka::sim
