// What Zephrin and Ryn offer for their next start: stored profiles, link configurations, the highest function number.

#include "sim/firmware/profiles.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

// The flag is the top bit of the word whose lowest byte holds an ID, so callers test it before
// they use that byte.
bool asks_for_default(const Request& request) {
    return (request.payload.u32(0) >> 31) != 0;
}

void get_profile_list(Request& request) {
    unsigned count = 0;
    for (const auto& [id, layout] : request.adapter().state<Profiles>().stored) {
        // A record is a four-byte head and 512 bytes of text, after the leading count: the first
        // is at 4, the second at 520.
        const std::size_t at = 4 + 516 * count;
        request.answer.put_u8(at, id);
        // The record gets its index from before the increment; after the loop the same variable is
        // the total.
        request.answer.put_u8(at + 2, count++);
        request.answer.put_text(at + 4, 512, layout.description);
    }
    request.answer.put_u32(0, count);
}

void get_capacities(Request& request) {
    constexpr std::size_t kSize = 40;
    const auto& stored = request.adapter().state<Profiles>().stored;
    const auto found = stored.find(request.payload.u32(0));
    if (found == stored.end()) return request.fail(kIllegalField);

    // Gathers the protocols that the functions of this profile run, not the roles they could take.
    // NIC is in the set even if no function runs it.
    unsigned roles = kNicRole;
    for (const LayoutFunction& function : found->second.functions) roles |= function.protocol;
    unsigned count = 0;
    // Starts the next 40-byte descriptor, with its type in the low byte and its size in the one
    // above: type 0x90 gives 0x2890. It must come before the fields of that descriptor are filled.
    const auto put = [&](unsigned type) { request.answer.put_u16(4 + kSize * count++, type | kSize << 8); };
    put(0x90);
    // The 0x90 descriptor is the first, so its fields can be addressed from offset 4 directly.
    request.answer.put_u8(4 + 6, roles);
    request.answer.put_u16(4 + 8, found->second.functions.size());
    for (unsigned bit = 0; bit < 4; ++bit)
        if (roles & 1U << bit) put(0x91 + bit);
    request.answer.put_u32(0, count);
}

void get_active_profile(Request& request) {
    const auto& profiles = request.adapter().state<Profiles>();
    // The two IDs can differ between a change of profile and the next reboot.
    request.answer.put_u16(0, profiles.running.id);
    request.answer.put_u16(2, profiles.saved.id);
}

void set_active_profile(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    auto& profiles = request.adapter().state<Profiles>();
    const unsigned id = request.payload.u8(0);
    // A request for the default skips the lookup, since its ID byte is not used. For others this
    // check keeps at() below from throwing.
    if (!asks_for_default(request) && !profiles.stored.contains(id)) return request.fail(kIllegalField);
    // The running layout stays as it is; the reboot hook in profiles.cpp copies the saved one over
    // it.
    profiles.saved = asks_for_default(request) ? profiles.factory : profiles.stored.at(id);
    profiles.reset_needed = true;
}

void get_ari(Request& request) {
    const auto& ari = request.adapter().state<AriSettings>();
    // One byte each for next, initial and active, with the top bit for changeable. A changeable
    // adapter with next 3, initial 1 and active 2 answers 0x80020103.
    request.answer.put_u32(0, ari.next | ari.initial << 8 | ari.active << 16 | (ari.changeable ? 1U << 31 : 0));
}

void set_ari(Request& request) {
    auto& ari = request.adapter().state<AriSettings>();
    if (!ari.changeable) return request.fail(kIllegalRequest);
    // The active value does not move until kReboot below copies it.
    ari.next = asks_for_default(request) ? ari.initial : request.payload.u8(0);
    request.adapter().state<Profiles>().reset_needed = true;
}

void get_link_configurations(Request& request) {
    const auto& links = request.adapter().state<LinkConfigurations>();
    request.answer.put_u8(0, links.active);
    request.answer.put_u8(2, links.next);
    request.answer.put_u32(4, links.offered.size());
    std::size_t at = 8;
    for (const auto& [id, description] : links.offered) {
        // The ID goes into the top byte of its word, so ID 2 is stored as 0x02000000. Word and
        // text together make the step of 36.
        request.answer.put_u32(at, id << 24);
        request.answer.put_text(at + 4, 32, description);
        at += 36;
    }
}

void set_link_configuration(Request& request) {
    auto& links = request.adapter().state<LinkConfigurations>();
    // The default comes from a freshly built LinkConfigurations, so earlier changes to this
    // adapter cannot affect it. It still has to be among the offered ones.
    const unsigned id = asks_for_default(request) ? LinkConfigurations{}.next : request.payload.u8(0);
    if (!links.offered.contains(id)) return request.fail(kIllegalField);
    links.next = id;
    request.adapter().state<Profiles>().reset_needed = true;
}

bool stores_profiles(const Request& request) {
    return request.chip() == Chip::zephrin || request.chip() == Chip::ryn;
}

const Commands kCommands{
    {1, 94, 0, exactly(4), get_ari, stores_profiles},
    {1, 95, 0, exactly(4), set_ari, stores_profiles},
    {1, 161, 1, exactly(10284), get_capacities, stores_profiles},
    {1, 166, 0, exactly(52120), get_profile_list, stores_profiles},
    {1, 167, 0, exactly(4), get_active_profile, stores_profiles},
    {1, 168, 0, exactly(4), set_active_profile, stores_profiles},
    {1, 201, 0, exactly(1196), get_link_configurations, stores_profiles},
    {1, 202, 0, exactly(4), set_link_configuration, stores_profiles},
};

// Makes the pending choices active. The shared reset_needed flag is cleared by the reboot hook in
// profiles.cpp, not here.
const OnReboot kReboot{{[](Adapter& adapter) {
    adapter.state<AriSettings>().active = adapter.state<AriSettings>().next;
    adapter.state<LinkConfigurations>().active = adapter.state<LinkConfigurations>().next;
}}};

}  // namespace
}  // namespace voka::sim
