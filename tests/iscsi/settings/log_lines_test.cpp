#include "iscsi/settings/fixture.hpp"
#include "sim/channel/message.hpp"

namespace voka::test {
namespace {

using testing::IsSupersetOf;

/// The log lines of the target, portal and discovery actions, as their level tag and text.
class TargetLogLines : public InitiatorSettings {
protected:
    void start_logging(std::string_view host_name) {
        start(host_name);
        ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
        clear_log();
    }
    /// The lines written since the last call, without time and process.
    static std::vector<std::string> lines() {
        std::vector<std::string> found;
        std::istringstream text(log_text().substr(seen_));
        seen_ = log_text().size();
        for (std::string line; std::getline(text, line);) {
            const std::size_t at = line.find(",   ");
            if (at != std::string::npos) found.push_back(line.substr(at + 4));
        }
        return found;
    }
    static void clear_log() { seen_ = log_text().size(); }

    static inline std::size_t seen_ = 0;
};

TEST_F(TargetLogLines, NameTheRoutinesOfTheActions) {
    start_logging("zephrin");
    // 252 targets: 246 fit the first answer.
    for (int n = 0; n < 250; ++n) storage().add("iqn.2000-01.test:more" + std::to_string(n), 0);

    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a first target",
         [&] { add_target(); },
         {"ERROR:VOKA_check_for_duplicate_tgt:Failed to open file.", "INFO:do_AddTarget:isid = 0"}},
        {"a second portal",
         [&] {
             tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}});
         },
         {"INFO:do_AddTargetPortal:isid = 1"}},
        {"a delete that the firmware refuses",
         [&] {
             fail(6, 28, 1).once();
             delete_instance(kLhba + "DeleteTarget");
         },
         {"ERROR:delete_persistent:ioctl_del_persistent_target is failed"}},
        {"a lock that the file system refuses",
         [&] {
             sim::write_file(sim::kRefusedLocksFile, kTargetFile);
             EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), failed(319));
             sim::remove_path(sim::kRefusedLocksFile);
         },
         {"ERROR:voka_lock_file Failed to get file lock",
          "ERROR:VOKA_remove_entry_from_file:Failed to acquire file lock for /etc/opt/voka/temp_tgt.txt."}},
        {"a delete",
         [&] { EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), succeeded()); },
         {"VOKA_remove_entry_from_file:path = " + kKey + kDisk0}},
        {"an unreadable file",
         [&] {
             sim::remove_path(kTargetFile);
             sim::make_directories(kTargetFile);
             add_target(kDisk1);
             sim::remove_path(kTargetFile);
         },
         {"ERROR:VOKA_check_for_duplicate_tgt:Invalid buffer."}},
        {"unreadable login options of the initiator and of a send-target portal",
         [&] {
             add_send_target_portal();
             const std::vector<std::string> files{kOptionsFile, kPortalFile};
             std::vector<std::string> saved;
             for (const std::string& file : files) {
                 saved.push_back(sim::read_file(file));
                 sim::remove_path(file);
                 sim::make_directories(file);
             }
             clear_log();
             tree.try_get(kInitiatorOptions + "ImmediateData");
             tree.try_get(kPortalOptions + "ImmediateData");
             for (std::size_t i = 0; i < files.size(); ++i) {
                 sim::remove_path(files[i]);
                 sim::write_file(files[i], saved[i]);
             }
         },
         {"ERROR:VOKA_get_initiator_loginoptions:Invalid buffer.", "ERROR:VOKA_get_stploginoptions:Invalid buffer."}},
        {"a discovery that fetches the rest",
         [&] {
             add_send_target_portal();
             clear_log();
             tree.run(kPortal + "DiscoverTargets");
         },
         {"discover_targets: max_target_count = 512",
          "VOKA_sync_stp_with_file:found SenTargetPortal in file. ipaddress = 192.0.2.10,port = 3260",
          "discover_targets:additional target_count = 6"}},
    };
    for (const Case& one : cases) {
        clear_log();
        one.run();
        EXPECT_THAT(lines(), IsSupersetOf(one.expected)) << one.what;
    }
}

TEST_F(TargetLogLines, TellOfTheSessionsOnlyOnceTheTargetsOptionsAreSaved) {
    start_logging("zephrin");
    add_send_target_portal();
    tree.run(kPortal + "DiscoverTargets");
    // A discovered target without sessions, whose options were saved.
    sim::write_file(
        kTargetFile,
        kKey + kDisk0 + ",192.0.2.10,3260,,iqn.2000-01.test:initiator,Yes,Yes,None,None,None,,,,,Discovered,True\n");
    const std::string options = kTargetOptions;
    ASSERT_EQ(tree.get(kTarget + "TargetISCSIName"), kDisk0);
    const std::string no_session =
        "INFO:VOKA_update_session_authentication:There are no session to update the authentication details.";

    block("temp_tgt.txt");
    clear_log();
    EXPECT_EQ(tree.set(options + "ImmediateData", "No"), failed(319));
    EXPECT_THAT(lines(), testing::Not(testing::Contains(no_session)));

    sim::remove_path("/etc/opt/voka/temp_tgt.txt");
    EXPECT_EQ(tree.set(options + "ImmediateData", "No"), succeeded());
    EXPECT_THAT(lines(), testing::Contains(no_session));
}

TEST_F(TargetLogLines, NameTheRoutineThatTakesTheInitiatorsChapOutOfFlash) {
    start_logging("zephrin");
    ASSERT_EQ(
        tree.run(kLhba + "AddTarget", {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}),
        succeeded());
    ASSERT_EQ(tree.run(kTargetOptions + "Authentication/ConfigureCHAP", {{"AuthenticationMethod", "Mutual CHAP"},
                                                                         {"InitiatorCHAPName", "me"},
                                                                         {"InitiatorSecret", "other-secret"},
                                                                         {"TargetCHAPName", "you"},
                                                                         {"TargetSecret", "twelve-chars"}}),
              succeeded());

    fail(1, 172, 1).nth(2);  // the boot entry is written, the initiator's credentials stay
    clear_log();
    EXPECT_EQ(one_way_chap(kTargetOptions, "you", "third-secret"), succeeded(307));
    EXPECT_THAT(lines(), testing::Contains("ERROR:VOKA_delete_boottarget_tlv: Could not delete iscsi region 2"));
}

}  // namespace
}  // namespace voka::test
