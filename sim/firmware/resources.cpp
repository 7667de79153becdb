// The layouts as VX2, VX3 and Pellion describe them, and personalities.

#include <algorithm>

#include "sim/firmware/profiles.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

// Size in bytes of a version 0 entry. A function takes two of them, so the 836 bytes of the
// command hold the count and sixteen entries (4 + 16 * 52), enough for eight functions.
constexpr std::size_t kEntrySize = 52;
// With one entry for each function, 1092 bytes hold the count and sixteen functions (4 + 16 * 68).
constexpr std::size_t kEntrySizeV1 = 68;
constexpr unsigned kFirstStorageFunction = 2;
constexpr unsigned kRoleRefused = 79;
constexpr unsigned kXmcIsOn = 104;
/// By the `pf_type` of a VX.
constexpr unsigned kVxProtocols[] = {kNicRole, kIscsiRole, kFcoeRole};

// Returns a reference, so assigning to it replaces the layout that the next reboot makes the
// running one; the running layout stays as it is.
Layout& saved(const Request& request) {
    return request.adapter().state<Profiles>().saved;
}

// Offset of the MAC inside the protocol's entry, which depends on the protocol that the function
// has at the time of the call.
std::size_t mac_offset(const LayoutFunction& function) {
    return function.protocol == kNicRole ? 8 : 12;
}

/// A VX lists functions 2 and 3 whether it has them or not; they are off unless they serve storage.
std::vector<LayoutFunction> vx_functions(const Request& request) {
    // Works on a copy, so the functions added and switched off below never reach the saved layout.
    std::vector<LayoutFunction> functions = saved(request).functions;
    // Takes the list to be numbered from 0 without gaps. With two functions it adds number 2 on
    // port 0 and number 3 on port 1; with four or more it adds nothing.
    for (unsigned number = functions.size(); number < kFirstStorageFunction + 2; ++number)
        functions.push_back({.number = number, .port = number % 2});
    // Must follow the padding, because the added functions start out enabled with the NIC protocol
    // and are switched off here.
    for (LayoutFunction& function : functions)
        if (function.number >= kFirstStorageFunction && function.protocol == kNicRole) function.enabled = false;
    return functions;
}

// Writes the part that both entry versions share. Byte 5 is inverted, 1 meaning disabled, and byte
// 6 is an index into kVxProtocols, so that set_resources can translate it back.
void put_vx_function(Image& answer, std::size_t at, const LayoutFunction& function) {
    answer.put_u8(at + 4, function.number);
    answer.put_u8(at + 5, !function.enabled);
    answer.put_u8(at + 6, function.protocol == kIscsiRole ? 1 : function.protocol == kFcoeRole ? 2 : 0);
}

/// Each function's entry is followed by that of its protocol.
void get_resources(Request& request) {
    const auto functions = vx_functions(request);
    request.answer.put_u32(0, 2 * functions.size());
    std::size_t at = 4;
    for (const LayoutFunction& function : functions) {
        put_vx_function(request.answer, at, function);
        request.answer.put_u8(at + 7, function.sriov);
        request.answer.put_u16(at + 8, 32);  // interrupt vectors
        request.answer.put_u32(at + 16, function.port);
        request.answer.put_u8(at + kEntrySize, function.protocol);
        request.answer.put_bytes(at + kEntrySize + mac_offset(function), function.mac);
        // Steps over the pair: function 0 is at 4 with its protocol at 56, and function 1 begins
        // at 108.
        at += 2 * kEntrySize;
    }
}

// Changes a copy and stores it only after the last entry has passed, so a refused request leaves
// the saved layout untouched.
void set_resources(Request& request) {
    const Image& payload = request.payload;
    Layout layout = saved(request);
    // Moves by two entries, since the protocol's entry is read together with that of its function.
    for (std::size_t index = 0; index < payload.u32(0); index += 2) {
        const std::size_t at = 4 + index * kEntrySize;
        // The upper bound on byte 6 also keeps the index into kVxProtocols within its three
        // elements.
        if (payload.u8(at) != 0 || payload.u8(at + 6) > 2) return request.fail(kIllegalField);
        // A listed function that the layout lacks, such as a padded 2 or 3, is written to this
        // scratch object and dropped. Its roles are NIC alone, so asking for storage on it is
        // still refused.
        LayoutFunction absent;
        LayoutFunction* listed = layout.find(payload.u8(at + 4));
        LayoutFunction& function = listed != nullptr ? *listed : absent;
        std::ranges::copy(payload.bytes(at + kEntrySize + mac_offset(function), 6), function.mac.begin());
        function.protocol = kVxProtocols[payload.u8(at + 6)];
        if (!(function.roles & function.protocol)) return request.fail(kFailed, kRoleRefused);
    }
    saved(request) = layout;
    request.adapter().state<Profiles>().reset_needed = true;
}

void get_resources_v1(Request& request) {
    const auto functions = vx_functions(request);
    request.answer.put_u32(0, functions.size());
    std::size_t at = 4;
    for (const LayoutFunction& function : functions) {
        put_vx_function(request.answer, at, function);
        // 255 marks a function whose SR-IOV setting cannot be changed; set_resources_v1 passes
        // over such functions.
        request.answer.put_u8(at + 12, function.sriov_changeable ? function.sriov : 255);
        request.answer.put_u16(at + 14, 32);  // interrupt vectors
        request.answer.put_u32(at + 20, function.port);
        at += kEntrySizeV1;
    }
}

// Takes over the SR-IOV setting alone and ignores the other fields of an entry. Functions that the
// layout lacks are skipped, so a host may send back the whole list it was given.
void set_resources_v1(Request& request) {
    Layout layout = saved(request);
    for (std::size_t index = 0; index < request.payload.u32(0); ++index) {
        const std::size_t at = 4 + index * kEntrySizeV1;
        LayoutFunction* function = layout.find(request.payload.u8(at + 4));
        if (function == nullptr || !function->sriov_changeable) continue;
        function->sriov = request.payload.u8(at + 12) == 1;
        // SR-IOV and XMC exclude each other on a port. Returning here discards the copy, including
        // changes from earlier entries.
        if (function->sriov && layout.ports.at(function->port).mc_type == kXmc) return request.fail(kFailed, kXmcIsOn);
    }
    saved(request) = layout;
    request.adapter().state<Profiles>().reset_needed = true;
}

/// A Pellion answers so whatever the header's version.
void get_common_profile(Request& request) {
    // A 2 in byte 1 selects the running layout; with other values the answer shows what applies
    // after the next reboot.
    const Layout& layout = request.payload.u8(1) == 2 ? request.adapter().state<Profiles>().running : saved(request);
    request.answer.put_u32(0, layout.functions.size());
    std::size_t at = 4;
    for (const LayoutFunction& function : layout.functions) {
        request.answer.put_u8(at, 0x40);
        request.answer.put_u16(at + 6, function.number);
        request.answer.put_u8(at + 12, function.sriov);
        request.answer.put_u8(at + 13, function.enabled);
        request.answer.put_u8(at + 14, function.protocol);
        request.answer.put_u8(at + 20, function.roles);
        // Entries start at 4, 76, 148 and so on; the 18436 bytes of version 0 have room for 256 of
        // them (4 + 256 * 72).
        at += 72;
    }
}

// Puts the text without padding and reports its own length, for example 14 for "NIC/iSCSI/FCoE"
// and 3 for "NIC".
void answer_text(Request& request, std::string_view text) {
    request.answer.put_text(0, text.size(), text);
    request.needs(text.size());
}

void get_available_personalities(Request& request) {
    // One capable function is enough, even if it is disabled or serves as a NIC now.
    const bool storage = std::ranges::any_of(saved(request).functions, &LayoutFunction::is_storage_capable);
    answer_text(request, storage ? "NIC/iSCSI/FCoE" : "NIC");
}

void get_configured_personality(Request& request) {
    // The first enabled storage function in the list decides: with iSCSI on function 2 and FCoE on
    // function 3 the answer is "iSCSI".
    for (const LayoutFunction& function : saved(request).functions) {
        if (function.enabled && function.protocol == kIscsiRole) return answer_text(request, "iSCSI");
        if (function.enabled && function.protocol == kFcoeRole) return answer_text(request, "FCoE");
    }
    answer_text(request, "NIC");
}

bool is_vx(const Request& request) {
    return request.chip() == Chip::vx2 || request.chip() == Chip::vx3;
}

bool is_pellion(const Request& request) {
    return request.chip() == Chip::pellion;
}

const Commands kCommands{
    {1, 81, 0, exactly(836), get_resources, is_vx},
    {1, 82, 0, exactly(836), set_resources, is_vx},
    {1, 81, 1, exactly(1092), get_resources_v1, is_vx},
    {1, 82, 1, exactly(1092), set_resources_v1, is_vx},
    {1, 113, 0, exactly(512), get_available_personalities, is_vx},
    {1, 114, 0, exactly(8), get_configured_personality},
    {1, 164, 0, exactly(18436), get_common_profile, is_pellion},
    {1, 164, 1, exactly(22620), get_common_profile, is_pellion},
};

}  // namespace
}  // namespace voka::sim
