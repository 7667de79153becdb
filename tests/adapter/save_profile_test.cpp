// SaveProfile, and the actions that choose a stored profile, a link configuration or the highest function number.
#include "profile_fixture.hpp"
#include "sim/firmware/firmware_config.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

// Runs configuration edits and actions against a simulated adapter and checks three things: the
// outcome code, the values read back and the commands that the firmware received. Edits gather in
// the configured profile, a save sends them to the firmware, and the active profile follows at the
// next reboot. SaveProfile and Selection are two names for one fixture, so the two suites share
// their helpers. Where a test has to alter the simulated firmware before the library reads it, the
// order is boot, alter, start.
const std::string kSave = kProfiles + "SaveProfile";
const std::string kLinks = "Tarvex0/LinkReconfiguration/";
// The prefix stops short of a number because column walks the numbered instances under it and
// collects one property from each.
const std::string kChannels = "Tarvex0/PortDiscoveryAndConfiguration0/ChannelManagement/Channel";

using SaveProfile = ProfileFixture;
using Selection = ProfileFixture;

TEST_F(SaveProfile, AnEditASaveAndARebootGiveTheNewLayout) {
    start("zephrin");
    ASSERT_EQ(tree.set(kConfigured + "Port0/Function0/Protocol", "NIC+RoCE"), succeeded());
    ASSERT_EQ(tree.set(kConfigured + "Port0/Function1/Protocol", "FCoE"), succeeded());
    ASSERT_EQ(tree.set(kConfigured + "Port0/Function3/Protocol", "None"), succeeded());
    ASSERT_EQ(tree.set(kConfigured + "Port1/MCType", "XMC"), succeeded());
    EXPECT_EQ(tree.get(kProfiles + "RebootRequired"), "No");

    EXPECT_EQ(tree.run(kSave), succeeded(304));
    EXPECT_EQ(requests(1, 205).back().payload.u32(0) & 0x1b00, 0x0800U);  // flow control again, not for NPAR
    EXPECT_EQ(tree.get(kProfiles + "RebootRequired"), "Yes");
    EXPECT_EQ(tree.get(kConfigured + "Port0/Function3/State"), "Disabled");
    // Three channels, not four: Port0/Function3 was set to None and has lost its channel. The
    // channels already show the saved layout, while the active profile on the next line keeps the
    // old protocols until the reboot.
    EXPECT_EQ(column(kChannels, "Type"), (Texts{"NIC+RoCE", "FCOE", "NIC"}));
    EXPECT_EQ(column(kActive + "Port0/Function", "Protocol"), (Texts{"NIC", "iSCSI", "NIC", "NIC"}));

    reboot();
    EXPECT_EQ(column(kActive + "Port0/Function", "Protocol"), (Texts{"NIC+RoCE", "FCoE", "NIC", "None"}));
    EXPECT_EQ(column(kActive + "Port", "MCType"), (Texts{"NPAR", "XMC"}));
    EXPECT_EQ(tree.get(kProfiles + "RebootRequired"), "No");
}

TEST_F(SaveProfile, SendsTheFirmwaresDescriptorsWithOnlyTheEditedFieldsChanged) {
    boot("ryn");
    profiles().saved.functions.pop_back();  // so that the configured profile does not list function 3
    start();
    // Marks the firmware's answers so that the sent bytes betray their source. The first mark must
    // come back in function 0's descriptor although no property was edited there; byte 87 copies
    // byte 1 of the request, which tells the answers for different profiles apart.
    patch(1, kGetProfile, [](sim::Request& request) {
        request.answer.put_u16(answered(0) + 2, 0xc123);
        request.answer.put_u8(answered(0) + 87, request.payload.u8(1));
    });
    // Even function numbers belong to port 0 and odd ones to port 1, so Port1/Function0 is
    // function 1 and Port0/Function1 is function 2. The expected image below is indexed by these
    // numbers.
    tree.set(kConfigured + "Port1/MCType", "VCH1");
    tree.set(kConfigured + "Port1/Function0/SRIOVState", "Enabled");
    tree.set(kConfigured + "Port0/Function1/Protocol", "fcoe");
    // The handler stores nothing, so the firmware's saved profile stays as it was and the save
    // ends in plain success, without the reboot notice 304.
    replace(1, kSetProfile, [](sim::Request&) {});
    fail(1, 205, sim::kFailed).once();  // the flow control that a save sends again cannot be read: the save goes on
    EXPECT_EQ(tree.run(kSave), succeeded());

    // An 8-byte header, four function descriptors of 88 bytes and a last one of 68 bytes make 428
    // bytes. The count at offset 4 is therefore 5, not the number of functions.
    sim::Image expected(8 + 4 * 88 + 68);
    expected.put_u32(0, 0x80000010);
    expected.put_u32(4, 5);
    // Read from the lowest byte up: SR-IOV, enabled, protocol. Function 1 has SR-IOV on
    // (0x010101), function 2 has become FCoE (0x040100), and function 3, which the configured
    // profile does not list, is sent as disabled (0x010000) instead of being left out.
    const std::uint32_t states[] = {0x010100, 0x010101, 0x040100, 0x010000};
    for (unsigned n = 0; n < 4; ++n) {
        expected.put_u32(sent(n), 0x5850);
        expected.put_u32(sent(n) + 4, n << 16);
        expected.put_u32(sent(n) + 12, states[n]);
        expected.put_u32(sent(n) + 20, n < 2 ? 0x50000009 : 0x48000007);
    }
    // The answer held 0xc123 here: the top two bits are cleared on the way back and the remaining
    // bits pass through.
    expected.put_u16(sent(0) + 2, 0x0123);
    expected.put_u8(sent(0) + 87, 2);  // from the running profile
    // Switching SR-IOV on also fills in a number of virtual functions, though the test set just
    // the state.
    expected.put_u16(sent(1) + 16, 255);
    expected.put_u32(sent(4), 0x4456);
    expected.put_u32(sent(4) + 52, 0x0401);
    EXPECT_EQ(last_request(1, kSetProfile).payload.hex(), expected.hex());
}

TEST_F(SaveProfile, Profile24RunsSriovOnEveryEnabledFunction) {
    start("ryn");
    // No SRIOVState is edited in this test; the profile number alone has to bring SR-IOV and its
    // 255 virtual functions. Function 3 is Port1/Function1, disabled on the next line, and must
    // get neither.
    tree.set(kConfigured + "ProfileId", "24");
    tree.set(kConfigured + "Port1/Function1/Protocol", "None");
    EXPECT_EQ(tree.run(kSave), succeeded(304));
    for (const sim::LayoutFunction& function : profiles().saved.functions) {
        EXPECT_EQ(function.sriov, function.number != 3);
        EXPECT_EQ(function.virtual_functions, function.number != 3 ? 255U : 0U);
    }
}

TEST_F(SaveProfile, CarriesTheChannelsSettingsOver) {
    boot("zephrin");
    // The even functions 0, 2, 4 and 6 are port 0's channels in that order, so function 4 shows up
    // as the third entry in the columns below and function 6 as the fourth.
    profiles().saved.find(4)->vlan = 40;
    profiles().saved.find(4)->min_bandwidth = 10;
    profiles().saved.find(2)->link_disabled = true;
    profiles().saved.find(6)->enabled = false;
    start();
    // The firmware gives a new profile channels of its own.
    patch(1, kSetProfile, [](sim::Request&) { profiles().saved = profiles().factory; }).once();

    EXPECT_EQ(tree.run(kSave), succeeded(304));
    EXPECT_EQ(column(kChannels, "LPVID"), (Texts{"0", "N/A", "40", "0"}));
    // The new profile starts from the factory layout, so 10 for function 4 can only come from
    // settings read before the save and sent again after it. Function 6 was disabled and carries
    // over 0 for both bandwidths.
    EXPECT_EQ(column(kChannels, "MinBandWidth"), (Texts{"25", "25", "10", "0"}));
    EXPECT_EQ(column(kChannels, "MaxBandWidth"), (Texts{"100", "100", "100", "0"}));
    EXPECT_EQ(column(kChannels, "LogicalLinkState"), (Texts{"Enabled", "Disabled", "Enabled", "Enabled"}));

    // Without NPAR on the ports there are no channel settings to put back, so the profile itself
    // has to be the single kSetProfile request.
    for (const char* type : {"None", "VCH1"}) {
        tree.set(kConfigured + "Port0/MCType", type);
        tree.set(kConfigured + "Port1/MCType", type);
        clear_history();
        EXPECT_EQ(tree.run(kSave), succeeded(304));
        EXPECT_EQ(requests(1, kSetProfile).size(), 1U) << type;
    }
}

TEST_F(SaveProfile, KeepsTheLpvidThatTheFirmwareGivesAChannelWithoutOne) {
    start("zephrin");
    // The new profile gives function 0 a VLAN of its own; the channel had none to put back.
    patch(1, kSetProfile, [](sim::Request&) { profiles().saved.find(0)->vlan = 9; }).once();
    ASSERT_EQ(tree.run(kSave), succeeded(304));

    // The next save carries that VLAN over: a change of the LPVID, and one of the link, both without bandwidths.
    clear_history();
    ASSERT_EQ(tree.run(kSave), succeeded(304));
    const auto link_change_of_function_0 = [](const sim::Request& request) {
        const sim::Image& change = request.payload;
        // Picks out channel changes for function 0: 8 bytes of header and two 88-byte descriptors
        // make 184. The function number sits in the upper half of the second word, all ones at
        // offset 48 mean that no bandwidth is given, and offset 36 holds the VLAN.
        return change.size() == 184 && (change.u32(sent(0)) & 0xff) == 0x51 && change.u32(sent(0) + 4) >> 16 == 0 &&
               change.u32(sent(0) + 48) == 0xffffffff && change.u16(sent(0) + 36) == 9;
    };
    EXPECT_EQ(std::ranges::count_if(requests(1, kSetProfile), link_change_of_function_0), 2);
}

TEST_F(SaveProfile, LeavesTheChannelsOfAPlatformModeToThePlatform) {
    start("zephrin");
    ASSERT_EQ(tree.set(kConfigured + "Port0/MCType", "VCH1"), succeeded());
    ASSERT_EQ(tree.set(kConfigured + "Port1/MCType", "VCH1"), succeeded());
    // Without a reboot to announce, the save ends with what putting back the bandwidth left.
    patch(1, 84, [](sim::Request& request) { request.answer.put_u8(0, 0); });
    clear_history();
    EXPECT_EQ(tree.run(kSave), succeeded(285));
    EXPECT_EQ(requests(1, kSetProfile).size(), 1U);
    // Ends the patch on command 84, so that the next save can see a pending reboot again and
    // return 304.
    behave();

    // A bandwidth that the firmware does not take back is not the save's failure.
    tree.set(kConfigured + "Port0/MCType", "NPAR");
    tree.set(kConfigured + "Port1/MCType", "NPAR");
    // The first kSetProfile, which carries the profile itself, still goes through; the ones after
    // it, which put channel settings back, fail.
    fail(1, kSetProfile, sim::kFailed).after(1);
    // Remembers where the log ends now, so that the check below sees just the text of this save.
    const std::size_t at = log_text().size();
    EXPECT_EQ(tree.run(kSave), succeeded(304));
    EXPECT_THAT(log_text().substr(at), testing::Not(testing::HasSubstr("Failed to restore")));
}

TEST_F(SaveProfile, FailsWithoutHarm) {
    start("full");
    EXPECT_EQ(tree.run("Tarvex1/ProfileManagement/SaveProfile"), failed(303));

    tree.set(kConfigured + "Port0/Function0/Protocol", "iSCSI");
    // The firmware refuses this protocol on function 0. The save then rebuilds the configured
    // profile from the firmware, which is why the edit is gone and NIC is read back.
    EXPECT_EQ(tree.run(kSave), failed(305));
    EXPECT_EQ(tree.get(kConfigured + "Port0/Function0/Protocol"), "NIC");
    // The rebuild after a refusal tells why it failed as well.
    tree.set(kConfigured + "Port0/Function0/Protocol", "iSCSI");
    // With the rebuild failing too, its own code 277 replaces 305. The restart below is needed to
    // get a configured profile back for the next case.
    fail(1, 167, sim::kFailed).once();
    EXPECT_EQ(tree.run(kSave), failed(277));
    restart();

    fail(1, 84, sim::kFailed).once();
    EXPECT_EQ(tree.run(kSave), failed(279));

    // A failed rebuild leaves no ports, which must not be saved as a wish to disable every function.
    fail(1, kGetProfile, sim::kFailed).once();
    EXPECT_EQ(tree.run(kProfiles + "SetFactoryDefaults"), failed(278));
    EXPECT_EQ(sim::read_file(kProfileFile), "");
    clear_history();
    EXPECT_EQ(tree.run(kSave), failed(305));
    EXPECT_TRUE(requests(1, kSetProfile).empty());
}

TEST_F(SaveProfile, RefusesAPortWithoutFunctions) {
    boot("zephrin");
    // Removes port 1's functions but not the port, so the tree has a Port1 with nothing under it.
    // The save must stop before sending anything.
    std::erase_if(profiles().saved.functions, [](const auto& one) { return one.number % 2 == 1; });
    start();
    ASSERT_TRUE(tree.exists(kConfigured + "Port1"));
    ASSERT_TRUE(tree.instances(kConfigured + "Port1/Function").empty());
    EXPECT_EQ(tree.run(kSave), failed(305));
    EXPECT_TRUE(requests(1, kSetProfile).empty());
}

TEST_F(Selection, SendsOneWordAndRebuildsTheConfiguredProfile) {
    start("zephrin");
    // The rows run in order on one adapter, so each reset row undoes the row before it: profile
    // 0x11 goes back to 16, link configuration 2 to 1 and function number 7 to 15. A reset is sent
    // as 0x80000000 in place of a number, and parameters may be given in hexadecimal.
    const struct {
        std::string action;
        TreeClient::Parameters parameters;
        unsigned opcode;
        std::uint32_t word;
        int notice;
        int failure;
        std::string property;
        const char* value;
    } cases[] = {
        {kProfiles + "SetProfileId",
         {{"ProfileId", "0x11"}},
         168,
         0x11,
         280,
         281,
         kConfigured + "Port1/Function1/Protocol",
         "FCoE"},
        {kProfiles + "SetFactoryDefaults", {}, 168, 0x80000000, 0, 281, kConfigured + "ProfileId", "16"},
        {kLinks + "SetLinkConfigID", {{"LinkConfigID", "0x2"}}, 202, 2, 0, 334, kLinks + "ConfiguredLinkConfigID", "2"},
        {kLinks + "SetLinkConfigFactoryDefaults", {}, 202, 0x80000000, 0, 334, kLinks + "ConfiguredLinkConfigID", "1"},
        {kConfigured + "SetMaxFunctionNumber",
         {{"FunctionNumber", "0x7"}},
         95,
         7,
         280,
         315,
         kConfigured + "MaxFunctionNumber",
         "7"},
        {kConfigured + "SetMaxFunctionNumber", {}, 95, 0x80000000, 280, 315, kConfigured + "MaxFunctionNumber", "15"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.action);
        // An unsaved edit acts as a probe. It must survive a refusal by the firmware, and be
        // dropped for NPAR once the action succeeds and the configured profile is rebuilt.
        tree.set(kConfigured + "Port0/MCType", "XMC");
        fail(1, one.opcode, sim::kFailed).once();
        EXPECT_EQ(tree.run(one.action, one.parameters), failed(one.failure));
        EXPECT_EQ(tree.get(kConfigured + "Port0/MCType"), "XMC");

        EXPECT_EQ(tree.run(one.action, one.parameters), succeeded(one.notice));
        EXPECT_EQ(last_request(1, one.opcode).payload.u32(0), one.word);
        EXPECT_EQ(tree.get(one.property), one.value);
        EXPECT_EQ(tree.get(kConfigured + "Port0/MCType"), "NPAR");
    }
}

TEST_F(Selection, RefusesWithoutSending) {
    // The second adapter has to be complete and published before start, or the library would not
    // find it as Tarvex1.
    sim::Adapter& older = boot("ryn").add_adapter(sim::Chip::vx3);
    older.add_function(sim::Protocol::nic, 0);
    publish();
    start();
    EXPECT_EQ(tree.run(kProfiles + "SetProfileId", {{"ProfileId", "256"}}), failed(7));
    EXPECT_EQ(tree.run(kProfiles + "SetFactoryDefaults"), failed(301));
    EXPECT_EQ(tree.run(kConfigured + "SetMaxFunctionNumber", {{"FunctionNumber", "8"}}), failed(6));
    EXPECT_EQ(tree.get(kConfigured + "SettableMaxFunctionNumber"), "Yes");
    adapter().state<sim::AriSettings>().changeable = false;
    EXPECT_EQ(tree.run(kConfigured + "SetMaxFunctionNumber"), failed(316));

    EXPECT_EQ(tree.run("Tarvex1/ProfileManagement/SetProfileId", {{"ProfileId", "16"}}), failed(1));
    EXPECT_EQ(tree.run("Tarvex1/ProfileManagement/SetFactoryDefaults"), failed(1));
    EXPECT_EQ(tree.run("Tarvex1/ProfileManagement/ConfiguredProfile/SetMaxFunctionNumber"), failed(1));
    EXPECT_EQ(tree.run("Tarvex1/LinkReconfiguration/SetLinkConfigID", {{"LinkConfigID", "1"}}), failed(333));
    // The first argument is the command's subsystem and not an adapter, so this covers the
    // refusals on both adapters.
    for (const unsigned opcode : {95, 168, 202}) EXPECT_TRUE(requests(1, opcode).empty()) << opcode;
}

TEST_F(Selection, ShowsWhatTheFirmwareOffers) {
    boot("zephrin").adapter().state<sim::LinkConfigurations>().active = 0;
    adapter().state<sim::AriSettings>() = {.active = 7, .next = 14, .initial = 15};
    start();
    EXPECT_EQ(tree.get(kLinks + "ActiveLinkConfigID"), "N/A");
    EXPECT_EQ(column(kLinks + "LinkConfig", "LinkConfigID"), (Texts{"1", "2"}));
    EXPECT_EQ(tree.get(kLinks + "LinkConfig1/LinkConfigDescription"), "1 x 40 Gbps QSFP+");
    EXPECT_EQ(tree.get(kConfigured + "IPLMaxFunctionNumber"), "15");
    EXPECT_EQ(tree.get(kConfigured + "MaxFunctionNumber"), "14");

    // A firmware that does not know the command gives N/A as a normal value; other refusals, as
    // below, turn into an error code of the property's own.
    fail(1, 94, sim::kFailed, sim::kInvalidOpcode).once();
    EXPECT_EQ(tree.get(kConfigured + "MaxFunctionNumber"), "N/A");
    fail_any(sim::kFailed);
    EXPECT_EQ(tree.try_get(kConfigured + "MaxFunctionNumber"), failed(314));
    EXPECT_EQ(tree.try_get(kLinks + "ConfiguredLinkConfigID"), failed(332));
    EXPECT_EQ(tree.try_get(kProfiles + "RebootRequired"), failed(279));
}

TEST_F(Selection, IsRefusedOnAVirtualFunction) {
    start("vm");
    for (const std::string& path :
         Texts{kProfiles + "RebootRequired", kProfiles + "MaxFunctionsPerPort", kConfigured + "ProfileId",
               kConfigured + "MaxFunctionNumber", "Tarvex0/ChannelManagement/SupportedMCTypes",
               "Tarvex0/Personality/ConfiguredPersonality", "Tarvex0/NICPhysicalHBA0/SRIOVState"}) {
        const Outcome outcome = tree.try_get(path);
        EXPECT_EQ(outcome, failed(256)) << path;
        EXPECT_EQ(outcome.value, "N/A") << path;
    }
    for (const std::string& action : {kProfiles + "SetFactoryDefaults", kConfigured + "SetMaxFunctionNumber",
                                      kLinks + "SetLinkConfigFactoryDefaults"}) {
        EXPECT_EQ(tree.run(action), failed(256)) << action;
    }
    EXPECT_EQ(tree.run("Tarvex0/Personality/SetPersonality", {{"NewPersonality", "NIC"}}), failed(256));
    // Unlike the reads above, this one succeeds and gives N/A as its value.
    EXPECT_EQ(tree.get("Tarvex0/Personality/CurrentPersonality"), "N/A");
}

TEST_F(Selection, TheSwitchTypeIsResetOnlyInTheModeThatNeedsIt) {
    start("vx3");
    node* const vx = get_node(tree.tag("Tarvex0"));
    // A null node and a mode that needs no reset both return 0, the same as a reset that was sent.
    // The return value cannot tell them apart, so the test looks for command 124 itself.
    EXPECT_EQ(VOKA_update_switch_type(nullptr, 1, 0, 0), 0);
    EXPECT_EQ(VOKA_update_switch_type(vx, 1, 0, 0), 0);
    EXPECT_TRUE(requests(1, 124).empty());

    adapter().state<sim::FirmwareConfig>().function_mode = 0x20000;
    EXPECT_EQ(VOKA_update_switch_type(vx, 2, 0, 1), 0);
    // Compares addresses: the command has to travel through the iSCSI function of port 1, the port
    // given in the last argument.
    EXPECT_EQ(&last_request(1, 124).function(), &adapter().iscsi(1));
    EXPECT_EQ(adapter().state<sim::FirmwareConfig>().switch_type, 0U);
}

}  // namespace
}  // namespace voka::test
