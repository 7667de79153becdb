// The SR-IOV state and the personality, through the profile and through the older chips' commands.
#include <regex>

#include "profile_fixture.hpp"
#include "sim/firmware/firmware_config.hpp"
#include "sim/firmware/oem.hpp"

namespace voka::test {
namespace {

// Changes the SR-IOV state and the personality on several adapter models and checks the exact
// bytes that reach the firmware. Newer chips take function descriptors through kSetProfile, while
// older ones have their list of functions read with command 81 and written back with command 82. A
// change is also recorded in kProfileFile, so that a later SaveProfile does not undo it, and the
// tests hold the two together: the file is written first, and a refusal by the firmware takes its
// lines back. A final test kills a client in the middle of a change and looks at what the next
// start shows.
const std::string kState = "Tarvex0/NICPhysicalHBA1/SRIOVState";
const std::string kPersonality = "Tarvex0/Personality/";

using Sriov = ProfileFixture;

// Adds two shortcuts to the common fixture. change_to hands back the outcome unchecked so that
// callers can expect success, a notice or a failure. current_with leaves its protocols in the
// simulated firmware, and later steps of the same test build on them; functions 2 and 3 must exist
// in the layouts, since the pointers from find are used directly.
struct Personality : ProfileFixture {
    Outcome change_to(const char* name) const {
        return tree.run(kPersonality + "SetPersonality", {{"NewPersonality", name}});
    }
    /// The personality that a start finds with these protocols on functions 2 and 3.
    std::string current_with(unsigned second, unsigned third) {
        profiles().change_all([&](sim::Layout& layout) {
            layout.find(2)->protocol = second;
            layout.find(3)->protocol = third;
        });
        restart();
        return tree.get(kPersonality + "CurrentPersonality");
    }
};

TEST_F(Sriov, AChangeResendsTheProfileAndSurvivesTheNextSave) {
    start("zephrin");
    EXPECT_EQ(tree.set(kState, "disabled"), succeeded(252));
    const sim::Image request = last_request(1, kSetProfile).payload;
    // The whole profile is sent for a change to one function: eight function descriptors and the
    // 68-byte one that follows them, hence the 9 in the upper half of the first eight bytes.
    EXPECT_EQ(request.size(), sent(8) + 68);
    EXPECT_EQ(request.u64(0), 0x9'8000'0010U);
    // Eight bytes from offset 12 take in the state word and, above it, the number of virtual
    // functions. Function 0 keeps SR-IOV with 2 of them, while function 1 has the SR-IOV byte
    // cleared and a count of 0.
    EXPECT_EQ(request.u64(sent(0) + 12), 0x2'0001'0101U);
    EXPECT_EQ(request.u64(sent(1) + 12), 0x0'0001'0100U);
    EXPECT_EQ(request.u32(sent(8) + 52), 0x0101U);  // multichannel goes off

    EXPECT_EQ(tree.get(kState), "Disabled");
    EXPECT_EQ(tree.get(kConfigured + "Port1/Function0/SRIOVState"), "Disabled");
    EXPECT_EQ(tree.get(kActive + "Port1/Function0/SRIOVState"), "Enabled");
    // The change must be in the configured profile as well; a save built from the old values would
    // switch SR-IOV on again before the reboot.
    EXPECT_EQ(tree.run(kProfiles + "SaveProfile"), succeeded(304));
    reboot();
    EXPECT_EQ(tree.get(kActive + "Port1/Function0/SRIOVState"), "Disabled");
}

TEST_F(Sriov, FunctionsThatTheSavedProfileSkipsDoNotCutTheWalkShort) {
    boot("zephrin");
    // Leaves functions 0, 1 and 7 in the saved profile. Building the request must step over the
    // gap of five, and must not take a missing function for the end of the list.
    std::erase_if(profiles().saved.functions, [](const auto& one) { return one.number >= 2 && one.number <= 6; });
    profiles().saved.find(7)->enabled = false;
    start();
    replace(1, kSetProfile, [](sim::Request&) {});
    EXPECT_EQ(tree.set(kState, "Enabled"), succeeded(252));

    const sim::Image request = last_request(1, kSetProfile).payload;
    EXPECT_EQ(request.u64(sent(1) + 12), 0xff'0001'0101U);
    // Offset 13 reads two bytes at once, enabled as 0 and protocol as 1, so the skipped functions
    // and function 7 all go out as disabled NIC functions.
    for (unsigned n = 2; n < 8; ++n) EXPECT_EQ(request.u16(sent(n) + 13), 0x0100) << n;
    EXPECT_EQ(request.u32(sent(8) + 52), 0x0101U);
}

TEST_F(Sriov, IsRefusedWhereItDoesNotApply) {
    start("full");
    for (const char* path : {"Tarvex0/NICPhysicalHBA2/SRIOVState", "Tarvex2/NICPhysicalHBA0/SRIOVState"}) {
        EXPECT_EQ(tree.get(path), "N/A");
        EXPECT_EQ(tree.set(path, "Enabled"), failed(247));
    }
    // The property still exists in the tree, but the firmware no longer reports function 1, so the
    // change has to be refused when it is made and not just when the tree is built.
    std::erase_if(profiles().census.functions, [](const auto& one) { return one.number == 1; });
    EXPECT_EQ(tree.set(kState, "Enabled"), failed(247));

    adapter().state<sim::FirmwareConfig>().function_caps = 0x40;
    EXPECT_EQ(tree.get(kActive + "Port0/Function0/SRIOVState"), "N/A");
    EXPECT_EQ(tree.set("Tarvex0/NICPhysicalHBA0/SRIOVState", "Enabled"), failed(247));
    EXPECT_TRUE(requests(1, kSetProfile).empty());
}

TEST_F(Sriov, AVx3TakesOneDescriptor) {
    start("vx3");
    EXPECT_EQ(tree.set(kState, "Enabled"), succeeded(252));
    // This chip gets a request of fixed length that is zero past its one descriptor. The count is
    // 1, and the upper half of the descriptor's first eight bytes, 0x00010000, names function 1.
    sim::Image expected(22624);
    expected.put_u32(4, 1);
    expected.put_u64(sent(0), 0x0001'0000'0000'5850);
    expected.put_u32(sent(0) + 12, 0x01ff01);
    EXPECT_TRUE(last_request(1, kSetProfile).payload == expected);
    EXPECT_EQ(last_request(1, kSetProfile).route, sim::Route::nic);
    EXPECT_EQ(tree.get(kState), "Enabled");

    fail(1, kSetProfile, sim::kFailed);
    EXPECT_EQ(tree.set(kState, "Disabled"), failed(283));
    fail(1, kGetProfile, sim::kFailed);
    EXPECT_EQ(tree.try_get(kState), failed(278));
    // A refused profile command is reported as it is; the list commands of the next test are no
    // fallback for a mere failure.
    EXPECT_TRUE(requests(1, 81).empty());
}

TEST_F(Sriov, AnEarlyVx3FallsBackOnItsListOfFunctions) {
    boot("vx3");
    profiles().has_profile_commands = false;
    start();
    EXPECT_EQ(tree.set(kState, "Enabled"), succeeded(252));
    sim::Image expected = last_request(1, 81).answer;
    // Past the 4-byte count and one entry of 68 bytes, this is byte 12 of entry 1, at offset 84.
    // The rest of the list must go back just as it was read.
    expected.put_u8(4 + 68 + 12, 1);
    EXPECT_EQ(last_request(1, 82).payload.hex(), expected.hex());
    EXPECT_EQ(tree.get(kState), "Enabled");

    // The multichannel type of the saved profile blocks the change with a code of its own, 253.
    profiles().saved.set_mc_type(sim::kXmc);
    EXPECT_EQ(tree.set(kState, "Enabled"), failed(253));

    // The function is gone from the list between the check and the change, and the count is nonsense.
    clear_history();
    // The first read, made for the check, is answered properly; the second is all ones, a count of
    // 0xffffffff included. The search has to stay within the answer and end without command 82,
    // which is why the history was cleared.
    patch(1, 81, [](sim::Request& request) { request.answer.fill(0, request.answer.size(), 0xff); }).nth(2);
    EXPECT_EQ(tree.set(kState, "Disabled"), failed(247));
    EXPECT_TRUE(requests(1, 82).empty());
}

TEST_F(Sriov, APellionOnlyShowsIt) {
    boot("pellion");
    // The running profile is altered here, not the saved one, because this chip shows the state
    // that is in force.
    profiles().running.find(1)->sriov = true;
    start();
    EXPECT_EQ(column("Tarvex0/NICPhysicalHBA", "SRIOVState"), (Texts{"Disabled", "Enabled", "Disabled", "Disabled"}));
    EXPECT_EQ(tree.set(kState, "Disabled"), failed(247));
    patch(1, kGetProfile, [](sim::Request& request) { request.answer.put_u32(0, 513); });
    EXPECT_EQ(tree.get(kState), "N/A");
}

TEST_F(Personality, ChangesThroughTheStorageFunctionsDescriptors) {
    start("zephrin");
    // iSCSI is already configured, so this ends without a notice; the change to FCoE returns 143,
    // as it takes effect at a reboot.
    EXPECT_EQ(change_to("iscsi"), succeeded());
    EXPECT_EQ(change_to("FCoE"), succeeded(143));
    sim::Image expected(22624);
    expected.put_u32(4, 2);
    // The descriptors are packed by position and not by function number: the first two places hold
    // functions 2 and 3. The state 0x040100 is FCoE, enabled, with SR-IOV off.
    for (const unsigned n : {0, 1}) {
        expected.put_u32(sent(n), 0x80005850);
        expected.put_u32(sent(n) + 4, (2 + n) << 16);
        expected.put_u32(sent(n) + 12, 0x040100);
    }
    EXPECT_TRUE(last_request(1, kSetProfile).payload == expected);
    EXPECT_EQ(tree.get(kPersonality + "ConfiguredPersonality"), "FCoE");
    EXPECT_EQ(tree.get(kPersonality + "CurrentPersonality"), "iSCSI");
    reboot();
    EXPECT_EQ(tree.get(kPersonality + "CurrentPersonality"), "FCoE");
    // The two storage functions have to agree on one personality; a mixture is reported as
    // Illegal.
    EXPECT_EQ(current_with(sim::kIscsiRole, sim::kRoceRole), "Illegal");

    // One storage function that cannot take FCoE is enough to refuse the change for both.
    profiles().saved.find(3)->roles = sim::kIscsiRole;
    EXPECT_EQ(change_to("FCoE"), failed(151));
    fail(1, kSetProfile, sim::kFailed);
    EXPECT_EQ(change_to("iSCSI"), failed(283));
}

TEST_F(Personality, SurvivesTheNextSaveAlongWithUnsavedEdits) {
    boot("zephrin");
    profiles().saved.find(2)->enabled = false;
    start();
    ASSERT_EQ(tree.set(kConfigured + "Port0/Function0/Protocol", "NIC+RoCE"), succeeded());
    ASSERT_EQ(tree.set(kConfigured + "Port1/Function1/SRIOVState", "Enabled"), succeeded());
    EXPECT_EQ(change_to("fcoe"), succeeded(143));
    // Function 2 was disabled in the saved profile, and the new personality enables it. Storage
    // functions have no SR-IOV state, so the unsaved edit on function 3 is dropped, while NIC+RoCE
    // on function 0 is kept for the save.
    EXPECT_EQ(tree.get(kConfigured + "Port0/Function1/State"), "Enabled");
    EXPECT_EQ(tree.get(kConfigured + "Port0/Function1/SRIOVState"), "N/A");

    EXPECT_EQ(tree.run(kProfiles + "SaveProfile"), succeeded(304));
    reboot();
    EXPECT_EQ(tree.get(kPersonality + "CurrentPersonality"), "FCoE");
    EXPECT_EQ(column(kActive + "Port0/Function", "Protocol"), (Texts{"NIC+RoCE", "FCoE", "NIC", "NIC"}));
    EXPECT_FALSE(profiles().running.find(3)->sriov);
}

TEST_F(Personality, TheFirmwareAndTheFileChangeTogetherOrNotAtAll) {
    start("zephrin");
    // Bytes that the lines' fields alone would not give back: a field past the seventh, another adapter's line.
    const std::string lines =
        "X9,9,16,None,0x0,NIC,N/A\n" + std::regex_replace(sim::read_file(kProfileFile), std::regex("\n"), ",kept\n");
    sim::write_file(kProfileFile, lines);
    fail(1, kSetProfile, sim::kFailed);
    EXPECT_EQ(change_to("FCoE"), failed(283));
    EXPECT_EQ(tree.set(kState, "Disabled"), failed(305));
    // Putting the fields back is not enough: the file must match byte for byte, with the extra
    // field and the foreign line in place.
    EXPECT_EQ(sim::read_file(kProfileFile), lines);
    behave();
    EXPECT_EQ(tree.get(kConfigured + "Port0/Function1/Protocol"), "iSCSI");

    // From here on the file cannot be written. Since it is written before the firmware is asked,
    // each action fails with 319 and no command goes out; a change to the firmware alone would
    // leave the two apart.
    fill_config_directory();
    clear_history();
    EXPECT_EQ(change_to("FCoE"), failed(319));
    EXPECT_EQ(tree.set(kState, "Disabled"), failed(319));
    EXPECT_EQ(tree.set(kConfigured + "Port0/Function0/Protocol", "NIC+RoCE"), failed(319));
    EXPECT_EQ(tree.run(kProfiles + "SaveProfile"), failed(319));
    EXPECT_EQ(tree.run(kProfiles + "SetProfileId", {{"ProfileId", "16"}}), failed(319));
    EXPECT_TRUE(requests(1, kSetProfile).empty());
    EXPECT_TRUE(requests(1, 168).empty());
    EXPECT_EQ(sim::read_file(kProfileFile), lines);
    EXPECT_EQ(tree.get(kConfigured + "Port0/Function1/Protocol"), "iSCSI");
    EXPECT_EQ(tree.get(kConfigured + "Port0/Function0/Protocol"), "NIC");
}

TEST_F(Personality, ARefusalKeepsTheLinesThatAnotherProcessWroteMeanwhile) {
    sim::Adapter& second = boot("ryn").add_adapter(sim::Chip::zephrin);
    for (unsigned number = 0; number < 4; ++number) second.add_function(sim::Protocol::nic, number % 2);
    publish();
    start();
    const std::string lines = sim::read_file(kProfileFile);
    // In the replacement, $01 is the first group and 17 is plain text. Written as $117, it would
    // be read as group 11 followed by a 7.
    const std::string theirs = std::regex_replace(lines, std::regex("(QM24100002,[^,]*,)16,"), "$0117,");
    // Guards the test itself: if the pattern matched nothing, both texts would be equal and the
    // last check would prove nothing.
    ASSERT_NE(theirs, lines);
    // Writes the file at the moment between this process's own write and the firmware's refusal.
    // Restoring a copy of the whole file would wipe out the other process's line.
    replace(1, kSetProfile, [&](sim::Request& request) {
        sim::write_file(kProfileFile, theirs);  // the other adapter's ProfileId, set by another process
        request.fail(sim::kFailed);
    });
    EXPECT_EQ(change_to("FCoE"), failed(283));
    EXPECT_EQ(sim::read_file(kProfileFile), theirs);
}

TEST_F(Personality, AndTheChannelTypeOfAVx3NeedNoFileForLinesThatItDoesNotKeep) {
    start("vx3");
    // A directory stands at the file's path, so an attempt to write the file would fail and show
    // up as a failed change.
    sim::make_directories(kProfileFile);  // where nothing can be written
    EXPECT_EQ(change_to("FCoE"), succeeded(143));
    const Outcome disabled =
        tree.run("Tarvex0/ChannelManagement/ConfigureChannelManagement", {{"ChannelState", "Disabled"}});
    EXPECT_EQ(disabled, succeeded(284));
    EXPECT_EQ(requests(1, kSetProfile).size(), 2U);
}

TEST_F(Personality, OfAVxChangesThroughItsListOfFunctions) {
    start("vx2");
    EXPECT_EQ(tree.get(kPersonality + "AvailablePersonalities"), "NIC/iSCSI/FCoE");
    EXPECT_EQ(change_to("FCoE"), succeeded(143));
    sim::Image expected = last_request(1, 81).answer;
    // Entries of 52 bytes follow the 4-byte count, and byte 6 of entries 4 and 6 is changed:
    // offsets 218 and 322.
    for (const unsigned entry : {4, 6}) expected.put_u8(4 + 52 * entry + 6, 2);
    EXPECT_EQ(last_request(1, 82).payload.hex(), expected.hex());
    reboot();
    EXPECT_EQ(tree.get(kPersonality + "CurrentPersonality"), "FCoE");
    EXPECT_EQ(current_with(sim::kNicRole, sim::kNicRole), "NIC");
    ASSERT_EQ(tree.set("VOKADebugLevel", "5"), succeeded());
    // Appends an entry behind the real ones and raises the count to cover it, so that the reader
    // has to pass over it.
    patch(1, 81, [](sim::Request& request) {
        const std::uint32_t count = request.answer.u32(0);
        request.answer.put_u8(4 + 68 * count, 1);  // an entry that is no PCI function
        request.answer.put_u32(0, count + 1);
    }).once();
    EXPECT_EQ(current_with(sim::kIscsiRole, sim::kNicRole), "Unknown");
    // A VX tells of the entries that it passes over, and nothing of functions that disagree.
    EXPECT_THAT(log_text(), testing::HasSubstr("Continuing to the next resource type"));
    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("are not same")));

    fail(1, 82, sim::kFailed);
    EXPECT_EQ(change_to("NIC"), failed(139));
    // A count of 4 leaves entries 0 to 3, which hides the storage entries 4 and 6: there is
    // nothing to change, and 151 comes before command 82 could fail.
    patch(1, 81, [](sim::Request& request) { request.answer.put_u32(0, 4); });
    EXPECT_EQ(change_to("iSCSI"), failed(151));
}

TEST_F(Personality, IsOnlyAsLongAsTheAnswerSays) {
    start("vx3");
    // The answer claims a length of 3, so the name is cut to three characters instead of being
    // read on to its end.
    patch(1, 114, [](sim::Request& request) { request.needs(3); });
    EXPECT_EQ(tree.get(kPersonality + "ConfiguredPersonality"), "iSC");
    fail(1, 114, sim::kFailed);
    EXPECT_EQ(tree.try_get(kPersonality + "ConfiguredPersonality"), failed(177));

    // The personality reads log every refusal in their own words, a link that is down included.
    fail(1, 114, sim::kFailed, 23);
    EXPECT_EQ(tree.try_get(kPersonality + "ConfiguredPersonality"), failed(177));
    EXPECT_THAT(log_text(), testing::HasSubstr("ERROR:ioctl_get_configured_personality:IOCTL with opcode:0x72 "
                                               "subsystem:0x1 failed with status 0x1\n"));
    EXPECT_THAT(log_text(), testing::HasSubstr("ERROR:ioctl_get_configured_personality:Actual response length = "));
    EXPECT_THAT(log_text(), testing::HasSubstr("ERROR:ioctl_get_configured_personality:Additional status = 0x17\n"));
}

TEST_F(Personality, OfAPellionComesFromItsOwnRecords) {
    boot("pellion").adapter().state<sim::OemAttributes>().current_personality = 0x0d;
    start();
    EXPECT_EQ(tree.get(kPersonality + "AvailablePersonalities"), "NIC/FCoE/RDMA");
    EXPECT_EQ(tree.get(kPersonality + "ConfiguredPersonality"), "N/A");
    EXPECT_EQ(tree.get(kPersonality + "CurrentPersonality"), "NIC");
    EXPECT_EQ(current_with(sim::kFcoeRole, sim::kFcoeRole), "FCoE");
    // iSCSI is not among this chip's available personalities, so it is Illegal even where both
    // functions agree.
    EXPECT_EQ(current_with(sim::kIscsiRole, sim::kIscsiRole), "Illegal");
    EXPECT_EQ(change_to("FCoE"), failed(278));
}

}  // namespace
}  // namespace voka::test

#include <signal.h>
#include <unistd.h>

#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

TEST_F(Sriov, AClientKilledDuringAChangeLeavesTheNextStartShowingWhatTheFirmwareHolds) {
    start("zephrin");
    const std::string before = sim::read_file(kProfileFile);
    // The file is written ahead of the firmware's answer, so a kill can leave it ahead of the
    // firmware too. If the profile was not taken, the next start must bring the old bytes back; if
    // it was, the new lines must stay.
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "once the firmware has the profile" : "as the firmware is sent the profile");
        restart();
        ASSERT_EQ(tree.get(kConfigured + "Port1/Function0/SRIOVState"), "Enabled");
        // Past the adapter's lock, which a killed process would keep.
        Node& function = internal_get_node_path("ROOT/" + kState, Kind::property)->parent();
        kill_while(kill_at_command(1, kSetProfile, taken),
                   [&] { internal_set_property(function, "SRIOVState", "Disabled"); });

        restart();
        const char* held = taken ? "Disabled" : "Enabled";
        EXPECT_EQ(tree.get(kConfigured + "Port1/Function0/SRIOVState"), held);
        EXPECT_EQ(tree.get(kState), held);
        EXPECT_EQ(sim::read_file(kProfileFile) == before, !taken);
        // Returns function 1 to Enabled, which the assertion at the top of the next round relies
        // on.
        ASSERT_EQ(tree.set(kState, "Enabled"), succeeded(252));
    }
}

}  // namespace
}  // namespace voka::test
