/*
 * Drives the backend's C entry points against a simulated host and checks what arrives at the
 * simulated firmware. A machine is started by name first; then a test may replace or patch the
 * answer to a command, identified by subsystem and opcode, make the call, and look at the recorded
 * requests, the output buffers or the log. Node helpers get their arguments from tree paths turned
 * into node pointers. The text, address and opcode helpers at the end run without a machine.
 */
#include <gmock/gmock.h>

#include <array>

#include "base/log.hpp"
#include "sim/machine/machine.hpp"
#include "support/simulated_host.hpp"
#include "voka/backend_api.h"
#include "voka/voka_api.h"

namespace voka::test {
namespace {

using testing::Contains;

// Turns a tree path into the library's own node pointer, because the helpers tested here take
// nodes where the public calls take tags.
class BackendOperations : public SimulatedHost {
protected:
    ::node* node_at(std::string_view path) { return get_node(tree.tag(path)); }
};

TEST_F(BackendOperations, CommandsReachTheFunctionThatTheyName) {
    start("full");
    // Answers with the payload's first byte plus one, so the caller's buffer shows both that the
    // payload arrived and that the answer was copied back.
    replace(1, 165, [](sim::Request& request) { request.answer.put_u8(0, request.payload.u8(0) + 1); });
    // The value is stored with its lowest byte first, which is why the buffer is expected to read
    // 1, 2, 3, 4.
    replace(6, 62, [](sim::Request& request) { request.answer.put_u32(0, 0x04030201); });

    std::array<std::uint8_t, 4> link{};
    voka_debug_level = 5;
    // Functions are numbered from 1 here but iscsi() counts from 0, so function 2 must arrive at
    // iscsi(1). The 3 and the 1 come back below as domain and port number.
    ASSERT_EQ(::ioctl_get_pcie_info(2, link.data(), 3, 1), 0);
    EXPECT_THAT(log_text(), testing::HasSubstr("INFO:VOKA_prepare_mailbox_cmd:oshandle is ")) << "the common path";
    EXPECT_THAT(link, testing::ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(&last_request(6, 62).function(), &adapter(0).iscsi(1));
    EXPECT_EQ(last_request(6, 62).domain, 3U);
    EXPECT_EQ(last_request(6, 62).port_number, 1U);

    // The first adapter has iSCSI functions and the third has none.
    std::array<std::uint8_t, 8> profile = {7};
    ASSERT_EQ(::ioctl_set_common_profile_config(1, profile.data(), profile.size(), 0, 0, 0), 0);
    EXPECT_EQ(last_request(1, 165).route, sim::Route::iscsi);
    // The same buffer is sent a second time: its first byte went from 7 to 8 with the first call
    // and goes to 9 with this one. Only the last argument, the adapter, differs, and with it the
    // route.
    ASSERT_EQ(::ioctl_set_common_profile_config(1, profile.data(), profile.size(), 0, 0, 2), 0);
    EXPECT_EQ(last_request(1, 165).route, sim::Route::nic);
    EXPECT_EQ(profile[0], 9);
}

TEST_F(BackendOperations, EachCommandHasItsOpcodeAndLength) {
    start("vx3");
    // The handler ignores the payload, so zeroed buffers will do for commands that would otherwise
    // need sensible contents. Only the shape of the request is under test.
    sim::model().replace([](sim::Request&) {});
    // As large as the longest payload expected below, 1284 bytes, so one buffer serves all the
    // calls.
    std::array<std::uint8_t, 1284> room{};
    void* const payload = room.data();
    std::uint16_t length = 0;

    // Subsystem, opcode and payload length of the command just sent.
    using Sent = std::array<std::size_t, 3>;
    // The call under test is the argument, so it has run before the body starts. The request is
    // copied before the history is cleared, and the clearing makes index 0 the next command's
    // request.
    const auto sent = [&](VOKA_status_t status) {
        EXPECT_EQ(status, 0);
        const sim::Request request = requests().at(0);
        clear_history();
        return Sent{request.subsystem, request.opcode, request.payload.size()};
    };
    // Here and in the calls given 60 and 72, the expected payload length is the number passed in.
    // The other calls are given no length and have one of their own.
    EXPECT_EQ(sent(::ioctl_get_mac(1, payload, 16, 0, 0, 2)), (Sent{1, 1, 16}));
    EXPECT_EQ(sent(::ioctl_set_mac(1, payload, 0, 0)), (Sent{1, 2, 12}));
    EXPECT_EQ(sent(::ioctl_enable_disable_domains(1, payload, 0, 0)), (Sent{1, 43, 4}));
    EXPECT_EQ(sent(::ioctl_get_domain(1, payload, 0, 0)), (Sent{1, 44, 4}));
    EXPECT_EQ(sent(::ioctl_read_trans_recv(1, payload, 0, 0, 1)), (Sent{1, 73, 264}));
    EXPECT_EQ(sent(::ioctl_fetch_ip_entry(1, payload, 60, 0, 0)), (Sent{2, 21, 60}));
    EXPECT_EQ(sent(::ioctl_get_eventlogbuffersize(1, payload, &length, 0, 0, 0)), (Sent{2, 63, 72}));
    EXPECT_EQ(sent(::ioctl_get_a_session_size(1, payload, &length, 0, 0)), (Sent{6, 14, 1164}));
    EXPECT_EQ(sent(::ioctl_get_persistentlogins(1, payload, 0, 0)), (Sent{6, 25, 900}));
    EXPECT_EQ(sent(::ioctl_get_all_tgt_id_buffer_size(1, payload, &length, 0, 0)), (Sent{6, 30, 12}));
    EXPECT_EQ(sent(::ioctl_get_sendtargetsresponsesize(1, payload, &length, 0, 0)), (Sent{6, 33, 264}));
    EXPECT_EQ(sent(::ioctl_get_SsnAttr_params_size(1, payload, &length, 0, 0)), (Sent{6, 48, 1284}));
    EXPECT_EQ(sent(::ioctl_get_boot_target_params(1, payload, 0, 0)), (Sent{6, 52, 8}));
    EXPECT_EQ(sent(::ioctl_get_plogintgtid(1, payload, 72, 0, 0)), (Sent{6, 60, 72}));
}

TEST_F(BackendOperations, ACommandToNobodyIsNotSent) {
    start("vx3");
    std::array<std::uint8_t, 264> payload{};
    // Function 1 is accepted in the test above, so the refusals come from the number and not from
    // the buffer or the domain.
    for (const int function : {-1, 0, 3, 129}) EXPECT_EQ(::ioctl_get_domain(function, payload.data(), 0, 0), 1);
    // Type 1 is a valid one. 257 has the same low byte as 1, so it is refused only if the whole
    // number is compared.
    for (const unsigned type : {0, 3, 4, 257}) EXPECT_EQ(::ioctl_read_trans_recv(1, payload.data(), 0, 0, type), 1);
    for (const int chip : {-1, 1, 16}) EXPECT_EQ(::ioctl_get_eventlogbuffersize(1, nullptr, nullptr, 0, 0, chip), 1);
    EXPECT_EQ(::ioctl_get_domain(1, nullptr, 0, 0), 1);
    // An empty list shows that the refusals came from the library before anything was sent, not
    // from the firmware's answer.
    EXPECT_THAT(requests(), testing::IsEmpty());
}

TEST_F(BackendOperations, ASizeQueryGivesTheLength) {
    start("vx3");
    // The handler asks for 104 bytes while the query carries 40. The call turns that shortage into
    // a success whose result is the length, so a caller can allocate and ask again.
    replace(6, 60, [](sim::Request& request) { request.needs(104); });
    std::uint16_t length = 0;
    EXPECT_EQ(::ioctl_get_plogintgtidbuffersize(1, &length, 0, 0), 0);
    EXPECT_EQ(length, 104);
    EXPECT_EQ(last_request(6, 60).payload.size(), 40U);
}

TEST_F(BackendOperations, DomainsAreCountedByTheFirmwareExceptOnAZephrin) {
    start("full");
    // Byte 446 of this answer is where the count is read from, as the 8 returned for the second
    // adapter shows.
    patch(1, 32, [](sim::Request& request) { request.answer.put_u8(446, 8); });
    char texts[4][VOKA_VALUE_SIZE] = {};
    const auto count = [&](std::string_view path) {
        return get_lhba_count(node_at(path), texts[0], texts[1], texts[2], texts[3]);
    };
    // Has to come before the count on the second adapter, whose request would spoil the check that
    // this one sends none.
    EXPECT_EQ(count("Tarvex0/iSCSIPhysicalHBA0"), 1);
    EXPECT_THAT(requests(), testing::IsEmpty());
    EXPECT_EQ(count("Tarvex1/iSCSIPhysicalHBA1"), 8);
    // The four texts are bus, device, function and port, in the order in which the next test
    // labels them.
    EXPECT_EQ((std::vector<std::string>(texts, texts + 4)), (std::vector<std::string>{"5", "0", "3", "1"}));
}

TEST_F(BackendOperations, AnAnswerThatNoAdapterGivesCountsOnlyTheFunctionsOwnDomain) {
    start("full");
    // With 0xff throughout, the count would read 255. The call returns 1 instead and leaves the
    // four texts as the caller filled them.
    patch(1, 32, [](sim::Request& request) { request.answer.fill(0, request.answer.size(), 0xff); });
    char texts[4][VOKA_VALUE_SIZE] = {"bus", "device", "function", "port"};
    EXPECT_EQ(get_lhba_count(node_at("Tarvex1/iSCSIPhysicalHBA1"), texts[0], texts[1], texts[2], texts[3]), 1);
    EXPECT_EQ((std::vector<std::string>(texts, texts + 4)),
              (std::vector<std::string>{"bus", "device", "function", "port"}));
}

TEST_F(BackendOperations, AGroupIsFoundByAValueAndMadePersistent) {
    start("vx3");
    ::node* function = ::get_matchnode_by_propvalue(node_at("Tarvex0"), "NICPhysicalHBA", "IfName", "ETH1");
    ASSERT_EQ(function, node_at("Tarvex0/NICPhysicalHBA1"));
    // The value is compared as a whole: eth10 finds nothing although it begins with the name of an
    // existing interface.
    EXPECT_EQ(::get_matchnode_by_propvalue(node_at("Tarvex0"), "NICPhysicalHBA", "IfName", "eth10"), nullptr);

    char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {"17"};
    ::node* action = node_at("Tarvex0/ResetFactoryDefaults");
    // Only the first argument differs from the next call: an action node cannot be made
    // persistent, a group can.
    EXPECT_EQ(backend_make_persistent(action, node_at("Tarvex0"), action, params), 1);
    ASSERT_EQ(backend_make_persistent(function, node_at("Tarvex0"), action, params), 0);
    VOKA_persistency_info info{};
    ASSERT_EQ(VOKA_get_persistence_info(tree.tag("Tarvex0/NICPhysicalHBA1"), &info), 0);
    EXPECT_STREQ(info.params[0], "17");
}

TEST_F(BackendOperations, TheOpcodeLookUpLogsEachEntryOfItsTableUpToTheOneFound) {
    boot("vx3");
    // Written between boot and start, so that level 6 is already in the file when the library
    // comes up.
    sim::write_file("/etc/opt/voka/libvoka.conf", "VOKALogLevel 6\n");
    start();
    open_log();  // as a public call does
    EXPECT_EQ(VOKA_validate_csii_opcodes(127), 0);
    const auto log = log_entries();
    // 0x3e is 62 and 0x7f is 127, the opcode asked for: entry 15 is passed on the way and logged,
    // and entry 19 is the match.
    EXPECT_THAT(log, Contains("VOKA_validate_csii_opcodes:pci_ioctl_opcode_list[15] = 0x3e"));
    EXPECT_THAT(log, Contains("VOKA_validate_csii_opcodes:pci_ioctl_opcode_list[19] = 0x7f"));
}

TEST(BackendText, FieldsAreCutToFitAndSeparatorsDoNotOverlap) {
    char field[4] = "xxx";
    // Four bytes hold three characters and the terminator, so abcdef is cut to abc and still
    // counts as found. An empty field returns 1 and empties the buffer.
    EXPECT_EQ(get_field("abcdef,g", ',', field, sizeof field), 0);
    EXPECT_STREQ(field, "abc");
    EXPECT_EQ(get_field("a,b", ',', field, sizeof field), 0);
    EXPECT_STREQ(field, "a");
    EXPECT_EQ(get_field(",b", ',', field, sizeof field), 1);
    EXPECT_STREQ(field, "");
    // Matches are taken at positions 0 and 2 and one letter is left over; overlapping matches
    // would give 4. An empty separator counts as 0 instead of matching without end.
    EXPECT_EQ(word_count("aaaaa", "aa"), 2);
    EXPECT_EQ(word_count("aaaaa", ""), 0);
}

TEST(BackendHelpers, AddressesWidenAndOpcodesAreLookedUp) {
    const std::uint8_t bytes[16] = {0xFE, 0x80};
    std::array<std::uint32_t, 17> words{};
    // The seventeenth word is a guard: it must still be 7 after the sixteen address bytes have
    // been widened to one word each.
    words.fill(7);
    copy_U32IP(words.data(), bytes);
    EXPECT_EQ(words, (std::array<std::uint32_t, 17>{0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));

    EXPECT_EQ(VOKA_validate_csii_opcodes(127), 0);
    EXPECT_EQ(VOKA_validate_csii_opcodes(126), 1);
    EXPECT_EQ(VOKA_get_pellion_pci_data(1, 0, 1, nullptr), 1);
}

}  // namespace
}  // namespace voka::test
