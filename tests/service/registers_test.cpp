/*
 * Reads and writes chip registers through mapped PCI resources and compares the results with the
 * files that stand for the hardware. On a vx3 the CSRs lie in a resource of their own; on a
 * zephrin they are reached through a window register in configuration space. Both paths must
 * refuse a place that is out of range or not aligned. A last test covers how a chip is recognised.
 */
#include "service/dump/pci_bars.hpp"
#include "service/dump/register_dump.hpp"
#include "sim/firmware/core_dump.hpp"
#include "support/simulated_machine.hpp"

namespace voka::test {
namespace {

using cdbc::Domain;

struct Registers : SimulatedMachine {
    // value() throws when the resources cannot be mapped, which fails the test at once.
    static voka_pci_bars map(Chip chip) { return voka_pci_bars::map({0, adapter().bus, 0, 0}, chip).value(); }
    static sim::Image file(const std::string& path) { return sim::Image(sim::read_file(path)); }
};

TEST_F(Registers, AnAccessHasItsWidthAndStaysInsideItsResource) {
    boot("vx3");
    voka_pci_bars bars = map(Chip::vx3);
    EXPECT_TRUE(bars.write({Domain::csr, 0x10, 4}, 0x11223344));
    // Only the low byte is written: 0xBB at 0x11 turns 0x11223344 into 0x1122BB44.
    EXPECT_TRUE(bars.write({Domain::csr, 0x11, 1}, 0xAABB));
    EXPECT_TRUE(bars.write({Domain::doorbell, 4094, 2}, 0xAABBCCDD));
    EXPECT_EQ(file(sim::resource_path(adapter(), 2)).u32(0x10), 0x1122BB44U);
    EXPECT_EQ(file(sim::resource_path(adapter(), 4)).u32(4092), 0xCCDD0000U);
    EXPECT_EQ(bars.read({Domain::csr, 0x12, 2}), 0x1122U);
    EXPECT_EQ(bars.read({Domain::config, 0x58, 4}), 0xC0010140U);

    // In turn: just past the end, running over it (4094 + 4 = 4098), wrapping to 0 when 4 is
    // added, and not aligned.
    for (const u32 address : {4096U, 4094U, 0xFFFFFFFCU, 2U}) {
        EXPECT_EQ(bars.read({Domain::config, address, 4}), std::nullopt) << address;
        EXPECT_FALSE(bars.write({Domain::doorbell, address, 4}, 1)) << address;
    }
}

// Here the window register is plain memory: it shows what was last written, and reads as that.
TEST_F(Registers, LaterChipsHaveTheirCsrsBehindTheWindow) {
    boot("zephrin");
    const std::string path = adapter().nic().pci_directory() + "/config";
    sim::Image space = file(path);
    space.put_u32(0xFC, 0xBFFFF105);
    sim::write_file(path, space.string());

    voka_pci_bars bars = map(Chip::zephrin);
    EXPECT_EQ(bars.read({Domain::csr, 0x1235, 1}), 0xD1U);
    // Selecting puts the word index 0x1234 / 4 = 0x48D at bit 12, sets the top two bits to 01 and
    // the lowest two to 10, and keeps bits 2 to 11. Byte 1 of the result is the 0xD1 just read.
    EXPECT_EQ(file(path).u32(0xFC), 0x4048D106U);
    EXPECT_TRUE(bars.write({Domain::csr, 0x1236, 2}, 0x1ABCD));
    // The word is selected and read first, then its upper half is replaced by 0xABCD, the value
    // cut to two bytes.
    EXPECT_EQ(file(path).u32(0xFC), 0xABCDD106U);
    EXPECT_TRUE(bars.write({Domain::csr, 0x10, 4}, 0x12345678));
    EXPECT_EQ(file(path).u32(0xFC), 0x12345678U);
    // Nothing went through the resource that holds the CSRs on a vx3.
    EXPECT_EQ(file(sim::resource_path(adapter(), 2)), sim::Image(4096));

    // Past the window's reach of 2^18 words, or across two words, the window would land on some other register.
    const cdbc::Register beyond[] = {
        {Domain::csr, 0x100000, 4}, {Domain::csr, 0x100010, 1}, {Domain::csr, 0xFFFFFFFC, 4},
        {Domain::csr, 0x1236, 4},   {Domain::csr, 0x1237, 2},
    };
    for (const cdbc::Register& place : beyond) {
        EXPECT_EQ(bars.read(place), std::nullopt) << place.address;
        EXPECT_FALSE(bars.write(place, 0xAA)) << place.address;
        // Unchanged, so the place was refused before the window was moved.
        EXPECT_EQ(file(path).u32(0xFC), 0x12345678U) << place.address;
    }
    EXPECT_EQ(bars.read({Domain::csr, 0xFFFFC, 4}), 0x7FFFF67AU);  // the last word is within reach
}

TEST(ChipIdentity, FollowsTheSixthDigitAndTheAsic) {
    // Digits are counted from the left without leading zeros: 0x123451 has 1 as its sixth, while
    // 0x140 has no sixth at all. For F the ASIC decides between zephrin and ryn; for 2 it must fit
    // zephrin.
    const std::tuple<u32, u32, Chip> cases[] = {
        {0, 0, Chip::unrecognised},         {0x140, 0, Chip::unrecognised}, {0xC0010040, 0, Chip::vx2},
        {0x123451, 0, Chip::vx3},           {0xC0010B40, 0, Chip::pellion}, {0xC0010240, 0x411, Chip::zephrin},
        {0xC0010F40, 0x410, Chip::zephrin}, {0xC0010F40, 0x500, Chip::ryn}, {0xC0010240, 0x500, Chip::unrecognised},
    };
    for (const auto& [hli, asic, chip] : cases) EXPECT_EQ(VOKA_get_asic_type(hli, asic), chip) << std::hex << hli;
}

}  // namespace
}  // namespace voka::test
