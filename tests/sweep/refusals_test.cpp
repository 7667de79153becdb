// Every multi-step iSCSI action, from a host with a bit of everything, refused at each of its firmware commands and
// tool runs in turn and killed before each of them: what it leaves of the firmware's state and of the saved files.
#include <algorithm>
#include <set>
#include <sstream>

#include <filesystem>

#include "base/text.hpp"
#include "sim/firmware/boot_config.hpp"
#include "sim/firmware/boot_regions.hpp"
#include "sim/firmware/initiator.hpp"
#include "sim/firmware/iscsi_state.hpp"
#include "sim/firmware/isns.hpp"
#include "sim/tools/open_iscsi.hpp"
#include "support/simulated_host.hpp"
#include "tree/call.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

const std::string kLhba = "Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/";
const std::string kTarget0 = kLhba + "Target0/";
const std::string kTarget1 = kLhba + "Target1/";
const std::string kTarget2 = kLhba + "Target2/";
const std::string kChap0 = kTarget0 + "TargetLoginOptions/Authentication/";
const std::string kDisk0 = "iqn.2000-01.test:disk0";
const std::string kDisk1 = "iqn.2000-01.test:disk1";
const std::string kDisk2 = "iqn.2000-01.test:disk2";
const std::string kDisk3 = "iqn.2000-01.test:disk3";
const std::string kKey = "Tarvex0,iSCSIPhysicalHBA0,LogicalHBA0,";
const std::string kSavedFiles[] = {"/etc/opt/voka/savetgt.txt", "/etc/opt/voka/savestp.txt",
                                   "/etc/opt/voka/intr_logopts.txt"};

/// One action, or the change of one property, on a group.
struct Row {
    const char* name;
    const char* host;
    std::string group;
    std::string action;  ///< or the property
    TreeClient::Parameters parameters{};
    bool is_property = false;
    /// The same action at the target's other portal: a login goes on there when an attempt at the first is refused.
    TreeClient::Parameters elsewhere{};
    /// A finding of the refusal sweep that is not mended yet: the row is skipped there, and says why.
    const char* left_open = nullptr;
    /// The change stands once it is stored, whatever befalls the closed sessions' logins that it makes anew after: a
    /// refusal there ends in success, with a last status that says which logins do not carry it.
    bool stands_when_stored = false;
    /// From the setup without logged-in sessions, which an action that refuses them needs.
    bool quiet = false;
};

/// What a refusal may leave: the firmware's state and each saved file's bytes.
struct Snapshot {
    std::string firmware;
    std::vector<std::string> files;

    bool operator==(const Snapshot&) const = default;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

bool is_login(const std::string& line) {
    return line.find(" login ") != std::string::npos;
}

/// Whether a line is open-iscsi's record of a portal whose saved line the snapshot's file holds.
bool is_added_record(const std::string& line, const Snapshot& snapshot) {
    std::istringstream words(line);
    std::string open_iscsi, node, target, portal;
    words >> open_iscsi >> node >> target >> portal;
    if (node != "node") return false;
    const std::string address = portal.substr(0, portal.rfind(':'));
    return contains("\n" + snapshot.files[0], "\n" + kKey + target + "," + address + ",");
}

/// The login of the line as it stands once logged out: closed, and otherwise the same.
std::string closed(const std::string& login) {
    const std::size_t at = login.find(" status ");
    if (at == std::string::npos) return login;
    const std::size_t end = login.find(' ', at + 8);
    return login.substr(0, at) + sim::printed(" status 0x%x", sim::Session::kClosed) + login.substr(end);
}

/// The lines that only one side has, as "-" before and "+" after, with long option records cut short.
std::string difference(const std::string& before, const std::string& after) {
    const std::vector<std::string> old_lines = lines_of(before);
    const std::vector<std::string> new_lines = lines_of(after);
    std::string text;
    const auto add = [&](char sign, const std::vector<std::string>& lines, const std::vector<std::string>& other) {
        for (const std::string& line : lines) {
            if (std::ranges::count(other, line) != 0) continue;
            std::string shown = line;
            const std::size_t zeros = shown.find_last_not_of('0');
            if (zeros != std::string::npos && shown.size() - zeros > 16) shown = shown.substr(0, zeros + 1) + "0...";
            text += sign + shown + '\n';
        }
    };
    add('-', old_lines, new_lines);
    add('+', new_lines, old_lines);
    return text;
}

bool is_region(const std::string& line) {
    return line.find(" region ") != std::string::npos;
}

/// Whether the state is the finished one but for the flash regions, which are as they were.
bool done_but_regions(const Snapshot& before, const Snapshot& done, const Snapshot& left) {
    const auto lines = [](const Snapshot& snapshot, bool regions) {
        std::multiset<std::string> kept;
        for (const std::string& line : lines_of(snapshot.firmware))
            if (is_region(line) == regions) kept.insert(line);
        return kept;
    };
    return left.files == done.files && lines(left, false) == lines(done, false) &&
           lines(left, true) == lines(before, true);
}

/// What is wrong with the saved files: each must be as it was, as it would be, or hold only lines of those two.
std::string file_faults(const Snapshot& before, const Snapshot& done, const Snapshot& left) {
    std::string faults;
    for (std::size_t i = 0; i < left.files.size(); ++i) {
        if (left.files[i] == before.files[i] || left.files[i] == done.files[i]) continue;
        const std::vector<std::string> old_lines = lines_of(before.files[i]);
        const std::vector<std::string> new_lines = lines_of(done.files[i]);
        for (const std::string& line : lines_of(left.files[i])) {
            if (std::ranges::count(old_lines, line) == 0 && std::ranges::count(new_lines, line) == 0) {
                faults += kSavedFiles[i] + " has a line that was not there: " + line + '\n';
            }
        }
        if (!left.files[i].empty() && !left.files[i].ends_with('\n')) faults += kSavedFiles[i] + " is cut\n";
    }
    return faults;
}

class Refusals : public SimulatedHost, public testing::WithParamInterface<Row> {
protected:
    static sim::Initiator& initiator() { return adapter().iscsi().state<sim::Initiator>(); }

    bool quiet_ = false;

    /// The host's first function with three targets: disk0 at two portals with closed persistent logins, CHAP and an
    /// ETO of its own; disk1 logged in for booting, with a header digest, which the flash region records; disk3 logged
    /// in. And a send-target portal. A quiet host logs in to neither disk1 nor disk3.
    void set_up_rich_host() {
        for (const std::string& name : {kDisk0, kDisk1})
            host().state<sim::Storage>().find(name)->portals.push_back({"192.0.2.11"});
        host().state<sim::Storage>().add(kDisk2);
        host().state<sim::Storage>().add(kDisk3);
        start();
        const auto must = [](const Outcome& outcome, const char* what) {
            ASSERT_EQ(outcome.result, 0) << what << ": status " << outcome.status;
        };
        must(tree.run(kLhba + "AddTarget", {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}}), "add disk0");
        must(tree.run(kTarget0 + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), "add a portal");
        if (host().iscsi_driver == sim::IscsiDriver::maker) must(tree.set(kTarget0 + "ETO", "45"), "ETO");
        must(tree.run(kChap0 + "ConfigureCHAP", {{"AuthenticationMethod", "One-Way CHAP"},
                                                 {"TargetCHAPName", "disk0-user"},
                                                 {"TargetSecret", "disk0-secret-1"}}),
             "CHAP");
        must(tree.run(kLhba + "AddTarget", {{"TargetName", kDisk1}, {"IPAddress", "192.0.2.10"}}), "add disk1");
        must(tree.set(kTarget1 + "TargetLoginOptions/HeaderDigest", "CRC32C"), "digest");
        if (!quiet_) must(tree.run(kTarget1 + "Login", {{"BootTarget", "True"}}), "boot login");
        must(tree.run(kLhba + "AddTarget", {{"TargetName", kDisk3}, {"IPAddress", "192.0.2.10"}}), "add disk3");
        if (!quiet_) must(tree.run(kTarget2 + "Login"), "log in");
        must(tree.run(kLhba + "Discovery/AddSendTargetPortal", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}}),
             "send-target portal");
        clear_history();
    }

    /// Back to a host without iSCSI state and a library without saved files, then the rich setup again.
    void reset() {
        stop();
        for (sim::Function* function : host().functions()) {
            if (function->protocol != sim::Protocol::iscsi) continue;
            function->forget<sim::Initiator>();
            function->forget<sim::Isns>();
            function->forget<sim::BootConfig>();
            function->port().forget<sim::BootRegions>();
        }
        sim::OpenIscsi& open_iscsi = host().state<sim::OpenIscsi>();
        while (!open_iscsi.sessions.empty()) open_iscsi.log_out(open_iscsi.sessions.front().sid);
        host().forget<sim::OpenIscsi>();
        host().forget<sim::Storage>();
        for (const auto& entry : std::filesystem::directory_iterator("/etc/opt/voka")) {
            if (entry.path().filename() != "libvoka.conf") sim::remove_path(entry.path());
        }
        set_up_rich_host();
    }

    static Snapshot snapshot() {
        Snapshot taken{sim::iscsi_state(host()), {}};
        for (const std::string& file : kSavedFiles) {
            taken.files.push_back(sim::file_exists(file) ? sim::read_file(file) : "(missing)");
        }
        return taken;
    }

    /// The firmware's persistent logins of the first function without a saved line.
    static std::set<std::string> unsaved_logins() {
        const std::string file = sim::file_exists(kSavedFiles[0]) ? "\n" + sim::read_file(kSavedFiles[0]) : "";
        std::set<std::string> unsaved;
        for (const sim::Session& login : initiator().sessions) {
            const std::string key = kKey + login.target_name + "," + login.portal.address + "," +
                                    std::to_string(login.portal.port) + "," + std::to_string(login.qualifier) + ",";
            if (login.is_persistent() && !login.is_discovery() && !contains(file, "\n" + key)) unsaved.insert(key);
        }
        return unsaved;
    }

    Outcome take(const Row& row) const {
        const std::string path = row.group + row.action;
        return row.is_property ? tree.set(path, row.parameters.front().second) : tree.run(path, row.parameters);
    }

    /// The same below the C interface, and so without the adapter's lock, which a killed client would keep.
    static void take_unlocked(const Row& row) {
        Node& group = *internal_get_node_path("ROOT/" + row.group.substr(0, row.group.size() - 1), Kind::group);
        if (row.is_property) {
            internal_set_property(group, row.action, row.parameters.front().second);
            return;
        }
        Params params{};
        const Node& action = *internal_get_node_path("ROOT/" + row.group + row.action, Kind::action);
        for (const auto& [name, value] : row.parameters) {
            const auto& all = action.descriptor().parameters;
            const auto found = std::ranges::find(all, name, &Parameter::name);
            params.at(found - all.begin()) = value;
        }
        run_action(group, row.action, params);
    }

    /// What is wrong with the state after a refusal, or nothing: it must be the state before or after, or one made of
    /// their parts where only logins and lines have gone (a saved line whose login is gone is the safe half-way state),
    /// and never hold a persistent login without its line that was not there before.
    static std::string judge(const Snapshot& before, const Snapshot& done, const Snapshot& left,
                             const std::set<std::string>& unsaved_before) {
        std::string faults;
        for (const std::string& login : unsaved_logins()) {
            if (!unsaved_before.contains(login)) faults += "a persistent login without its line: " + login + '\n';
        }
        if (left == before || left == done) return faults;
        faults += file_faults(before, done, left);
        const auto lines = [](const Snapshot& snapshot, bool logins) {
            std::multiset<std::string> kept;
            for (const std::string& line : lines_of(snapshot.firmware))
                if (is_login(line) == logins) kept.insert(line);
            return kept;
        };
        // open-iscsi's record of a portal that the call added goes with the portal's saved line: the two are the half
        // of an added target whose login is gone, as the line alone is without open-iscsi.
        std::multiset<std::string> rest = lines(left, false);
        std::erase_if(rest, [&](const std::string& line) {
            return is_added_record(line, left) && lines(done, false).contains(line) &&
                   !lines(before, false).contains(line);
        });
        if (rest != lines(before, false) && lines(left, false) != lines(done, false)) {
            faults += "the firmware is neither as it was nor as it would be, besides its logins\n";
        }
        const std::multiset<std::string> logins_before = lines(before, true);
        for (const std::string& login : lines(left, true)) {
            // A session logged out whose persistent login could not go keeps it with its line: the next start logs it
            // in again, as it was.
            const bool only_closed =
                std::ranges::any_of(logins_before, [&](const std::string& was) { return closed(was) == login; });
            if (!logins_before.contains(login) && !lines(done, true).contains(login) && !only_closed) {
                faults += "a login that was not there: " + login + '\n';
            }
        }
        if (!faults.empty()) faults += difference(before.firmware, left.firmware);
        return faults;
    }
};

TEST_P(Refusals, EachCommandAndToolRunRefusedLeavesTheStateOrASafeHalfWay) {
    const Row& row = GetParam();
    if (row.left_open != nullptr) GTEST_SKIP() << row.left_open;
    quiet_ = row.quiet;
    boot(row.host);
    set_up_rich_host();
    const Snapshot before = snapshot();
    const std::set<std::string> unsaved_before = unsaved_logins();
    const Outcome succeeded_once = take(row);
    ASSERT_EQ(succeeded_once.result, 0) << "status " << succeeded_once.status;
    const Snapshot done = snapshot();
    ASSERT_NE(done, before) << "the action changes nothing";
    const std::vector<sim::Request> commands = requests();
    const std::size_t tools = tool_runs().size();
    std::optional<Snapshot> done_elsewhere;
    if (!row.elsewhere.empty()) {
        reset();
        Row other = row;
        other.parameters = row.elsewhere;
        ASSERT_EQ(take(other).result, 0);
        done_elsewhere = snapshot();
    }

    const auto check = [&](const std::string& refused, const Outcome& outcome, bool struck) {
        SCOPED_TRACE(refused);
        if (!struck) return;
        const Snapshot left = snapshot();
        // A login refused at the first portal goes on to the next, and may succeed there.
        if (left == done_elsewhere && outcome.result == 0) return;
        // A boot login that the firmware has made stays, when its boot entry cannot be written; the call says so.
        if (outcome.status == 306 && outcome.result != 0 && done_but_regions(before, done, left)) return;
        EXPECT_EQ(judge(before, done, left, unsaved_before), "");
        if (left != done && !(row.stands_when_stored && outcome.result == 0 && outcome.status != 0)) {
            EXPECT_NE(outcome.result, 0) << "success, though not all was done";
        }
        if (left != before && left != done) {
            EXPECT_NE(outcome.status, 0) << "a half-way state without a status";
        }
        EXPECT_TRUE(take_violations().empty());
    };
    for (std::size_t n = 1; n <= commands.size(); ++n) {
        reset();
        const CommandRule& failure = fail_any(sim::kFailed).nth(n);
        const Outcome outcome = take(row);
        const bool struck = failure.hits() > 0;
        behave();
        check("command " + std::to_string(n) + ", " + std::to_string(commands[n - 1].subsystem) + ":" +
                  std::to_string(commands[n - 1].opcode),
              outcome, struck);
    }
    for (std::size_t n = 1; n <= tools; ++n) {
        reset();
        const ToolRule& failure = fail_tool("...", 1, "refused\n").nth(n);
        const Outcome outcome = take(row);
        const bool struck = failure.hits() > 0;
        behave();
        check("tool run " + std::to_string(n), outcome, struck);
    }
}

TEST_P(Refusals, AClientKilledBeforeEachCommandLeavesNoLoginWithoutItsLine) {
    const Row& row = GetParam();
    quiet_ = row.quiet;
    boot(row.host);
    set_up_rich_host();
    const Snapshot before = snapshot();
    const std::set<std::string> unsaved_before = unsaved_logins();
    ASSERT_EQ(take(row).result, 0);
    const Snapshot done = snapshot();
    // Counted below the C interface, as the killed client runs it: the call through it may send more once the action
    // is over.
    reset();
    take_unlocked(row);
    const std::size_t commands = requests().size();

    for (std::size_t n = 1; n <= commands; ++n) {
        SCOPED_TRACE("killed before command " + std::to_string(n));
        reset();
        kill_while(kill_at_nth_command(n), [&] { take_unlocked(row); });
        for (const std::string& login : unsaved_logins()) {
            EXPECT_TRUE(unsaved_before.contains(login)) << "a persistent login without its line: " << login;
        }
        restart();
        const Snapshot after_start = snapshot();
        for (const std::string& login : unsaved_logins()) {
            EXPECT_TRUE(unsaved_before.contains(login)) << "after the start, a login without its line: " << login;
        }
        EXPECT_EQ(file_faults(before, done, after_start), "");
        EXPECT_TRUE(take_violations().empty());
    }
}

constexpr bool kStands = true;
constexpr bool kQuiet = true;
const TreeClient::Parameters kFirst = {{"InstanceNumber", "0"}};
const TreeClient::Parameters kSecond = {{"InstanceNumber", "1"}};
const TreeClient::Parameters kMutualChap = {{"AuthenticationMethod", "Mutual CHAP"},
                                            {"InitiatorCHAPName", "the-host"},
                                            {"InitiatorSecret", "host-secret-001"},
                                            {"TargetCHAPName", "disk0-user"},
                                            {"TargetSecret", "disk0-secret-2"}};

/// What the refusal sweep found and is not mended yet.
const std::pair<const char*, const char*> kLeftOpen[] = {
    {"open-iscsi UnmarkBoot",
     "a refused flash update leaves the mark cleared (307, as on zephrin); once the firmware has logged the session "
     "out, a refused persistent delete, open-iscsi logout or open-iscsi login leaves no session, or open-iscsi's "
     "beside a record at its defaults"},
};

std::vector<Row> rows() {
    std::vector<Row> all;
    for (const char* host : {"zephrin", "open-iscsi"}) {
        const std::vector<Row> each = {
            {"AddTarget", host, kLhba, "AddTarget", {{"TargetName", kDisk2}, {"IPAddress", "192.0.2.10"}}},
            {"AddBootTarget",
             host,
             kLhba,
             "AddTarget",
             {{"TargetName", kDisk2}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}},
            {"AddTargetPortal", host, kTarget1, "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}},
            {"DeleteTarget", host, kLhba, "DeleteTarget", kFirst},
            {"DeleteTargetPortal", host, kTarget0, "DeleteTargetPortal", kFirst},
            {"DeleteSecondTargetPortal", host, kTarget0, "DeleteTargetPortal", kSecond},
            {"Login",
             host,
             kTarget0,
             "Login",
             {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}},
             false,
             {{"IPAddress", "192.0.2.11"}, {"PortNumber", "3260"}}},
            // A refusal once the firmware has logged in leaves the session logged in with its boot mark, given before
            // the login, but without its flash entry, and the call fails: a login stands once the firmware has made
            // it, as a boot target's does when its entry cannot be written (306).
            {"BootLogin",
             host,
             kTarget0,
             "Login",
             {{"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}},
             false,
             {{"IPAddress", "192.0.2.11"}, {"BootTarget", "True"}}},
            {"Logout", host, kTarget2, "Logout", {}},
            {"ConfigureCHAP", host, kChap0, "ConfigureCHAP", kMutualChap, false, {}, nullptr, kStands},
            {"DeleteCHAP", host, kChap0, "DeleteCHAP", {}, false, {}, nullptr, kStands},
            {"ETO", host, kTarget0, "ETO", {{"", "60"}}, true},
            {"DataDigest",
             host,
             kTarget0 + "TargetLoginOptions/",
             "DataDigest",
             {{"", "CRC32C"}},
             true,
             {},
             nullptr,
             kStands},
            {"ImmediateData",
             host,
             kTarget0 + "TargetLoginOptions/",
             "ImmediateData",
             {{"", "No"}},
             true,
             {},
             nullptr,
             kStands},
            {"EraseConfiguration",
             host,
             "Tarvex0/iSCSIPhysicalHBA0/",
             "EraseConfiguration",
             {},
             false,
             {},
             nullptr,
             false,
             kQuiet},
            {"MarkBoot", host, kTarget2 + "Session0/", "iSCSIBoot", {{"", "True"}}, true},
            {"UnmarkBoot", host, kTarget1 + "Session0/", "iSCSIBoot", {{"", "False"}}, true},
            {"AddSendTargetPortal",
             host,
             kLhba + "Discovery/",
             "AddSendTargetPortal",
             {{"IPAddress", "192.0.2.11"}, {"PortNumber", "3260"}}},
            {"DeleteSendTargetPortal", host, kLhba + "Discovery/", "DeleteSendTargetPortal", kFirst},
        };
        all.insert(all.end(), each.begin(), each.end());
        for (Row& row : all) {
            for (const auto& [name, finding] : kLeftOpen) {
                if (row.host + std::string(" ") + row.name == name) row.left_open = finding;
            }
        }
        // Open-iscsi keeps no extended timeout.
        std::erase_if(
            all, [](const Row& row) { return row.name == std::string("ETO") && row.host != std::string("zephrin"); });
    }
    return all;
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.host << ' ' << row.name;
}

std::string row_name(const testing::TestParamInfo<Row>& row) {
    return replace_all(std::string(row.param.host), '-', '_') + "_" + row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Refusals, Refusals, testing::ValuesIn(rows()), row_name);

}  // namespace
}  // namespace voka::test
