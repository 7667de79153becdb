#include "iscsi/settings/fixture.hpp"
#include "sim/channel/message.hpp"
#include "sim/firmware/network.hpp"

namespace voka::test {
namespace {

using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

class FunctionErase : public InitiatorSettings {
protected:
    void start_configured(std::string_view host_name) {
        start(host_name);
        ASSERT_EQ(add_target(kDisk1), succeeded());
        ASSERT_EQ(add_target(kDisk0), succeeded());
        ASSERT_EQ(add_send_target_portal(), succeeded());
        ASSERT_EQ(tree.set(kInitiatorOptions + "DataDigest", "CRC32C"), succeeded());
        ASSERT_EQ(one_way_chap(kInitiatorOptions, "you", "twelve-chars"), succeeded());
        ASSERT_EQ(tree.run(kFunction + "iSNS/ConfigureiSNSServer", {{"IPAddress", "192.0.2.20"}}), succeeded());
        clear_history();
    }
    Outcome erase() const { return tree.run(kFunction + "EraseConfiguration"); }
    static sim::Network& network() { return adapter().iscsi().state<sim::Network>(); }

    void expect_erased() const {
        EXPECT_THAT(tree.instances(kLhba + "Target"), IsEmpty());
        EXPECT_THAT(tree.instances(kDiscovery + "SendTargetPortal"), IsEmpty());
        EXPECT_EQ(sim::read_file(kTargetFile) + sim::read_file(kPortalFile), "");
        EXPECT_THAT(sim::read_file(kOptionsFile), testing::StartsWith(kKey + "Yes,Yes,None,None,None,,,,\n"));
    }
};

TEST_F(FunctionErase, ClearsFlashFilesAndTree) {
    start_configured("zephrin");
    EXPECT_EQ(erase(), succeeded(184));
    EXPECT_EQ(last_request(1, 7).payload.hex(), "0300000006000000000000000000000000000000");
    EXPECT_THAT(tree.instances(kFunction + "iSNS/iSNSServer"), IsEmpty());
    expect_erased();
    reboot();
    expect_erased();
}

TEST_F(FunctionErase, LeavesEveryPersistentLoginItsLineUntilFlashIsErased) {
    start_configured("zephrin");
    ASSERT_EQ(initiator().sessions.size(), 2U);
    std::vector<std::string> unsaved;
    watch_logins(1, 7, unsaved);
    EXPECT_EQ(erase(), succeeded(184));
    behave();
    EXPECT_THAT(initiator().sessions, IsEmpty());
    EXPECT_THAT(unsaved, IsEmpty());
    expect_erased();
}

TEST_F(FunctionErase, ClearsOpenIscsisRecordsToo) {
    start_configured("open-iscsi");
    EXPECT_EQ(erase(), succeeded(184));
    restart();
    expect_erased();
}

TEST_F(FunctionErase, AnOpenSessionIsRefusedOnceTheRoutesAreGone) {
    start_configured("zephrin");
    ASSERT_EQ(tree.run(kLhba + "Target1/Login"), succeeded());
    ASSERT_THAT(network().routes, Not(IsEmpty()));
    clear_history();
    EXPECT_EQ(erase(), failed(41));
    EXPECT_THAT(network().routes, IsEmpty());
    EXPECT_THAT(requests(1, 7), IsEmpty());
    EXPECT_EQ(tree.instances(kLhba + "Target").size(), 2U);
}

TEST_F(FunctionErase, AFlashThatRefusesTheEraseSaysSo) {
    start_configured("zephrin");
    // The firmware's plain refusal, as the library names it.
    fail(1, 7, 1);
    EXPECT_EQ(erase(), returned(116, 116));
    EXPECT_EQ(tree.instances(kLhba + "Target").size(), 2U);
}

TEST_F(FunctionErase, SavedLinesThatCannotGoOnceFlashIsErasedLeaveTheTreeFollowingFlash) {
    start_configured("zephrin");
    // The file becomes unwritable between the check and the removal.
    patch(1, 7, [](sim::Request&) { sim::write_file(sim::kRefusedLocksFile, kTargetFile); });
    EXPECT_EQ(erase(), failed(319));
    sim::remove_path(sim::kRefusedLocksFile);
    EXPECT_THAT(initiator().sessions, IsEmpty());
    EXPECT_THAT(tree.instances(kLhba + "Target"), IsEmpty());
    EXPECT_THAT(tree.instances(kDiscovery + "SendTargetPortal"), IsEmpty());
    EXPECT_THAT(unsaved_logins(), IsEmpty());
}

TEST_F(FunctionErase, WhatFlashStillHoldsStaysInTheSavedFiles) {
    start_configured("zephrin");
    // Another function's line between this one's stays where it is.
    ASSERT_EQ(tree.run("Tarvex0/iSCSIPhysicalHBA1/LogicalHBA0/AddTarget",
                       {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}}),
              succeeded());
    ASSERT_EQ(add_target("iqn.2000-01.test:disk2"), succeeded());
    const std::string files = sim::read_file(kTargetFile) + sim::read_file(kPortalFile) + sim::read_file(kOptionsFile);
    const auto expect_kept = [&](const char* what) {
        EXPECT_EQ(tree.instances(kLhba + "Target").size(), 3U) << what;
        EXPECT_THAT(tree.instances(kDiscovery + "SendTargetPortal"), SizeIs(1)) << what;
        EXPECT_EQ(sim::read_file(kTargetFile) + sim::read_file(kPortalFile) + sim::read_file(kOptionsFile), files)
            << what;
        EXPECT_EQ(tree.get(kInitiatorOptions + "DataDigest"), "CRC32C") << what;
    };

    fail(1, 7, 1);
    EXPECT_NE(erase().result, 0);
    expect_kept("flash refuses the erase");
    behave();

    block("temp_logopts.txt");
    clear_history();
    EXPECT_EQ(erase().result, 1);
    EXPECT_THAT(requests(1, 7), IsEmpty());
    expect_kept("a saved file cannot be written");
}

}  // namespace
}  // namespace voka::test
