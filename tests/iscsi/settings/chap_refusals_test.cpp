// A CHAP or login-option change of a target that is refused at any step leaves the saved files and the firmware as
// they were; a process killed at any moment leaves every persistent login in both.
#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include "base/text.hpp"
#include "iscsi/settings/fixture.hpp"
#include "sim/machine/namespaces.hpp"
#include "tree/call.hpp"
#include "tree/lookup.hpp"

namespace voka::test {
namespace {

using testing::HasSubstr;

constexpr char kFolder[] = "/etc/opt/voka";
const std::string kFiller = std::string(kFolder) + "/filler";

/// A target with a closed boot login at its first portal and a closed login at its second (none under open-iscsi).
/// The first portal's line has CHAP; the second portal's, added after it, has the initiator's None.
class TargetChanges : public InitiatorSettings {
public:
    void set_up(const std::string& host_name) {
        boot(host_name);
        make_room();
        start();
        // Under open-iscsi a boot target is the firmware's, and takes no record.
        const bool firmware_logins = host().iscsi_driver == sim::IscsiDriver::maker;
        ASSERT_EQ(tree.run(kLhba + "AddTarget", {{"TargetName", kDisk0},
                                                 {"IPAddress", "192.0.2.10"},
                                                 {"BootTarget", firmware_logins ? "True" : "False"}}),
                  succeeded());
        ASSERT_EQ(one_way_chap(kTargetOptions, "first", "first-secret"), succeeded());
        ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
        ASSERT_THAT(sim::read_file(kTargetFile), HasSubstr(",192.0.2.11,3260,,"));
        if (firmware_logins) {
            ASSERT_EQ(tree.get(kTarget + "Session1/SessionStatus"), "Closed");
            ASSERT_EQ(login_lines().size(), 2U);
        }
        clear_history();
    }

    // ---- Changes ----

    Outcome configure_chap() const { return one_way_chap(kTargetOptions, "second", "second-secret"); }
    Outcome delete_chap() const { return tree.run(kTargetOptions + "Authentication/DeleteCHAP"); }
    Outcome set_immediate_data() const { return tree.set(kTargetOptions + "ImmediateData", "No"); }

    // ---- Refusals ----

    void block_saved_targets() { block("temp_tgt.txt"); }
    /// From now on no saved file can be written.
    void fill_disk() {
        try {
            sim::write_file(kFiller, std::string(64 * 1024, 'x'));
        } catch (const std::system_error&) {
            return;
        }
        FAIL() << "the folder is not full";
    }
    /// The firmware refuses its n-th new persistent login.
    template <unsigned n>
    void refuse_login() {
        fail(6, 27, 1).nth(n);
    }
    void refuse_boot_entry() { fail(1, 172, 1); }
    void refuse_iscsiadm() { fail_tool("iscsiadm ...", 6); }
    void refuse_the_second_setting() { fail_tool("iscsiadm ...", 6).nth(2); }

    // ---- What is compared ----

    /// Reading the method brings all of them up to date from the saved line.
    std::string target_chap() const {
        const std::string method = tree.get(kTargetOptions + "Authentication/AuthenticationMethod");
        return method + "," + tree.get(kTargetOptions + "Authentication/TargetCHAPName");
    }

    static std::string saved_files() {
        std::string shown;
        for (const std::string& path : {kTargetFile, kPortalFile, kOptionsFile}) {
            shown += path + ":\n" + (sim::file_exists(path) ? sim::read_file(path) : "(none)\n");
        }
        return shown;
    }
    /// The firmware's logins, one a line.
    static std::vector<std::string> firmware_logins() {
        std::vector<std::string> shown;
        for (const sim::Session& session : initiator().sessions) {
            shown.push_back(session.target_name + " " + session.portal.address + " " +
                            std::to_string(session.qualifier) + " flags " + std::to_string(session.flags) + " status " +
                            std::to_string(session.status) + " " + session.options.hex());
        }
        return shown;
    }
    static std::string boot_regions() {
        std::string shown;
        for (const auto& [number, image] : regions()) shown += "region " + std::to_string(number) + image.hex() + "\n";
        return shown;
    }
    /// The lines of persistent logins, which carry their qualifier, in the order of their portals.
    static std::vector<std::string> login_lines() {
        std::vector<std::string> found;
        std::istringstream file(sim::file_exists(kTargetFile) ? sim::read_file(kTargetFile) : "");
        for (std::string line; std::getline(file, line);) {
            std::size_t comma = 0;
            for (int field = 0; field < 6 && comma != std::string::npos; ++field) comma = line.find(',', comma + 1);
            if (comma != std::string::npos && line.size() > comma + 1 && line[comma + 1] != ',') found.push_back(line);
        }
        // A login made anew is saved last.
        std::ranges::sort(found);
        return found;
    }

private:
    /// The folder of the saved files gets a size of its own, so that a test can fill it.
    static void make_room() {
        ASSERT_FALSE(sim::file_exists(kFolder)) << "the library makes it at its start";
        sim::limit_space(kFolder, 64 * 1024);
    }
};

struct Refusal {
    const char* name;
    void (TargetChanges::*refuse)();
    int result;
    int status;
    /// Where the target's own lines take the change: how many persistent logins were made anew before the refusal.
    /// The others keep theirs, in the firmware and in the file.
    std::optional<std::size_t> logins_made = std::nullopt;
};

struct Change {
    const char* name;
    Outcome (TargetChanges::*run)() const;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class RefusedTargetChanges : public TargetChanges, public testing::WithParamInterface<std::tuple<Refusal, Change>> {
protected:
    void check(const std::string& host_name) {
        const auto& [refusal, change] = GetParam();
        set_up(host_name);
        const std::string files = saved_files();
        const std::vector<std::string> logins = login_lines();
        const std::vector<std::string> logins_in_firmware = firmware_logins();
        const std::string regions_before = boot_regions();
        const std::string chap = target_chap();

        (this->*refusal.refuse)();
        const Outcome outcome = (this->*change.run)();
        behave();
        sim::remove_path(kFiller);
        EXPECT_EQ(outcome, returned(refusal.result, refusal.status));
        EXPECT_FALSE(outcome.message.empty());
        if (refusal.logins_made) {
            EXPECT_NE(saved_files(), files);
            const auto made = static_cast<std::ptrdiff_t>(*refusal.logins_made);
            const auto now_in_firmware = firmware_logins();
            const auto now_saved = login_lines();
            ASSERT_EQ(now_in_firmware.size(), logins_in_firmware.size());
            ASSERT_EQ(now_saved.size(), logins.size());
            EXPECT_TRUE(
                std::equal(now_in_firmware.begin() + made, now_in_firmware.end(), logins_in_firmware.begin() + made));
            EXPECT_TRUE(std::equal(now_saved.begin() + made, now_saved.end(), logins.begin() + made));
            for (std::ptrdiff_t i = 0; i < made; ++i) {
                EXPECT_NE(now_in_firmware[i], logins_in_firmware[i]);
                EXPECT_NE(now_saved[i], logins[i]);
            }
            return;
        }
        EXPECT_EQ(firmware_logins(), logins_in_firmware);
        EXPECT_EQ(boot_regions(), regions_before);
        EXPECT_EQ(saved_files(), files);
        EXPECT_EQ(target_chap(), chap);
        EXPECT_EQ(tree.get(kTargetOptions + "ImmediateData"), "Yes");
    }
};

using RefusedFirmwareChanges = RefusedTargetChanges;
using RefusedOpenIscsiChanges = RefusedTargetChanges;

TEST_P(RefusedFirmwareChanges, LeaveTheFilesAndTheFirmwareAsTheyWere) {
    check("zephrin");
}

TEST_P(RefusedOpenIscsiChanges, LeaveTheFilesAndTheFirmwareAsTheyWere) {
    check("open-iscsi");
}

std::string name_of(const testing::TestParamInfo<std::tuple<Refusal, Change>>& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

const Change kConfigure{"ConfigureCHAP", &TargetChanges::configure_chap};
const Change kDelete{"DeleteCHAP", &TargetChanges::delete_chap};
const Change kImmediateData{"ImmediateData", &TargetChanges::set_immediate_data};

INSTANTIATE_TEST_SUITE_P(
    EachStep, RefusedFirmwareChanges,
    testing::Combine(
        testing::Values(Refusal{"SavedTargetsBlocked", &TargetChanges::block_saved_targets, 1, 319},
                        Refusal{"DiskFull", &TargetChanges::fill_disk, 1, 319},
                        Refusal{"FirmwareRefusesTheFirstLogin", &TargetChanges::refuse_login<1>, 0, 128, 0},
                        Refusal{"FirmwareRefusesTheSecondLogin", &TargetChanges::refuse_login<2>, 0, 128, 1},
                        // The logins carry the change all the same.
                        Refusal{"FlashRefusesTheBootEntry", &TargetChanges::refuse_boot_entry, 0, 306, 2}),
        testing::Values(kConfigure, kDelete, kImmediateData)),
    name_of);

INSTANTIATE_TEST_SUITE_P(EachStep, RefusedOpenIscsiChanges,
                         testing::Combine(testing::Values(Refusal{"IscsiadmRefuses", &TargetChanges::refuse_iscsiadm, 1,
                                                                  87},
                                                          Refusal{"IscsiadmRefusesTheSecondSetting",
                                                                  &TargetChanges::refuse_the_second_setting, 1, 87},
                                                          Refusal{"DiskFull", &TargetChanges::fill_disk, 1, 319}),
                                          testing::Values(kConfigure, kDelete)),
                         name_of);

using KilledTargetChanges = TargetChanges;

TEST_F(KilledTargetChanges, LeaveEveryPersistentLoginInTheFirmwareAndTheFile) {
    set_up("zephrin");
    const std::string secrets[] = {"first-secret", "other-secret"};
    const auto holds_one_of_them = [&](const std::string& text) {
        return std::ranges::any_of(secrets, [&](const std::string& secret) { return contains(text, secret); });
    };
    const auto check_logins = [&](int delay) {
        const auto saved = login_lines();
        ASSERT_EQ(saved.size(), 2U) << "killed after " << delay << " ms";
        for (const std::string& line : saved) EXPECT_TRUE(holds_one_of_them(line)) << line;
        ASSERT_EQ(initiator().sessions.size(), 2U) << "killed after " << delay << " ms";
        for (const sim::Session& session : initiator().sessions) {
            EXPECT_TRUE(session.is_persistent()) << "killed after " << delay << " ms";
            EXPECT_TRUE(holds_one_of_them(session.options.string()));
        }
        EXPECT_TRUE(initiator().sessions.front().is_boot());
    };

    // Past the adapter's lock, which a killed process would keep.
    Node& authentication = *internal_get_node_path("ROOT/" + kTargetOptions + "Authentication", Kind::group);
    for (int delay = 0; delay < 20; ++delay) {
        SecondClient changer([&] {
            for (std::size_t turn = 0;; ++turn) {
                run_action(authentication, "ConfigureCHAP", {"One-Way CHAP", "", "", "first", secrets[turn % 2]});
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        changer.kill();
        check_logins(delay);
    }

    restart();
    EXPECT_EQ(tree.get(kTarget + "Session0/SessionStatus"), "Closed");
    EXPECT_EQ(tree.get(kTarget + "Session1/SessionStatus"), "Closed");
    EXPECT_EQ(tree.get(kTarget + "Session0/iSCSIBoot"), "True");
    ASSERT_EQ(one_way_chap(kTargetOptions, "first", "third-secret"), succeeded());
    EXPECT_EQ(login_lines().size(), 2U);
    for (const sim::Session& session : initiator().sessions)
        EXPECT_TRUE(contains(session.options.string(), "third-secret"));
}

}  // namespace
}  // namespace voka::test
