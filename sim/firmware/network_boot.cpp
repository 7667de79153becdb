/*
 * Answers two commands: one reads the adapter's boot ROM bits, the other changes and reads a NIC
 * function's volatile MAC, VLAN and priority. Values live in the state of the adapter or function,
 * so a later request sees what an earlier one set.
 */
#include "sim/firmware/network_boot.hpp"

#include <algorithm>

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

// In the first word of the OEM execution configuration.
constexpr std::uint32_t kMacValid = 1U << 0;
constexpr std::uint32_t kVlanValid = 1U << 1;
// Without this bit the valid bits count for nothing, and the command is a plain read.
constexpr std::uint32_t kSet = 1U << 31;

void get_function_mapping(Request& request) {
    request.answer.put_u32(32, request.adapter().state<BootRoms>().enabled);
}

void execution_configuration(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    auto& boot = request.function().state<NetworkBoot>();
    const Image& payload = request.payload;
    const std::uint32_t changes = (payload.u32(0) & kSet) != 0 ? payload.u32(0) : 0;
    if (changes & kMacValid) std::ranges::copy(payload.bytes(4, 6), boot.volatile_mac.begin());
    if (changes & kVlanValid) {
        // The top bit of byte 15 switches the VLAN on. With it clear, 0 is stored, and the
        // answer's byte 15 is then 0 too.
        boot.vlan = (payload.u8(15) & 0x80) != 0 ? payload.u16(12) : 0;
        boot.priority = payload.u8(14);
    }
    request.answer.put_bytes(4, boot.volatile_mac);
    request.answer.put_u16(12, boot.vlan);
    request.answer.put_u8(14, boot.priority);
    request.answer.put_u8(15, boot.vlan != 0 ? 0x80 : 0);
}

bool to_nic_after_vx2(const Request& request) {
    return request.function().protocol == Protocol::nic && request.chip() != Chip::vx2;
}

const Commands kCommands{
    {1, 83, 0, exactly(68), get_function_mapping},
    {21, 4, 0, exactly(48), execution_configuration, to_nic_after_vx2},
};

}  // namespace
}  // namespace voka::sim
