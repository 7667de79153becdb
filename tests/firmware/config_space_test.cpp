/*
 * Tests the exchange of a command with the adapter through the mailbox in PCI configuration space,
 * against a simulated adapter. The fixture sends one 64-byte request and lets a test edit the
 * segments of the answer before the library reads them. Requests are filled with 0x5E and answers
 * with 0xA5, so the payload shows afterwards whether it was left alone, overwritten or cleared.
 * Other tests change how the mailbox behaves, hold its semaphore or read the log. Most failures
 * are followed by a plain exchange, which shows that nothing stale is left behind.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "base/log.hpp"
#include "base/text.hpp"
#include "firmware/fixture.hpp"
#include "host/semaphore.hpp"
#include "pci_ids.hpp"
#include "sim/machine/machine.hpp"
#include "voka/voka_api.h"

namespace voka::test {
namespace {

using Segments = std::vector<sim::Words>;
using testing::HasSubstr;

// An answer is 4 header words and 16 payload words. In segments of 8 that gives three, with 8, 8
// and 4 words. Each segment is a list of its length, its offset in words, the data and a CRC.
class ConfigSpace : public Firmware {
protected:
    static constexpr std::size_t kSize = 64;

    void SetUp() override {
        boot("inbox");
        // Subsystem 1 and opcode 91, which the log shows as 0x5b, are the command that exchange()
        // sends.
        replace(1, 91, [](sim::Request& request) { request.answer.fill(0, kSize, 0xA5); });
        sim::model().mailbox.segment_words = 8;
        sim::make_directories("/var/opt/quenmar/voka/logs");
        open_log();
    }

    /// Sends a request of 0x5E bytes, and edits the three segments of its answer.
    Status exchange(const std::function<void(Segments&)>& edit = nullptr) {
        // Set on every call, so exchange() without an argument also removes the edit of the call
        // before.
        sim::model().mailbox.edit_segments = edit;
        // One buffer serves as request and answer, so it is filled afresh each time.
        payload.assign(kSize, 0x5E);
        return ioctl_get_vpd_data(nic(), std::span(payload));
    }

    sim::Bytes payload;
};

TEST_F(ConfigSpace, SegmentsGoToTheirOffsetsAndAZeroCrcIsNotChecked) {
    const auto reorder = [](Segments& segments) {
        // The segments now come with offsets 16, 8 and 0, so the header arrives last. The middle
        // one loses its CRC.
        std::ranges::reverse(segments);
        segments[1].back() = 0;
    };
    ASSERT_EQ(exchange(reorder), kSuccess);
    EXPECT_EQ(payload, sim::Bytes(kSize, 0xA5));
}

TEST_F(ConfigSpace, NothingOfTheRequestPassesForAShortAnswer) {
    const auto only_one_word = [](Segments& segments) {
        const u32 first_word = segments[0][2];
        // Length 5 at offset 0: four header words and a single payload word, then a zero CRC. The
        // 60 bytes that the answer does not cover have to come back as zeros, not as the request's
        // 0x5E.
        segments = {{5, 0, first_word, 0, 4, 4, 0xA5A5A5A5, 0}};
    };
    ASSERT_EQ(exchange(only_one_word), kSuccess);
    sim::Bytes expected(kSize);
    std::fill_n(expected.begin(), 4, 0xA5);
    EXPECT_EQ(payload, expected);
}

TEST_F(ConfigSpace, ADamagedAnswerFailsAndTheNextCommandWorks) {
    const std::pair<const char*, std::function<void(Segments&)>> damages[] = {
        {"no segment", [](Segments& segments) { segments.clear(); }},
        {"no header", [](Segments& segments) { segments.erase(segments.begin()); }},
        {"header without its CRC",
         [](Segments& segments) {
             // Four words of data are announced and present, but the list ends where the CRC
             // should follow.
             segments = {{4, 0, 0, 0, 0, 0}};
         }},
        {"wrong CRC", [](Segments& segments) { segments[2][2] ^= 1; }},
        {"too long", [](Segments& segments) { segments[0][0] = 21; }},
        {"past the end",
         [](Segments& segments) {
             // Two words from offset 19 would fill words 19 and 20, and the answer's last word is
             // 19. The CRC is zero, so only the range check can refuse this.
             segments[2] = {2, 19, 0, 0, 0};
         }},
        {"wrapping offset",
         [](Segments& segments) {
             // In 32 bits, 0xFFFFFFFF + 2 is 1, so a check of the plain sum against the end would
             // let this pass.
             segments[2] = {2, 0xFFFFFFFF, 0, 0, 0};
         }},
    };
    for (const auto& [name, damage] : damages) {
        EXPECT_EQ(exchange(damage), kFailed) << name;
        // A refused answer must not touch the caller's buffer, not even with the segments that
        // were good.
        EXPECT_EQ(payload, sim::Bytes(kSize, 0x5E)) << name;
        EXPECT_EQ(exchange(), kSuccess) << name;
    }
}

// Tries 0 to 3 of the header's 4 words, both as the whole answer and with the other segments
// behind.
TEST_F(ConfigSpace, AnAnswerWhoseFirstSegmentHoldsLessThanTheHeaderIsUnanswered) {
    for (const bool alone : {true, false}) {
        for (std::size_t words = 0; words < 4; ++words) {
            SCOPED_TRACE(std::to_string(words) + (alone ? " words alone" : " words, then the other segments"));
            const auto cut_header = [&](Segments& segments) {
                // Length and CRC fit the shortened data, so the segment is valid in itself and
                // only the missing header words can cause the failure. The copy is made before the
                // segments are cleared, because `data` points into them.
                sim::Words first{static_cast<u32>(words), 0};
                const auto data = segments[0].begin() + 2;
                first.insert(first.end(), data, data + static_cast<std::ptrdiff_t>(words));
                first.push_back(sim::mailbox_crc(first));
                if (alone) segments.clear();
                if (!alone) segments.erase(segments.begin());
                segments.insert(segments.begin(), first);
            };
            // The log grows over all eight rounds; only the part from here on belongs to this
            // exchange.
            const std::size_t logged = log_text().size();
            EXPECT_EQ(exchange(cut_header), kFailed);
            EXPECT_EQ(payload, sim::Bytes(kSize, 0x5E));
            EXPECT_THAT(log_text().substr(logged), HasSubstr("csii_response:ACTS and ARTS bits are zero.\n"));
            EXPECT_EQ(exchange(), kSuccess);
        }
    }
}

TEST_F(ConfigSpace, AnAdapterThatNeverListensTimesOut) {
    sim::model().mailbox.clear_to_send = false;
    EXPECT_EQ(exchange(), kFailed);
    EXPECT_THAT(log_text(), HasSubstr("Host timed out in request_tx_state = 1"));
}

TEST_F(ConfigSpace, AnAdapterThatStopsListeningInTheMiddleOfARequestFailsIt) {
    using After = sim::MailboxBehaviour::AfterFirstWord;
    const std::pair<After, const char*> cases[] = {
        {After::sends, "ARM is sending data in request path."},
        {After::falls_silent, "ACTS and ARTS bits are zero."},
    };
    for (const auto& [after, logged] : cases) {
        sim::model().mailbox.after_first_word = after;
        EXPECT_EQ(exchange(), kFailed) << logged;
        EXPECT_EQ(payload, sim::Bytes(kSize, 0x5E)) << logged;
        EXPECT_THAT(log_text(), HasSubstr(logged));
    }
    // A request that broke off after its first word must not have reached the adapter as a
    // command.
    EXPECT_THAT(requests(), testing::IsEmpty());

    sim::model().mailbox.after_first_word = After::listens;
    EXPECT_EQ(exchange(), kSuccess);
    EXPECT_EQ(payload, sim::Bytes(kSize, 0xA5));
}

TEST_F(ConfigSpace, OnlyThePrimaryVendorHasTheMailbox) {
    adapter().vendor_id = pci_ids::kVendors[1];
    publish();
    EXPECT_EQ(exchange(), kFailed);
    EXPECT_THAT(log_text(), HasSubstr("PCI IOCTL protocol is not supported."));
    EXPECT_THAT(requests(), testing::IsEmpty());
}

TEST_F(ConfigSpace, ABusThatStaysBusyIsReported) {
    // Held to the end of the test, so the exchange never gets the semaphore and nothing may be
    // sent.
    const SemaphoreLock other_process("VOKA_IOCTL_04");
    EXPECT_EQ(exchange(), kFailed);
    EXPECT_EQ(last_status_code(), VOKA_STATUS_ADAPTER_BUSY);
    EXPECT_THAT(requests(), testing::IsEmpty());
}

TEST_F(ConfigSpace, ProcessesTakeTurns) {
    const auto work = [&] {
        // Both sides send 200 commands. Each has to succeed, so waiting for the other side must
        // not turn into a busy error.
        for (int i = 0; i < 200; ++i) ASSERT_EQ(ioctl_start_management_service.send(nic()), kSuccess);
    };
    const SecondClient other(work);
    work();
}

TEST_F(ConfigSpace, NoPayloadWordReachesTheLog) {
    voka_debug_level = static_cast<int>(LogLevel::debug);
    ASSERT_EQ(exchange(), kSuccess);
    // Shows that the exchange was dumped at all; without this, an empty log would pass the next
    // check.
    EXPECT_THAT(log_text(), HasSubstr("IOCTL HEADER DUMP"));
    EXPECT_THAT(log_text(), testing::Not(testing::ContainsRegex("5e5e|5E5E|a5a5|A5A5")));
}

TEST_F(ConfigSpace, EachStepOfAnExchangeIsTracedInItsOwnName) {
    voka_debug_level = static_cast<int>(LogLevel::debug);
    ASSERT_EQ(exchange(), kSuccess);
    const std::string address = adapter().nic().pci_address();
    // In an address of the form dddd:bb:dd.f, the bus is the two digits from index 5. Replacing
    // the last digit by 0, as in the second step, names function 0 of the same device.
    const std::string bus = address.substr(5, 2);
    // 16 header bytes and 64 payload bytes are 20 words, framed by two words before and the CRC after.
    const std::vector<std::string> steps = {
        "VOKA_get_pf_number:vendor_id = " + format("%04x", pci_ids::kVendors[0]) + "\n",
        "VOKA_issue_pci_ioctl:bdf = " + address.substr(0, address.size() - 1) + "0 pf_number = 0x",
        " asic_type = 2\n",
        "VOKA_lock_ioctl: bus_number = " + bus + "\n",
        "PCI IOCTL HEADER DUMP\n",
        "opcode = 0x5b subsystem = 0x1 ",
        "VOKA_issue_pci_ioctl:no_of_words = 20\n",
        "VOKA_issue_pci_ioctl: pf_number = ",
        "VOKA_send_csii_request:tx_dword_count = 23 no_of_words = 23\n",
        "VOKA_recevie_csii_response:segment_length = 8\n",
        "VOKA_recevie_csii_response:segment_offset = 0\n",
        "VOKA_recevie_csii_response:response_len = 16\n",
        "VOKA_recevie_csii_response:response_len = 16 total_rx_dword_count = 16\n",
    };
    const std::string log = log_text();
    std::size_t at = 0;
    for (const std::string& step : steps) {
        // Each search starts where the step before was found, which enforces the order but allows
        // other lines in between.
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << " after the step before it, in\n" << log;
    }
    EXPECT_THAT(log, testing::Not(HasSubstr("VOKA_IssueIOCTL:IOCTL HEADER DUMP"))) << "the driver routes' dump";
    EXPECT_THAT(log, testing::Not(HasSubstr(":buf = "))) << "a NIC function's address is no recorded text";

    // Empties the log, so that the line looked for below can come only from the iSCSI function's
    // exchange.
    sim::write_file("/var/opt/quenmar/voka/logs/voka2d.log", "");
    payload.assign(kSize, 0);
    ASSERT_EQ(ioctl_get_vpd_data(iscsi(), std::span(payload)), kSuccess);
    EXPECT_THAT(log_text(), HasSubstr("VOKA_get_pf_number:buf = " + adapter().iscsi().pci_address() + "\n"));
}

}  // namespace
}  // namespace voka::test
