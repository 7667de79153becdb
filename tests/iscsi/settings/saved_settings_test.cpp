/*
 * Changes the adapter's options through the tree on a simulated host and checks what reaches the
 * saved option, target and portal files, and what a later start brings back from them. Tests that
 * plant file content for the first start call boot() first and start() after it, because the start
 * reads, prunes and completes the files. Others edit a file under a running client and read the
 * result at once. The last ones block the temporary file, hold an edit open in a second process or
 * kill a writer halfway, and expect the saved file to stay whole.
 */
#include <sys/resource.h>

#include <csignal>
#include <thread>

#include "frame/saved_files.hpp"
#include "host/saved_file.hpp"
#include "iscsi/settings/fixture.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "sim/firmware/initiator_settings.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

// Nine fields: five with a value and, after the four commas, four empty ones. A target's line goes
// on after them, so it adds its own comma first, as in kDefaults + ",Static,True".
const std::string kDefaults = "Yes,Yes,None,None,None,,,,";

using SavedSettings = InitiatorSettings;

TEST_F(SavedSettings, TheFirstStartWritesDefaultsAndMarksTheAdapter) {
    // Cleared between the boot and the start, so the 2 expected at the end can only have been
    // written by the start.
    boot("zephrin").adapter().state<sim::ConfigSignature>().source = 0;
    start();
    EXPECT_EQ(sim::read_file(kOptionsFile),
              kKey + kDefaults + "\nTarvex0,iSCSIPhysicalHBA1,LogicalHBA0," + kDefaults + "\n");
    EXPECT_TRUE(is_private(kOptionsFile));
    EXPECT_FALSE(sim::file_exists(kTargetFile));
    EXPECT_EQ(adapter().state<sim::ConfigSignature>().source, 2U);
}

TEST_F(SavedSettings, EveryLevelSurvivesARestartAndAReboot) {
    start("zephrin");
    // The same names and secrets are given to the target and the portal below. The discovery and
    // the open session after the restarts therefore depend on the restored secrets, which the tree
    // comparison does not show.
    storage().find(kDisk0)->policy.incoming = {"for-target", "target-secret"};
    storage().discovery.incoming = {"for-portal", "portal-secret"};
    ASSERT_EQ(add_target(), succeeded());
    ASSERT_EQ(add_send_target_portal(), succeeded());
    ASSERT_EQ(add_send_target_portal("2001:db8::10", "3261"), succeeded());
    EXPECT_EQ(tree.set(kInitiatorOptions + "ImmediateData", "No"), succeeded());
    EXPECT_EQ(tree.set(kTargetOptions + "HeaderDigest", "CRC32C"), succeeded());
    EXPECT_EQ(tree.set(kPortalOptions + "DataDigest", "CRC32C"), succeeded());
    // The percent sign is deliberate: a restore that used the saved text as a format string would
    // not give 100%s back.
    EXPECT_EQ(one_way_chap(kInitiatorOptions, "100%s", "default-secret"), succeeded());
    EXPECT_EQ(one_way_chap(kTargetOptions, "for-target", "target-secret"), succeeded());
    EXPECT_EQ(one_way_chap(kPortalOptions, "for-portal", "portal-secret"), succeeded());

    const auto options = [&](const std::string& group) {
        // The name first: a target's has no handler of its own, and shows what the start restored.
        std::string shown = tree.get(group + "Authentication/TargetCHAPName");
        for (const char* name : {"ImmediateData", "HeaderDigest", "DataDigest"}) shown += " " + tree.get(group + name);
        return shown;
    };
    // The reboot follows the restart on the same host, so it works on the files as the restarted
    // client left them.
    for (const auto again : {&SimulatedHost::restart, &SimulatedHost::reboot}) {
        (this->*again)();
        EXPECT_EQ(options(kInitiatorOptions), "100%s No None None");
        EXPECT_EQ(options(kTargetOptions), "for-target Yes CRC32C None");
        EXPECT_EQ(options(kPortalOptions), "for-portal Yes None CRC32C");
        // The second function was given nothing. Its CHAP name is empty, which leaves just the
        // separating blank at the front.
        EXPECT_EQ(options("Tarvex0/iSCSIPhysicalHBA1/LogicalHBA0/InitiatorLoginOptions/"), " Yes None None");
        // The address comes back written out in upper case: the :: of 2001:db8::10 becomes five
        // groups of zeros, eight groups in all.
        EXPECT_EQ(tree.get(kDiscovery + "SendTargetPortal1/IPAddress"), "2001:0DB8:0000:0000:0000:0000:0000:0010");
        EXPECT_EQ(tree.get(kDiscovery + "SendTargetPortal1/PortNumber"), "3261");
        EXPECT_EQ(tree.run(kPortal + "DiscoverTargets"), succeeded());
    }
    EXPECT_EQ(tree.get(kTarget + "Session0/SessionStatus"), "Open");
    for (const auto& file : {kTargetFile, kPortalFile, kOptionsFile}) EXPECT_TRUE(is_private(file)) << file;
}

TEST_F(SavedSettings, OnlyTheAdapterThatAnotherToolConfiguredLosesItsOptions) {
    start("full");
    const std::string second = "Tarvex1/iSCSIPhysicalHBA0/LogicalHBA0/InitiatorLoginOptions/HeaderDigest";
    tree.set(kInitiatorOptions + "HeaderDigest", "CRC32C");
    tree.set(second, "CRC32C");

    // An unread signature keeps the options, and is not marked over: the next start that reads it decides.
    adapter(1).state<sim::ConfigSignature>().source = 5;
    fail(1, 78, 1);
    restart();
    EXPECT_EQ(tree.get(second), "CRC32C");
    EXPECT_EQ(adapter(1).state<sim::ConfigSignature>().source, 5U);

    // With the failure lifted, this start can read the 5 and drops the options of the second
    // adapter alone.
    behave();
    restart();
    EXPECT_EQ(tree.get(kInitiatorOptions + "HeaderDigest"), "CRC32C");
    EXPECT_EQ(tree.get(second), "None");
}

TEST_F(SavedSettings, AStartDropsItsOwnUnusableLinesAndMakesTheFilePrivate) {
    boot("vx3");
    // `leading` ends with the port. The two commas after it leave the qualifier empty, as in the
    // line of a portal, and the initiator's name follows.
    const auto line = [](const std::string& leading) { return leading + ",,iqn.me," + kDefaults + ",Static,True\n"; };
    // Both lines must survive. The first is complete, though its target is unknown here. The
    // second has port 0 like the dropped iqn.a, but it belongs to Tarvex9, and a start judges the
    // lines of its own adapters.
    const std::string kept = line(kKey + "iqn.unknown,192.0.2.10,3260") +
                             line("Tarvex9,iSCSIPhysicalHBA0,LogicalHBA0,iqn.other,192.0.2.10,0");
    sim::write_file(kTargetFile, line(kKey + "iqn.a,192.0.2.10,0") + kept + line(kKey + "iqn.b,,3260"));
    sim::write_file(kOptionsFile, kKey + kDefaults + "\nTarvex0,iSCSIPhysicalHBA1,LogicalHBA0," + kDefaults + "\n");
    start();
    EXPECT_EQ(sim::read_file(kTargetFile), kept);
    EXPECT_TRUE(is_private(kTargetFile) && is_private(kOptionsFile));
    // The line of iqn.unknown stays in the file and still makes no target in the tree.
    EXPECT_TRUE(tree.instances(kLhba + "Target").empty());
}

TEST_F(SavedSettings, ARestoreThatMeetsAFailureSaysWhereInItsOwnName) {
    start("zephrin");
    ASSERT_EQ(tree.set("VOKADebugLevel", "5"), succeeded());
    // Port 0 makes this a line that the start drops, so the restart has to rewrite the file and
    // runs into the blocked temporary file.
    sim::write_file(kTargetFile, kKey + "iqn.a,192.0.2.10,0,,iqn.me," + kDefaults + ",Static,True\n");
    block("temp_tgt.txt");
    fail(2, 10, 1);
    // Emptied so that the text checked below comes from the restart.
    sim::write_file("/var/opt/quenmar/voka/logs/voka2d.log", "");
    restart();
    EXPECT_THAT(log_text(), testing::HasSubstr("INFO:VOKA_set_lhba_prop:updating lhba properties failed.\n"));
    // The lock was had: only the copy could not be written.
    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("Failed to get a file lock for temp_tgt.txt")));
}

TEST_F(SavedSettings, ATargetsOptionChangesTheLinesOfItsPortalsButNotOfItsLogins) {
    start("zephrin");
    add_target();
    ASSERT_EQ(tree.run(kTarget + "Login"), succeeded());
    const auto line = [](const std::string& name, const std::string& portal, const char* immediate_data) {
        return kKey + name + "," + portal + ",iqn.me,Yes," + immediate_data + ",None,None,None,,,,,Static,True\n";
    };
    // Four lines that differ in what must follow the change: the login of qualifier 0 stays, the
    // two portals of kDisk0 take `own`, and the third line stays because its target's name only
    // begins like kDisk0. A match by prefix, or one that ignored the qualifier, would change a
    // wrong line.
    const auto file = [&](const char* own) {
        return line(kDisk0, "192.0.2.10,3260,0", "Yes") + line(kDisk0, "192.0.2.10,3260,", own) +
               line(kDisk0 + "0", "192.0.2.10,3260,", "Yes") + line(kDisk0, "192.0.2.11,3260,", own);
    };
    sim::write_file(kTargetFile, file("Yes"));
    EXPECT_EQ(tree.set(kTargetOptions + "ImmediateData", "No"), succeeded());
    EXPECT_EQ(sim::read_file(kTargetFile), file("No"));
    EXPECT_EQ(tree.get(kTargetOptions + "ImmediateData"), "No");
}

TEST_F(SavedSettings, ATargetsTypeComesFromItsFirstLineAndAtMost34Characters) {
    start("zephrin");
    add_target();
    const std::string tail = ",iqn.me,Yes,Yes,None,None,None,,,,,";
    const std::string type(40, 'D');
    // The login's line stands first with a type of 40 letters, the portal's second with Static.
    // The get takes the first and cuts it to 34. No restart is needed between the write and the
    // get.
    sim::write_file(kTargetFile, kKey + kDisk0 + ",192.0.2.10,3260,0" + tail + type + ",True\n" + kKey + kDisk0 +
                                     ",192.0.2.10,3260," + tail + "Static,False\n");
    EXPECT_EQ(tree.get(kTarget + "TargetType"), type.substr(0, 34));
}

TEST_F(SavedSettings, TheInitiatorReadsItsLastLineAndNeedsItsFile) {
    start("vx2");
    // The second line is in lower case, stops after two options and has no line feed. It still
    // wins over the complete line before it, so the key is compared without case and the last
    // match counts.
    sim::write_file(kOptionsFile, kKey + kDefaults + "\ntarvex0,iscsiphysicalhba0,logicalhba0,No,No");
    EXPECT_EQ(tree.get(kInitiatorOptions + "ImmediateData"), "No");

    sim::remove_path(kOptionsFile);
    EXPECT_EQ(tree.try_get(kInitiatorOptions + "ImmediateData"), failed(1));
    // A change does not create the file anew: it fails like the read, and the file stays absent.
    EXPECT_EQ(tree.set(kInitiatorOptions + "ImmediateData", "Yes"), failed(1));
    EXPECT_FALSE(sim::file_exists(kOptionsFile));
}

TEST_F(SavedSettings, TheInitiatorLacksItsFileAlsoWhileAnotherProcessHoldsTheFilesLock) {
    start("vx2");
    sim::remove_path(kOptionsFile);
    // Static, like wait_for below, because `hold` captures nothing and could not use plain locals.
    static constexpr char kHeld[] = "/tmp/lock-held";
    static constexpr char kDone[] = "/tmp/reader-done";
    static const auto wait_for = [](const char* path) {
        while (!sim::file_exists(path)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // Another process's edit of the missing file, which is then refused.
    SecondClient holder([&] {
        const SavedFile file{kOptionsFile.c_str(), "/etc/opt/voka/temp_logopts.txt", SavedFile::kSecret};
        const auto hold = [](Lines&) {
            sim::write_file(kHeld, "");
            wait_for(kDone);
            return kFailed;
        };
        EXPECT_EQ(file.edit(hold), kFailed);
    });
    // The read must not begin before the other process is inside its edit, or the two would not
    // meet.
    wait_for(kHeld);
    // The edit ends only after kDone is written below, so a read that waited for the lock would
    // hang here instead of failing with 1.
    EXPECT_EQ(tree.try_get(kInitiatorOptions + "ImmediateData"), failed(1));
    sim::write_file(kDone, "");
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_FALSE(sim::file_exists(kOptionsFile));
}

TEST_F(SavedSettings, PuttingBackMovedLinesLeavesAFileThatTheEditMadeMissing) {
    start("zephrin");
    ASSERT_FALSE(sim::file_exists(kTargetFile));
    const Fields key = {"Tarvex0", "iSCSIPhysicalHBA0", "LogicalHBA0", kDisk0, "192.0.2.10", "3260", "1"};
    Fields line = key;
    line.resize(kSavedTargetFields);
    // Keeps what the add found, here no file at all. Putting that back has to remove the file
    // again, where writing the old lines back would leave an empty one.
    SavedFile::Before before;
    ASSERT_EQ(kTargetTable.add(key, line, &before), kSuccess);
    ASSERT_TRUE(sim::file_exists(kTargetFile));
    // The login whose line the edit made keeps its old one in the firmware: none.
    EXPECT_EQ(kTargetTable.put_back_moved({key}, 0, before), kSuccess);
    EXPECT_FALSE(sim::file_exists(kTargetFile));
}

TEST_F(SavedSettings, AFailedWriteFailsTheChange) {
    start("zephrin");
    block("temp_logopts.txt");
    EXPECT_EQ(tree.set(kInitiatorOptions + "DataDigest", "CRC32C"), failed(319));
    EXPECT_EQ(one_way_chap(kInitiatorOptions, "user", "twelve-chars"), failed(319));
    // The refused value must not show in the tree either: both reads give what was there before.
    EXPECT_EQ(tree.get(kInitiatorOptions + "DataDigest"), "None");
    EXPECT_EQ(tree.get(kInitiatorOptions + "Authentication/AuthenticationMethod"), "None");
}

TEST_F(SavedSettings, AProcessKilledDuringARewriteLeavesTheOldFileOrTheNew) {
    start("zephrin");
    // Past the adapter's lock, which a killed process would keep.
    Node& options = *internal_get_node_path("ROOT/" + kLhba + "InitiatorLoginOptions", Kind::group);
    const std::string before = sim::read_file(kOptionsFile);
    internal_set_property(options, "DataDigest", "CRC32C");
    const std::string after = sim::read_file(kOptionsFile);
    ASSERT_NE(before, after);

    // The kernel ends this one when half of the new content is written.
    SecondClient half_way([&] {
        // Half the old size is less than the new content needs, as that differs by CRC32C in place
        // of None. The write is thus sure to cross the limit partway.
        const rlimit half{before.size() / 2, before.size() / 2};
        const rlimit nothing{};
        // SIGXFSZ dumps core by default. A limit of zero keeps the test from leaving a core file.
        setrlimit(RLIMIT_CORE, &nothing);
        setrlimit(RLIMIT_FSIZE, &half);
        internal_set_property(options, "DataDigest", "None");
    });
    EXPECT_EQ(half_way.wait(), 128 + SIGXFSZ);
    // The partial content went to the temporary file, so the saved one still holds the last
    // complete change.
    EXPECT_EQ(sim::read_file(kOptionsFile), after);
    EXPECT_TRUE(is_private("/etc/opt/voka/temp_logopts.txt"));

    // Twenty kills after 0 to 19 milliseconds hit the endless rewriting at different points. A
    // file cut short or mixed would equal neither of the two contents.
    for (int delay = 0; delay < 20; ++delay) {
        SecondClient writer([&] {
            for (bool on = false;; on = !on) internal_set_property(options, "DataDigest", on ? "CRC32C" : "None");
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        writer.kill();
        EXPECT_THAT(sim::read_file(kOptionsFile), testing::AnyOf(before, after));
    }
    // A new start has to work past whatever the killed writers left behind, and then write the
    // file normally.
    restart();
    EXPECT_EQ(tree.set(kInitiatorOptions + "DataDigest", "None"), succeeded());
    EXPECT_EQ(sim::read_file(kOptionsFile), before);
}

}  // namespace
}  // namespace voka::test
