// A port's PHY, and what a 10GBASE-T PHY measures.

#include "sim/firmware/phy.hpp"

#include <algorithm>

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

// Clearing zeroes words 12 to 21; words 0 to 11 keep their values.
constexpr std::size_t kFirstCounter = 12;
// One word fewer than the array holds: 21 words of four bytes are the 84 bytes in the command
// table.
constexpr std::size_t kVersion0Words = 21;

void get_details(Request& request) {
    const Phy& phy = request.port().state<Phy>();
    request.answer.put_u16(0, phy.type);
    request.answer.put_u16(2, phy.interface_type);
    request.answer.put_u16(8, phy.extended_details);
    request.answer.put_u16(12, phy.auto_speeds);
    request.answer.put_u16(14, phy.fixed_speeds);
}

/// Runs the handler on the 10GBASE-T PHY that the payload's first word names.
template <void (*handler)(Request&, Phy&)>
void on_base_t(Request& request) {
    // The word is an index into the adapter's ports, not necessarily the port that the request
    // came through. It is checked before the lookup: with two ports, 0 and 1 pass and 2 is an
    // illegal field.
    const std::uint32_t address = request.payload.u32(0);
    if (address >= request.adapter().ports.size()) return request.fail(kIllegalField);
    Phy& phy = request.adapter().port(address).state<Phy>();
    if (!phy.is_base_t()) return request.fail(kNotSupported);
    handler(request, phy);
}

void get_statistics(Request& request, Phy& phy) {
    const std::size_t words = request.version == 0 ? kVersion0Words : phy.statistics.size();
    for (std::size_t word = 0; word < words; ++word) request.answer.put_u32(4 * word, phy.statistics.at(word));

    // The answer is already filled, so it carries the counts from before the clear. Version 0 has
    // no way to clear.
    const bool clear = request.version == 1 && (request.payload.u32(4) & 1) != 0;
    if (clear) std::fill(phy.statistics.begin() + kFirstCounter, phy.statistics.end(), 0);
}

void get_nvp(Request& request, Phy& phy) {
    request.answer.put_u32(0, phy.nvp);
}

void set_nvp(Request& request, Phy& phy) {
    // Word 0 is the PHY address, so the value comes second. Later answers of get_nvp and
    // test_cable show it.
    phy.nvp = request.payload.u32(4);
}

void run_self_test(Request& request, Phy& phy) {
    request.answer.put_u32(0, phy.self_test_result);
}

void test_cable(Request& request, Phy& phy) {
    request.answer.put_u32(0, phy.pair_results);
    // The four lengths take offsets 4, 8, 12 and 16, which puts the NVP at 20.
    for (std::size_t pair = 0; pair < phy.pair_lengths.size(); ++pair)
        request.answer.put_u32(4 + 4 * pair, phy.pair_lengths.at(pair));
    request.answer.put_u32(20, phy.nvp);
}

const Commands kCommands{
    {1, 102, 0, exactly(24), get_details},
    {18, 8, 0, exactly(84), on_base_t<get_statistics>},
    {18, 8, 1, exactly(112), on_base_t<get_statistics>},
    {18, 9, 0, exactly(555), on_base_t<run_self_test>},
    {18, 10, 0, exactly(8), on_base_t<set_nvp>},
    {18, 11, 0, exactly(24), on_base_t<test_cable>},
    {18, 12, 0, exactly(4), on_base_t<get_nvp>},
};

}  // namespace

Phy::Phy(Port& port) {
    // The member defaults describe the SFP+ cage, so other chips are finished here. Setting the
    // interface type below is what makes is_base_t() true and opens the group 18 commands.
    if (port.adapter.chip != Chip::zephrin) return;
    type = 0x11;
    interface_type = kBaseT10G;
    auto_speeds = fixed_speeds = 0x0E;
}

}  // namespace voka::sim
