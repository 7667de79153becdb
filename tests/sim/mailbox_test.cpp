#include <gmock/gmock.h>

extern "C" {
#include <pci/pci.h>
}

#include "sim/machine/machine.hpp"
#include "support/simulated_machine.hpp"
#include "wire.hpp"

namespace voka::test {
namespace {

using sim::Words;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kControl = 0x88;
constexpr int kData = 0x8c;
constexpr std::uint32_t kValid = 1U << 15;
constexpr std::uint32_t kAdapterSends = 1U << 16;
constexpr std::uint32_t kAdapterListens = 1U << 17;

/// The host's side of the handshake on bus 4, through libpci.
class Registers {
public:
    Registers() {
        pci_init(access_);
        device_ = pci_get_dev(access_, 0, 4, 0, 0);
    }
    ~Registers() {
        pci_free_dev(device_);
        pci_cleanup(access_);
    }

    std::uint32_t control() { return pci_read_long(device_, kControl); }
    void ask_to_send() { pci_write_byte(device_, kControl + 3, 1); }

    Words exchange(const Words& frame) {
        ask_to_send();
        for (const std::uint32_t word : frame) {
            EXPECT_EQ(control() & (kAdapterListens | kValid), kAdapterListens);
            pci_write_long(device_, kData, word);
            pci_write_byte(device_, kControl + 1, 0x80);
        }
        pci_write_byte(device_, kControl + 3, 2);
        Words answer;
        while ((control() & (kAdapterSends | kValid)) == (kAdapterSends | kValid)) {
            answer.push_back(pci_read_long(device_, kData));
            pci_write_byte(device_, kControl + 1, 0);
        }
        pci_write_byte(device_, kControl + 3, 0);
        EXPECT_EQ(control(), 0x37U);
        return answer;
    }

private:
    pci_access* access_ = pci_alloc();
    pci_dev* device_ = nullptr;
};

Words framed(const sim::Image& request, std::uint32_t routing_id) {
    Words frame{0x3c27, routing_id << 16 | static_cast<std::uint32_t>(request.size() / 4)};
    for (std::size_t offset = 0; offset < request.size(); offset += 4) frame.push_back(request.u32(offset));
    frame.push_back(sim::mailbox_crc(frame));
    return frame;
}

using SimMailbox = SimulatedMachine;

TEST_F(SimMailbox, TheRoutedFunctionAnswersInSegments) {
    boot("inbox");
    sim::model().mailbox.segment_words = 100;
    const Words answer = Registers().exchange(framed(command(1, 32, 540), 3));

    ASSERT_EQ(answer.size(), 139U + 2 * 3);
    EXPECT_THAT(Words(answer.begin(), answer.begin() + 6), ElementsAre(100, 0, 0x0120, 0, 540, 540));
    EXPECT_EQ(answer[102], sim::mailbox_crc(std::span(answer).first(102)));
    EXPECT_EQ(answer[103], 39U);
    EXPECT_EQ(answer[104], 100U);
    EXPECT_EQ(answer[105 + (16 + 508) / 4 - 100], 0x030004U);  // function, device, bus
    EXPECT_EQ(last_request(1, 32).route, sim::Route::pci);
}

TEST_F(SimMailbox, GarblingSometimesCutsTheSegmentThatCarriesTheHeader) {
    boot("inbox");
    sim::model().mailbox.segment_words = 100;
    garble(7);
    int cut = 0;
    for (int i = 0; i < 64; ++i) {
        const Words answer = Registers().exchange(framed(command(1, 32, 540), 3));
        ASSERT_GE(answer.size(), 3U);
        const std::uint32_t length = answer[0];
        if (answer[1] != 0 || length >= 4) continue;
        ++cut;
        EXPECT_EQ(answer[2 + length], sim::mailbox_crc(std::span(answer).first(2 + length)));
    }
    EXPECT_GT(cut, 0);
}

TEST_F(SimMailbox, AMalformedFrameGetsNoAnswer) {
    boot("inbox");
    Words damaged = framed(command(1, 88, 0), 0);
    damaged.back() ^= 1;
    Registers registers;
    EXPECT_TRUE(registers.exchange(damaged).empty());
    EXPECT_TRUE(registers.exchange(framed(command(1, 88, 0), 8)).empty());
    EXPECT_THAT(take_violations(), ElementsAre(HasSubstr("CRC"), HasSubstr("routing id 8")));
    EXPECT_EQ(registers.exchange(framed(command(1, 88, 0), 0)).size(), 7U);
}

TEST_F(SimMailbox, TwoProcessesOnOneMailboxAreNoticed) {
    boot("inbox");
    SecondClient([] { Registers().ask_to_send(); }).wait();
    Registers registers;
    registers.ask_to_send();
    EXPECT_TRUE(take_violations().empty()) << "a process that has ended holds nothing";

    EXPECT_EQ(sim::run_program({"setpci", "-s", "4:0.0", "8b.b=1"}).exit_status, 0);
    EXPECT_THAT(take_violations(), ElementsAre(HasSubstr("before the last one had ended")));
}

}  // namespace
}  // namespace voka::test
