/*
 * Checks SendTargets portals from their add, through discovery, to their delete: the line that
 * each has in the portal file, the requests that a discovery sends to the firmware, and the
 * targets that it puts in the tree. The simulated storage supplies the targets, and its answers
 * are patched or failed to reach the edge cases. Most tests go through a fixture that fills the
 * storage and adds one portal before the discovery runs. Discovered targets live in the tree
 * alone, while portals are tied to their saved lines: without its line a portal cannot discover.
 */
#include "iscsi/settings/fixture.hpp"
#include "sim/firmware/attributes.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

using testing::IsEmpty;

class SendTargets : public InitiatorSettings {
protected:
    // Tops the storage up to target_count, numbering new names from the count already there, so a
    // storage that holds enough is left alone. The portal comes last, after the start.
    void start_with_portal(std::string_view host_name, std::size_t target_count = 2) {
        start(host_name);
        while (storage().targets.size() < target_count) {
            storage().add("iqn.2000-01.test:disk" + std::to_string(storage().targets.size()), 0);
        }
        ASSERT_EQ(add_send_target_portal(), succeeded());
    }
    Outcome discover() const { return tree.run(kPortal + "DiscoverTargets"); }
    std::size_t target_count() const { return tree.instances(kLhba + "Target").size(); }
};

TEST_F(SendTargets, APortalTakesTheInitiatorsOptionsOfTheMoment) {
    start("zephrin");
    tree.set(kInitiatorOptions + "HeaderDigest", "CRC32C");
    EXPECT_EQ(add_send_target_portal("192.0.2.10", "32600"), succeeded());
    // Changed back before anything is read. The CRC32C in the line and in the portal's own option
    // therefore dates from the moment of the add.
    tree.set(kInitiatorOptions + "HeaderDigest", "None");
    const std::string line =
        kKey + "192.0.2.10,32600," + sim::mac_text(adapter().iscsi().mac, '-') + ",Yes,Yes,CRC32C,None,None,,,,\n";
    EXPECT_EQ(sim::read_file(kPortalFile), line);
    EXPECT_EQ(tree.get(kPortalOptions + "HeaderDigest"), "CRC32C");

    EXPECT_EQ(add_send_target_portal(), succeeded());
    EXPECT_EQ(add_send_target_portal(), failed(22));
    EXPECT_EQ(delete_instance(kDiscovery + "DeleteSendTargetPortal", 1), succeeded());
    EXPECT_EQ(delete_instance(kDiscovery + "DeleteSendTargetPortal", 1), failed(20));
    // The refused add and the delete of the second portal leave the first one's line byte for
    // byte.
    EXPECT_EQ(sim::read_file(kPortalFile), line);
}

TEST_F(SendTargets, APortalRecordsTheSixTextsOfItsAdd) {
    start("zephrin");
    // All six slots are filled, though the address and port are the first two, to show that the
    // record keeps the other texts unchanged.
    char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {"192.0.2.10", "3260", "third", "fourth", "fifth", "sixth"};
    ASSERT_EQ(
        VOKA_do_action(tree.tag(kLhba + "Discovery"), tree.tag(kDiscovery + "AddSendTargetPortal"), params, nullptr),
        0);

    VOKA_persistency_info info{};
    ASSERT_EQ(VOKA_get_persistence_info(tree.tag(kDiscovery + "SendTargetPortal0"), &info), 0);
    EXPECT_EQ(tree.name_of(info.action), "AddSendTargetPortal");
    EXPECT_THAT(std::vector<std::string>(std::begin(info.params), std::end(info.params)),
                testing::ElementsAre("192.0.2.10", "3260", "third", "fourth", "fifth", "sixth"));
}

TEST_F(SendTargets, APortalAndItsLineGoTogether) {
    start_with_portal("zephrin");
    block("temp_stp.txt");
    EXPECT_EQ(add_send_target_portal("192.0.2.11"), failed(319));
    EXPECT_EQ(delete_instance(kDiscovery + "DeleteSendTargetPortal"), failed(319));
    // Neither half happened alone: the refused add left no second instance, and the refused delete
    // kept the first.
    EXPECT_THAT(tree.instances(kDiscovery + "SendTargetPortal"), testing::ElementsAre(0));

    sim::remove_path("/etc/opt/voka/temp_stp.txt");
    // With the file gone the delete finds no line to take out. It fails with 29, not 319, and the
    // portal stays in the tree.
    sim::remove_path(kPortalFile);
    EXPECT_EQ(delete_instance(kDiscovery + "DeleteSendTargetPortal"), failed(29));
    EXPECT_THAT(tree.instances(kDiscovery + "SendTargetPortal"), testing::ElementsAre(0));

    // The file now names a portal that the tree lacks, and lacks the one that the tree has. The
    // add is refused as a duplicate on the strength of the file, and the discovery fails before a
    // login is sent.
    sim::write_file(kPortalFile, kKey + "192.0.2.12,3260,,Yes,Yes,None,None,None,,,,\n");
    EXPECT_EQ(add_send_target_portal("192.0.2.12"), failed(22));
    EXPECT_EQ(discover(), failed(131));
    EXPECT_THAT(requests(6, 23), IsEmpty());
}

TEST_F(SendTargets, A129thPortalIsRefusedAsOneTooMany) {
    boot("zephrin");
    std::string lines;
    for (int n = 0; n < 128; ++n) {
        lines += kKey + "192.0.2." + std::to_string(n + 1) + ",3260,,Yes,Yes,None,None,None,,,,\n";
    }
    sim::write_file(kPortalFile, lines);
    start();
    ASSERT_EQ(tree.instances(kDiscovery + "SendTargetPortal").size(), 128U);
    const Outcome refused = add_send_target_portal("192.0.2.200");
    EXPECT_EQ(refused, failed(175));
    EXPECT_EQ(refused.message, "The Target count exceeded the configured maximum limit.");
    EXPECT_EQ(sim::read_file(kPortalFile), lines);
}

TEST_F(SendTargets, APortalFindsItsLineHoweverThatSpellsTheAddress) {
    boot("zephrin");
    const auto line = [](const char* address) { return kKey + address + ",3260,,Yes,Yes,None,None,None,,,,\n"; };
    // One address is padded with zeros, the other shortened with ::. The discovery uses the first
    // and the delete the second, and either would miss its line if the texts were compared as they
    // stand.
    sim::write_file(kPortalFile, line("192.000.002.010") + line("2001:db8::10"));
    start();
    EXPECT_EQ(discover(), succeeded());
    EXPECT_EQ(delete_instance(kDiscovery + "DeleteSendTargetPortal", 1), succeeded());
    EXPECT_EQ(sim::read_file(kPortalFile), line("192.000.002.010"));
}

TEST_F(SendTargets, DiscoveryLogsInAsksAndLogsOut) {
    start_with_portal("vx3");
    EXPECT_EQ(tree.run(kPortal + "DiscoverTargets", {{"TargetName", "iqn.no good"}}), failed(30));
    // The name in upper case picks disk1 and nothing else, hence one target. The discovery without
    // a name then adds the other and does not repeat disk1.
    EXPECT_EQ(tree.run(kPortal + "DiscoverTargets", {{"TargetName", "IQN.2000-01.TEST:DISK1"}}), succeeded());
    EXPECT_EQ(tree.get(kTarget + "TargetISCSIName"), kDisk1);
    EXPECT_EQ(target_count(), 1U);
    EXPECT_EQ(discover(), succeeded());
    EXPECT_EQ(target_count(), 2U);
    EXPECT_EQ(tree.get(kTarget + "TargetType"), "Discovered");
    EXPECT_THAT(initiator().sessions, IsEmpty());
    EXPECT_FALSE(sim::file_exists(kTargetFile));

    // This is the login of the last discovery, the one without a target name.
    const sim::Image login = last_request(6, 23).payload;
    EXPECT_EQ(login.text(0, 224), "iSCSI");
    EXPECT_EQ(login.u32(508), 0x11U);
    EXPECT_EQ(login.u32(520), 0xFFFFFFFFU);
    EXPECT_EQ(login.u16(524), 1);
    EXPECT_EQ(login.text(1128, 224), initiator().name);
    EXPECT_EQ(login.text(1352, 32), initiator().alias);
    EXPECT_EQ(login.bytes(1384, 36), sim::Bytes(36));
}

TEST_F(SendTargets, AFailedDiscoveryStillLogsOut) {
    start_with_portal("zephrin");
    // The login is answered, but with an altered word at offset 4. The discovery counts that as a
    // failure and does not go on to ask for the targets.
    patch(6, 23, [](sim::Request& request) { request.answer.put_u32(4, 0x100); }).once();
    EXPECT_EQ(discover(), failed(131));
    EXPECT_THAT(requests(6, 33), IsEmpty());
    fail(6, 33, 1).once();
    const Outcome refused = discover();
    EXPECT_TRUE(refused.result != 0 && refused.status == 131) << refused;
    // One logout for each of the two failed discoveries, the one whose login answer was altered
    // and the one whose request for the targets failed.
    EXPECT_EQ(requests(6, 24).size(), 2U);
    EXPECT_THAT(initiator().sessions, IsEmpty());

    // Both results show when the logout fails too: 116 of the request, 213 of the logout.
    fail(6, 33, 1).once();
    fail(6, 24, 1, 30).once();
    // The two results are joined bit by bit: 116 | 213 is 245. The status stays 131.
    EXPECT_EQ(discover(), returned(116 | 213, 131));
}

TEST_F(SendTargets, ADiscoveryThatTheFirmwareRefusesSaysSo) {
    start_with_portal("zephrin");
    fail(6, 23, 1).once();
    EXPECT_EQ(discover(), returned(116, 131));  // the login's own status is the result
    fail(1, 58, 1).once();
    EXPECT_EQ(discover(), failed(131));
    // Neither refusal may be followed by a request for targets, as there is no discovery session
    // to ask in.
    EXPECT_THAT(requests(6, 33), IsEmpty());
}

TEST_F(SendTargets, AZephrinFetchesWhatDidNotFit) {
    start_with_portal("zephrin", 250);
    EXPECT_EQ(discover(), succeeded());
    EXPECT_EQ(target_count(), 250U);
    // The first answer had room for 246 of the 250 targets. The second request goes on at 246 and
    // asks for the remaining 512 - 246 = 266 places.
    const sim::Image rest = last_request(6, 34).payload;
    EXPECT_EQ(rest.u16(0), 246);
    EXPECT_EQ(rest.u16(2), 512 - 246);
}

TEST_F(SendTargets, OtherChipsKeepWhatDidFit) {
    start_with_portal("ryn", 250);
    EXPECT_EQ(discover(), succeeded());
    // The same 250 targets as above, but no second request follows, so the last four are left out
    // without an error.
    EXPECT_EQ(target_count(), 246U);
    EXPECT_THAT(requests(6, 34), IsEmpty());
}

TEST_F(SendTargets, AVxHolds128Targets) {
    start_with_portal("vx2", 130);
    EXPECT_EQ(discover(), succeeded());
    // Two of the 130 are dropped quietly by the discovery, whereas an explicit add to the full
    // table is refused with 175.
    EXPECT_EQ(target_count(), 128U);
    EXPECT_EQ(add_target("iqn.one.more"), failed(175));
}

TEST_F(SendTargets, AnAddressListedTwiceForANewTargetIsOnePortal) {
    start_with_portal("ryn");
    // Two instances of one portal would share its saved line: deleting either would take the other's.
    storage().targets[0].portals = {{"192.0.2.10", 3260, 1}, {"192.0.2.10", 3260, 2}, {"192.0.2.11", 3261}};
    EXPECT_EQ(discover(), succeeded());
    EXPECT_EQ(tree.instances(kTarget + "TargetPortal"), (std::vector<int>{0, 1}));
    EXPECT_EQ(tree.get(kTarget + "TargetPortal0/PortalGroupTag"), "1");
    EXPECT_EQ(tree.get(kTarget + "TargetPortal1/TargetIPAddress"), "192.0.2.11");
}

TEST_F(SendTargets, UnsafeNamesAndEntriesPastTheBufferAreSkipped) {
    start_with_portal("ryn");
    // A comma would split the field in a saved line, and a slash would split a path in the tree.
    // Such names are passed over while disk1 beside them is still taken.
    storage().targets[0].name = "iqn.a,b";
    storage().add("../escape");
    storage().add("iqn.endless");
    // The count claims far more entries than were sent. Offset 4 + 3 * 260 = 784 is the start of
    // the fourth entry, iqn.endless, and the value put there leads outside the answer.
    patch(6, 33, [](sim::Request& request) {
        request.answer.put_u32(0, 0xFFFFFFFF);
        request.answer.put_u32(4 + 3 * 260, 0x08000000);
    });
    EXPECT_EQ(discover(), succeeded());
    EXPECT_EQ(target_count(), 1U);
    EXPECT_EQ(tree.get(kTarget + "TargetISCSIName"), kDisk1);
}

TEST_F(SendTargets, ARefreshGoesOnPastAPortalThatDoesNotAnswer) {
    start("zephrin");
    add_send_target_portal("192.0.2.99");
    add_send_target_portal();
    initiator().add_session(kDisk1).status = sim::Session::kOpen;
    const Outcome outcome = tree.run(kDiscovery + "RefreshAvailableTargets");
    EXPECT_EQ(outcome, failed(79));
    // The failing portal comes first, so the two targets found below show that the second was
    // still asked.
    EXPECT_EQ(outcome.message, "1 out of 2 SendTargetsPortals are failed to discover targets.");
    EXPECT_EQ(target_count(), 2U);
    EXPECT_EQ(tree.instances(kTarget + "LUN").size(), 2U);
}

TEST_F(SendTargets, ANewClientGivesTargetsWithoutASessionTheDefaultTimeout) {
    start_with_portal("zephrin");
    add_target();
    discover();
    adapter().state<sim::ControllerAttributes>().default_extended_timeout = 77;
    ASSERT_EQ(backend_client_init(1), 0);
    // Target0 was added and has a persistent login, so it keeps its 30. Target1 was only
    // discovered, and takes the 77 that the new client reads.
    EXPECT_EQ(tree.get(kTarget + "ETO"), "30");
    EXPECT_EQ(tree.get(kLhba + "Target1/ETO"), "77");
}

TEST_F(SendTargets, ANewClientKeepsTheTimeoutsWhenTheAdapterAnswersWhatNoAdapterSays) {
    start_with_portal("zephrin");
    add_target();
    discover();
    const std::string shown = tree.get(kLhba + "Target1/ETO");
    // What every read of a function that has left the bus gives.
    patch(1, 32, [](sim::Request& request) { request.answer.fill(0, request.answer.size(), 0xff); });
    // The request itself is answered, so the client has to judge the content. It logs a failed
    // read and keeps the timeout shown before.
    ASSERT_EQ(backend_client_init(1), 0);
    EXPECT_EQ(tree.get(kLhba + "Target1/ETO"), shown);
    EXPECT_THAT(log_entries(), testing::Contains("ERROR:ioctl_fetch_controller_attribs for ETO failed"));
}

}  // namespace
}  // namespace voka::test
