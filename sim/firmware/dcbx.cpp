// Data-center bridging, negotiated with a switch that carries iSCSI and FCoE on lossless priorities.

#include "sim/firmware/dcbx.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

// Version 0 ends exactly where kCnpv begins, behind the last application entry: 72 + 16 * 15 =
// 312. It therefore has no room for the QCN settings.
constexpr std::size_t kV0Size = 312;
constexpr std::size_t kV1Size = 368;
constexpr std::size_t kEntries = 15;
constexpr std::size_t kEntryCount = 2;
constexpr unsigned kEnabled = 1;
constexpr unsigned kAdvertise = 2;
constexpr unsigned kWilling = 4;
constexpr unsigned kSynced = 8;
constexpr unsigned kEthertype = 0;
constexpr unsigned kTcpPort = 1;

/// Where a feature's state word and settings lie in a view.
struct Feature {
    std::size_t state;
    std::size_t settings;
    std::size_t length;
};
// new_view, set_config and operational all walk this table, so a row here is created, written and
// negotiated alike. The first length, 40, reaches from the bandwidths at 24 over the priority map
// at 32 to the start of kPfc at 64.
constexpr Feature kFeatures[] = {
    {Dcbx::kPgState, Dcbx::kBandwidths, 40},
    {Dcbx::kPfcState, Dcbx::kPfc, 8},
    {Dcbx::kQcnState, Dcbx::kCnpv, 8},
    {Dcbx::kApplicationState, Dcbx::entry(0), 16 * kEntries},
};

// Recounts from the flag in each entry's fourth byte instead of adding one, so filling the same
// entry twice does not count it twice.
void count_entries(Image& view) {
    unsigned count = 0;
    for (std::size_t index = 0; index < kEntries; ++index) count += view.u8(Dcbx::entry(index) + 3) == 1 ? 1 : 0;
    view.put_u8(kEntryCount, count);
}

Image new_view(unsigned state) {
    // Views have the longer size even for chips that only read version 0; get_config cuts them
    // down.
    Image view(kV1Size);
    view.put_u8(0, 1);
    view.put_u8(3, 4);
    for (const Feature& feature : kFeatures) view.put_u32(feature.state, state);
    return view;
}

bool has_qcn(const Request& request) {
    return request.chip() == Chip::zephrin || request.chip() == Chip::ryn;
}

void get_config(Request& request) {
    if (request.version == 1 && !has_qcn(request)) return request.fail(kFailed, kInvalidOpcode);
    const Dcbx& dcbx = request.port().state<Dcbx>();
    switch (request.payload.u8(0)) {
    case 0: request.answer = dcbx.administrator; break;
    // Computed on each read from the other two views, so it follows a write at once and needs no
    // storage.
    case 1: request.answer = dcbx.operational(); break;
    case 2: request.answer = dcbx.peer; break;
    default: return request.fail(kIllegalField);
    }
    // Fits the 368-byte view to the version asked for: a version-0 request has 312 bytes, and so
    // has its answer.
    request.answer.resize(request.payload.size());
}

// Writes the administrator's view only. The request's header is not laid out like a view's: the
// entry count is its byte 1, but byte 2 of the view.
void set_config(Request& request) {
    if (request.version == 1 && !has_qcn(request)) return request.fail(kFailed, kInvalidOpcode);
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    Dcbx& dcbx = request.port().state<Dcbx>();
    Image& view = dcbx.administrator;
    view.put_u8(0, request.payload.u8(0));
    view.put_u8(kEntryCount, request.payload.u8(1));
    for (const Feature& feature : kFeatures) {
        // In version 0 the QCN settings at 312 lie past the payload's end. Skipping the feature
        // leaves its state and settings as they were and avoids reading beyond the payload.
        if (feature.settings >= request.payload.size()) continue;
        view.put_u32(feature.state, request.payload.u32(feature.state));
        view.put_bytes(feature.settings, request.payload.bytes(feature.settings, feature.length));
    }
    ++dcbx.sequence_number;
}

void get_mib(Request& request) {
    const unsigned sequence = request.port().state<Dcbx>().sequence_number;
    const bool packed = request.chip() == Chip::pellion;
    // The packed form has room for just the three feature words, 20 to 31, before its counters at
    // 32; the other form leaves 36 to 63 for them. The rows of this command carry the matching
    // sizes, 60 and 108.
    const std::size_t features = packed ? 20 : 36;
    const std::size_t counters = packed ? 32 : 64;

    Image& answer = request.answer;
    answer.put_bytes(0, Bytes{static_cast<std::uint8_t>(request.port_number), 1, 1, 2});
    answer.put_u32(4, sequence);
    answer.put_u32(8, 40);
    answer.put_u32(12, 41);
    // The sequence number starts at 1 and only rises by one per write, so this starts at 0.
    answer.put_u32(16, sequence - 1);
    for (std::size_t feature = 0; feature < 3; ++feature) answer.put_u32(features + 4 * feature, 11 + feature);
    answer.put_u32(counters, 1200);
    answer.put_u32(counters + 4, 1190);
    answer.put_u32(counters + 8, 1);
    answer.put_u32(counters + 12, 2);
}

void get_mode(Request& request) {
    request.answer.put_u8(0, request.port().state<Dcbx>().mode);
}

void set_mode(Request& request) {
    request.port().state<Dcbx>().mode = request.payload.u8(1);
}

void get_operating_parameters(Request& request) {
    // Only the low six bits name the link, so 0x41 means link 1. The bound is tested on the masked
    // value, before it selects a port.
    const unsigned link = request.payload.u8(4) & 0x3F;
    if (request.payload.u8(0) != 1 || link >= request.adapter().ports.size()) return request.fail(kIllegalField);
    request.answer.put_u16(0, 1);
    request.answer.put_u8(16, 1);
    request.answer.put_u16(18, 8);
    // Link 1 with mode 1 gives 0x101, as the shift binds tighter than the or.
    request.answer.put_u32(20, link | request.adapter().port(link).state<Dcbx>().qos_mode << 8);
}

// The two rows for get_mib differ in size alone, and their conditions are exact opposites, so one
// of them applies to any chip.
const Commands kCommands{
    {1, 108, 0, exactly(2080), get_operating_parameters},
    {16, 1, 0, exactly(kV0Size), get_config},
    {16, 1, 1, exactly(kV1Size), get_config},
    {16, 2, 0, exactly(kV0Size), set_config},
    {16, 2, 1, exactly(kV1Size), set_config},
    {16, 3, 0, exactly(108), get_mib, [](const Request& request) { return request.chip() != Chip::pellion; }},
    {16, 3, 0, exactly(60), get_mib, [](const Request& request) { return request.chip() == Chip::pellion; }},
    {16, 4, 0, exactly(4), get_mode},
    {16, 5, 0, exactly(4), set_mode},
};

}  // namespace

// The administrator's side is willing and the peer's is not, so by default negotiation takes every
// feature's settings from the peer.
Dcbx::Dcbx() : administrator(new_view(kEnabled | kAdvertise | kWilling)), peer(new_view(kEnabled | kAdvertise)) {
    administrator.put_bytes(kBandwidths, Bytes{60, 40});
    // The map has four bytes for each priority, so priority 4 is at 32 + 16 = 48.
    administrator.put_u8(kPriorityMap + 4 * std::size_t{4}, 1);
    administrator.put_u8(kPfc + 4, 1);
    put_application(administrator, 0, kTcpPort, 3260, 4);

    peer.put_bytes(kBandwidths, Bytes{20, 50, 30});
    peer.put_u8(kPriorityMap + 4 * std::size_t{3}, 2);
    peer.put_u8(kPriorityMap + 4 * std::size_t{4}, 1);
    peer.put_u8(kPriorityMap + 4 * std::size_t{7}, 15);
    peer.put_bytes(kPfc + 3, Bytes{1, 1});
    peer.put_u8(kCnpv, 0x08);
    peer.put_u8(kReady, 0x28);
    // iSCSI's TCP port 3260 goes on priority 4 and FCoE's Ethertype 0x8906 on 3, the same two that
    // the bytes at kPfc + 3 switch on. Move one without the other and that traffic is no longer
    // lossless.
    put_application(peer, 0, kTcpPort, 3260, 4);
    put_application(peer, 1, kEthertype, 0x8906, 3);
}

Image Dcbx::operational() const {
    Image view = administrator;
    const bool running = administrator.u8(0) == 1;
    for (const Feature& feature : kFeatures) {
        const std::uint32_t state = administrator.u32(feature.state);
        // Drops the advertise and willing bits, and reports synced only while negotiation runs: a
        // state of 7 becomes 9, or 1 when it is stopped.
        view.put_u32(feature.state, (state & kEnabled) | (running ? kSynced : 0));
        if (running && (state & kWilling) != 0) {
            view.put_bytes(feature.settings, peer.bytes(feature.settings, feature.length));
        }
    }
    // Needed because the peer's entries may have replaced the administrator's, while the count was
    // copied from the administrator: by default it goes from 1 to 2.
    count_entries(view);
    return view;
}

void Dcbx::put_application(Image& view, std::size_t index, unsigned selector, unsigned protocol, unsigned priority) {
    view.put_u16(entry(index), protocol);
    view.put_u8(entry(index) + 2, selector);
    view.put_u8(entry(index) + 3, 1);
    view.put_u32(entry(index) + 4, 0x1B21);
    // The last eight bytes of an entry are one flag for each priority, so the priority must be 0
    // to 7; a larger one would reach into the next entry.
    view.put_u8(entry(index) + 8 + priority, 1);
    count_entries(view);
}

}  // namespace voka::sim
