// LUNs and the SCSI commands that reach them.
#include <functional>

#include "iscsi/sessions/fixture.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// Both helpers go through the tree's actions with text parameters, as a client would. Writes are
// bound to LUN 1, so a test that wants a write to fail has to upset that LUN.
class Luns : public InitiatorSessions {
protected:
    Outcome rescan() const { return tree.run(kTarget + "ReScanLUNS"); }
    Outcome write(const std::string& first_block, const std::string& count) const {
        return tree.run(kTarget + "LUN1/SCSIWrite", {{"StartBlockAddress", first_block}, {"Count", count}});
    }
};

TEST_F(Luns, ASizeIsShownInTheUnitThatSuitsIt) {
    start_logged_in();
    const struct {
        std::uint64_t blocks;
        std::uint32_t block_size;
        const char* size;
    } cases[] = {{2, 500, "1000 Bytes"},          {2, 512, "1.00 KB"},
                 {384, 4096, "1.50 MB"},          {2097152, 512, "1.00 GB"},
                 {0xFFFFFFFF, 512, "2048.00 GB"}, {0x180000000, 512, "3.00 TB"}};
    // The disk is altered between reads with no refresh, so the size has to be fetched from the
    // LUN on each get.
    for (const auto& disk : cases) {
        disk0().luns[0].blocks = disk.blocks;
        disk0().luns[0].block_size = disk.block_size;
        EXPECT_EQ(tree.get(kTarget + "LUN0/LUNSize"), disk.size);
        EXPECT_EQ(tree.get(kTarget + "LUN0/BlockSize"), std::to_string(disk.block_size));
    }
}

TEST_F(Luns, AWriteGoesWhereItWasToldOrFails) {
    start_logged_in();
    EXPECT_EQ(write("0x10", "1"), succeeded());
    EXPECT_EQ(write("291", "127"), succeeded());
    using Write = sim::LogicalUnit::Write;
    // Block numbers may be written in hex or decimal: 0x10 arrives as 16 and 291 as 0x123.
    EXPECT_THAT(disk0().luns[1].writes, ElementsAre(Write{16, 1}, Write{0x123, 127}));

    clear_history();
    // 127 blocks just passed and 128 is one too many. It is turned down before any command is
    // sent.
    EXPECT_EQ(write("0", "128"), failed(7));
    EXPECT_EQ(sent(kPassThrough), 0U);
    disk0().luns[1].check_condition = true;
    EXPECT_EQ(write("0", "1"), failed(1));
    // Two commands for one write: the first refusal is tried once more before the action gives up.
    EXPECT_EQ(sent(kPassThrough), 2U);
    EXPECT_EQ(tree.run(kTarget + "LUN1/StdInquiry"), failed(1));
    EXPECT_EQ(tree.try_get(kTarget + "LUN1/BlockSize"), failed(1));
    EXPECT_EQ(tree.try_get(kTarget + "LUN1/DeviceVendorName"), failed(1));
    EXPECT_EQ(tree.run(kTarget + "LUN0/StdInquiry"), succeeded());
    // Here the request itself fails instead of the LUN answering with a refusal, and the status is
    // 90 where the refusal gave 1.
    fail(kIscsi, kPassThrough, 1);
    EXPECT_EQ(write("0", "1"), returned(90, 90));
}

// A LUN refuses the first command after a reset; the second try that succeeds leaves no status of the first behind.
TEST_F(Luns, ACommandThatSucceedsOnItsSecondTryLeavesNoStatus) {
    start_logged_in();
    const std::pair<std::string, std::function<Outcome()>> calls[] = {
        {"write", [&] { return write("0", "1"); }},
        {"inquiry", [&] { return tree.run(kTarget + "LUN1/StdInquiry"); }},
        {"block size", [&] { return tree.try_get(kTarget + "LUN1/BlockSize"); }},
        {"vendor", [&] { return tree.try_get(kTarget + "LUN1/DeviceVendorName"); }},
    };
    for (const auto& [name, call] : calls) {
        clear_history();
        // One failure per call, with the history cleared before it, so at least two commands show
        // that the success really came from a second try.
        fail(kIscsi, kPassThrough, 1).once();
        EXPECT_EQ(call(), succeeded()) << name;
        EXPECT_GE(sent(kPassThrough), 2U) << name;
    }
}

TEST_F(Luns, ARescanAsksOnlySessionsInServiceAndSaysWhatItMissed) {
    sim::Session& session = start_logged_in();
    // A session that is not in service is skipped without a command, and that alone does not spoil
    // the result.
    session.status = sim::Session::kLoginFailed;
    EXPECT_EQ(rescan(), succeeded());
    EXPECT_EQ(sent(kPassThrough), 0U);

    session.status = 0x40;  // in recovery
    EXPECT_EQ(rescan(), succeeded(90));
    // The recovering session is asked but yields nothing, so its LUNs leave the tree and the
    // notice 90 says the list is incomplete.
    EXPECT_THAT(luns(), IsEmpty());
    ASSERT_EQ(log_out(), succeeded());
    // With no session left there is nothing to scan, which has a notice of its own, 42.
    EXPECT_EQ(rescan(), succeeded(42));
}

// A replayed link to a LUN makes the tree refuse the purge that follows a logout: the logout is not sent, so the
// target's LUNs are not left to a session that has gone.
TEST_F(Luns, ALogoutWhoseLunALinkStandsForChangesNothingAndSaysWhy) {
    start_logged_in();
    ASSERT_THAT(luns(), Not(IsEmpty()));
    const std::vector<int> before = luns();
    ASSERT_EQ(restore_saved("SYMLINK|Kept|ROOT|ROOT/" + kTarget + "LUN0\n"), succeeded());
    clear_history();
    EXPECT_EQ(log_out(), returned(4, 4));
    EXPECT_EQ(sent(kLogout), 0U);
    EXPECT_THAT(initiator().sessions, SizeIs(1));
    EXPECT_THAT(sessions(), ElementsAre(0));
    EXPECT_EQ(luns(), before);
}

TEST_F(Luns, ASessionGivesAtMost255WhateverItsListClaims) {
    start_logged_in();
    disk0().luns = storage().add("iqn.2000-01.test:many", 300).luns;
    // The list's length field now claims far more than the 300 LUNs that exist, so the count
    // cannot be taken from it unchecked.
    patch(kIscsi, kPassThrough, [](sim::Request& request) { request.answer.put_u32(292, 0xFFFFFFFF); });
    EXPECT_EQ(rescan(), succeeded());
    EXPECT_THAT(luns(), SizeIs(255));
    // Instances are numbered from 0, so the 255th is LUN254, and 254 is the fe in the second byte
    // of its number.
    EXPECT_EQ(tree.get(kTarget + "LUN254/LUNNumber"), "00fe000000000000");
}

TEST_F(Luns, ARefreshRescansTheMakersHostsOnlyWhenTheLunsChanged) {
    start_logged_in();
    const std::string own = adapter().iscsi().scsi_host_directory() + "/scan";
    // A host of a different driver, told apart by its proc_name. Its scan file must stay empty
    // throughout.
    const std::string foreign = "/sys/class/scsi_host/host99/";
    sim::make_directories(foreign);
    sim::write_file(foreign + "proc_name", "ahci\n");
    sim::write_file(foreign + "scan", "");

    refresh_target();
    EXPECT_EQ(sim::read_file(own), "");
    // Renumbering a LUN keeps the count at two, so the change must be noticed from the numbers.
    // The wildcard scan, meaning any channel, target and LUN, is then written to the adapter's own
    // host.
    disk0().luns[1].number = 7;
    refresh_target();
    EXPECT_EQ(sim::read_file(own), "- - -");
    EXPECT_EQ(sim::read_file(foreign + "scan"), "");
    EXPECT_THAT(tool_runs(), IsEmpty());
}

}  // namespace
}  // namespace voka::test
