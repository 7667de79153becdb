/*
 * Runs the target actions, from adding targets and portals to login, logout and erase, and
 * compares three places after each: the tree, the saved target file and the firmware's persistent
 * logins with their boot entries. Most tests refuse one step of an action and expect all three as
 * they were; others watch the order of the steps or kill the client between them. The rule behind
 * them is that a persistent login has its saved line for as long as the firmware holds it, so the
 * line is written before the login is made and removed after it is deleted.
 */
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <system_error>

#include "base/text.hpp"
#include "iscsi/settings/fixture.hpp"
#include "sim/machine/namespaces.hpp"
#include "tree/call.hpp"
#include "tree/lookup.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class TargetActions : public InitiatorSettings {
protected:
    Outcome add_portal(const std::string& address, const std::string& port = "3260") const {
        return tree.run(kTarget + "AddTargetPortal", {{"IPAddress", address}, {"PortNumber", port}});
    }

    /// What a refused action must leave as it was: the saved targets, and the firmware's persistent logins with their
    /// marks, options and timeouts, and its boot entries. A login made again has a handle of its own.
    static std::string saved_and_firmware() {
        std::string state = sim::file_exists(kTargetFile) ? sim::read_file(kTargetFile) : "no file\n";
        std::vector<std::string> logins;
        for (const sim::Session& login : initiator().sessions) {
            logins.push_back(login.target_name + " " + login.portal.address + ":" + std::to_string(login.portal.port) +
                             " " + std::to_string(login.qualifier) + " " + login.initiator_name + " flags " +
                             std::to_string(login.flags) + " status " + std::to_string(login.status) + " eto " +
                             std::to_string(login.extended_timeout) + " " + login.options.hex());
        }
        // A login that was deleted and made again may stand at another place in the list. Sorting
        // keeps that from counting as a change.
        std::ranges::sort(logins);
        for (const std::string& login : logins) state += login + "\n";
        return state + "boot entries " + regions()[3].hex();
    }

    /// The session that a boot target's persistent login makes stays closed.
    void logout_of_a_closed_boot_session_whose_line_cannot_go(std::string_view host_name) {
        start(host_name);
        ASSERT_EQ(tree.run(kLhba + "AddTarget",
                           {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}),
                  succeeded());
        const std::string before = saved_and_firmware();
        // Makes sure that the boot entry is part of the snapshot. Without it, the comparison after
        // the logout would hold even if no entry had been written.
        ASSERT_THAT(before, HasSubstr(sim::Image(kDisk0).hex()));
        block("temp_tgt.txt");
        EXPECT_EQ(tree.run(kTarget + "Logout"), failed(319));
        EXPECT_EQ(saved_and_firmware(), before);
        EXPECT_EQ(tree.get(kTarget + "Session0/iSCSIBoot"), "True");
    }

    /// A delete of a target or of one of its portals that is refused at one of its steps.
    struct Refusal {
        const char* step;
        std::string action;
        int instance;
        // Called right before the delete, so the failure does not touch the setup or the snapshot.
        std::function<void()> refuse;
        int status;
    };

    /// Each refused delete fails with its status and leaves the file, the firmware and the tree as they were.
    void refuse_each_delete(const std::vector<Refusal>& refusals) const {
        // Taken once for the whole list, so each case also starts from what the refusals before it
        // left. A small loss in one of them shows in that case and in those after it.
        const std::string before = saved_and_firmware();
        const std::vector<int> portals = tree.instances(kTarget + "TargetPortal");
        const std::vector<int> sessions = tree.instances(kTarget + "Session");
        for (const Refusal& refused : refusals) {
            SCOPED_TRACE(refused.action + " " + std::to_string(refused.instance) + ", refused at " + refused.step);
            refused.refuse();
            const Outcome outcome = delete_instance(refused.action, refused.instance);
            // The failure and the blocked temporary file are both lifted here, so the next case
            // meets its own refusal alone.
            behave();
            sim::remove_path("/etc/opt/voka/temp_tgt.txt");
            EXPECT_EQ(outcome.result, 1);
            EXPECT_EQ(outcome.status, refused.status);
            EXPECT_EQ(saved_and_firmware(), before);
            EXPECT_EQ(tree.instances(kTarget + "TargetPortal"), portals);
            EXPECT_EQ(tree.instances(kTarget + "Session"), sessions);
        }
    }

    /// A boot target on the first portal and a second portal, each with its persistent login.
    void add_boot_target_with_two_portals() const {
        ASSERT_EQ(tree.run(kLhba + "AddTarget",
                           {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}),
                  succeeded());
        ASSERT_EQ(add_portal("192.0.2.11"), succeeded());
        ASSERT_EQ(initiator().sessions.size(), 2U);
    }
};

// Failing this command is how the tables below refuse the write of a boot entry.
constexpr unsigned kWriteObject = 172;

TEST_F(TargetActions, AnAddReachesTheTreeTheFileAndTheFirmwareAndADeleteLeavesNothing) {
    start("zephrin");
    // Set before the add, so the CRC32C has to appear in both lines of the new target.
    tree.set(kInitiatorOptions + "DataDigest", "CRC32C");
    EXPECT_EQ(add_target(), succeeded());
    const std::string portal = kKey + kDisk0 + ",192.0.2.10,3260,";
    const std::string rest = "," + initiator().name + ",Yes,Yes,None,CRC32C,None,,,,,Static,True\n";
    // A portal has a line with an empty qualifier, and its persistent login has a second one with
    // the qualifier 0. Apart from that field the two are equal.
    EXPECT_EQ(sim::read_file(kTargetFile), portal + rest + portal + "0" + rest);
    EXPECT_EQ(tree.get(kTarget + "TargetPortal0/TargetPortNumber"), "3260");
    EXPECT_EQ(tree.get(kTarget + "Session0/SessionStatus"), "Closed");

    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), succeeded());
    // The whole request is compared, not just its fields, so a byte set anywhere else fails the
    // test too. The last field ends the request: 256 + 224 = 480.
    sim::Image expected(480);
    expected.put_text(0, 224, kDisk0);
    expected.put_bytes(224, sim::Bytes{24, 0, 0, 1, 192, 0, 2, 10});
    expected.put_u16(248, 3260);
    expected.put_u32(252, 0x80000000);
    expected.put_text(256, 224, initiator().name);
    EXPECT_EQ(last_request(6, 28).payload.hex(), expected.hex());
    EXPECT_THAT(initiator().sessions, IsEmpty());
    // The file remains, emptied of its lines. It is not removed with the last target.
    EXPECT_EQ(sim::read_file(kTargetFile), "");
    EXPECT_FALSE(tree.exists(kLhba + "Target0"));
}

TEST_F(TargetActions, Refusals) {
    start("vx3");
    add_target();
    const std::string before = sim::read_file(kTargetFile);
    // These would break a field or a line of the saved file, or a path in the tree. They are
    // refused with 30 before the file is touched.
    for (const char* name : {"iqn.a,b", "iqn.a\nb", "../../etc/x", "iqn.a b", "iqn.a\tb"}) {
        EXPECT_EQ(add_target(name), failed(30)) << name;
    }
    // The name is compared without case, so this is the target added above and not a second one.
    EXPECT_EQ(add_target("IQN.2000-01.TEST:DISK0"), failed(21));
    EXPECT_EQ(add_target(kDisk1, "2001:db8::10"), failed(330));
    EXPECT_EQ(add_portal("2001:db8::10"), failed(330));
    // 0xCBC is 3260 in hexadecimal. The text is read as a number, and the add is refused as that
    // of a portal which the target already has.
    EXPECT_EQ(add_portal("192.0.2.10", "0xCBC"), failed(214));
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget", 1), failed(20));
    EXPECT_EQ(tree.run(kTarget + "DeleteTargetPortal"), failed(20));
    EXPECT_EQ(sim::read_file(kTargetFile), before);
}

TEST_F(TargetActions, TheFullTablesRefuseTheNextTargetAndPortalAndSaveNothingOfThem) {
    boot("zephrin");
    std::vector<sim::Portal> portals;
    for (int n = 0; n < 64; ++n) portals.push_back({"192.0.2." + std::to_string(100 + n)});
    initiator().discovered.push_back({kDisk0, portals});
    // 255 names besides kDisk0 make the 256 targets that fill the table. They are planted before
    // the start, which takes them over as discovered.
    for (int n = 1; n < 256; ++n) initiator().discovered.push_back({"iqn.2000-01.test:t" + std::to_string(n)});
    start();
    ASSERT_EQ(tree.instances(kLhba + "Target").size(), 256U);
    ASSERT_EQ(tree.instances(kTarget + "TargetPortal").size(), 64U);

    const Outcome target = add_target(kDisk1);
    EXPECT_EQ(target, failed(156));
    EXPECT_EQ(target.message, "Failed to add a target. Max targets are reached.");
    EXPECT_EQ(add_portal("192.0.2.200"), failed(175));
    EXPECT_EQ(tree.instances(kTarget + "TargetPortal").size(), 64U);
    // Discovered targets are not saved, and neither refused add may have begun a file for its own.
    EXPECT_FALSE(sim::file_exists(kTargetFile));
    EXPECT_THAT(initiator().sessions, IsEmpty());
}

TEST_F(TargetActions, ATargetWhoseDefaultTimeoutCannotBeReadIsNotAddedAndSaysSo) {
    // Two ways for the read of the default timeout to go wrong: the command fails, or it is
    // answered with bytes that cannot be true. Both must stop the add before it leaves anything
    // behind.
    const std::pair<const char*, std::function<void()>> refusals[] = {
        {"a failed command", [] { fail(1, 32, 1); }},
        // What every read of a function that has left the bus gives.
        {"an answer that no adapter gives",
         [] { patch(1, 32, [](sim::Request& request) { request.answer.fill(0, request.answer.size(), 0xff); }); }},
    };
    start("zephrin");
    for (const auto& [refusal, refuse] : refusals) {
        refuse();
        EXPECT_EQ(add_target(), failed(1)) << refusal;
        behave();
        EXPECT_FALSE(tree.exists(kLhba + "Target0")) << refusal;
        EXPECT_FALSE(sim::file_exists(kTargetFile)) << refusal;
        EXPECT_THAT(initiator().sessions, IsEmpty()) << refusal;
    }
}

TEST_F(TargetActions, AnAddThatCannotBeSavedIsUndone) {
    start("zephrin");
    add_target();
    // Blocked after the first target is saved. The refused target and the refused portal must
    // leave the tree, and the single login left is the first target's.
    block("temp_tgt.txt");
    EXPECT_EQ(add_target(kDisk1), failed(319));
    EXPECT_EQ(add_portal("192.0.2.11"), failed(319));
    EXPECT_THAT(tree.instances(kLhba + "Target"), ElementsAre(0));
    EXPECT_THAT(tree.instances(kTarget + "TargetPortal"), ElementsAre(0));
    EXPECT_EQ(initiator().sessions.size(), 1U);
}

TEST_F(TargetActions, TheClientSeesTheDefaultPortUntilTheLoginIsMadeThenEmptyParameters) {
    start("zephrin");
    const auto run = [&](const std::string& action, std::initializer_list<const char*> texts) {
        // Four slots start as absent and two hold plain text, so the result shows which slots the
        // action fills in, which it empties and which it leaves alone.
        char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {
            {VOKA_PARAM_ABSENT}, {VOKA_PARAM_ABSENT}, {VOKA_PARAM_ABSENT}, {VOKA_PARAM_ABSENT}, "unused", "unused"};
        std::size_t i = 0;
        for (const char* text : texts) std::strcpy(params[i++], text);
        VOKA_do_action(tree.tag(kFunction + "LogicalHBA0"), tree.tag(kLhba + action), params, nullptr);
        std::vector<std::string> seen;
        for (const auto& param : params) seen.emplace_back(param);
        return seen;
    };
    // The login is refused once, so the action ends early. The client then sees the port filled in
    // as 3260 and the absent fourth slot emptied, with the last two untouched.
    fail(6, 27, 1, 44).once();
    EXPECT_THAT(run("AddTarget", {kDisk0.c_str(), "192.0.2.10"}),
                ElementsAre(kDisk0, "192.0.2.10", "3260", "", "unused", "unused"));
    EXPECT_EQ(tree.get(kTarget + "TargetPortal0/TargetPortNumber"), "3260");
    // Once the login is made, all six slots come back empty, including those that the action does
    // not use.
    EXPECT_THAT(run("AddTarget", {kDisk1.c_str(), "192.0.2.11", "3261"}), ElementsAre("", "", "", "", "", ""));
    EXPECT_EQ(tree.get(kLhba + "Target1/TargetPortal0/TargetPortNumber"), "3261");
}

TEST_F(TargetActions, ATargetRecordsTheTextsOfItsAddAsTheClientGaveThemWithThePortTaken) {
    start("zephrin");
    char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {
        {VOKA_PARAM_ABSENT}, {VOKA_PARAM_ABSENT}, {VOKA_PARAM_ABSENT}, {VOKA_PARAM_ABSENT}, "fifth", "sixth"};
    std::strcpy(params[0], kDisk0.c_str());
    std::strcpy(params[1], "192.0.2.10");
    ASSERT_EQ(VOKA_do_action(tree.tag(kFunction + "LogicalHBA0"), tree.tag(kLhba + "AddTarget"), params, nullptr), 0);

    // The record is read back through the tree because, after a successful add, the caller's own
    // slots are empty. It keeps the port that was filled in, and shows the absent fourth slot as
    // empty.
    VOKA_persistency_info info{};
    ASSERT_EQ(VOKA_get_persistence_info(tree.tag(kLhba + "Target0"), &info), 0);
    EXPECT_EQ(tree.name_of(info.action), "AddTarget");
    EXPECT_THAT(std::vector<std::string>(std::begin(info.params), std::end(info.params)),
                ElementsAre(kDisk0, "192.0.2.10", "3260", "", "fifth", "sixth"));
}

TEST_F(TargetActions, APersistentLoginThatCannotBeSavedIsNotSentToTheFirmware) {
    start("zephrin");
    add_target();
    ASSERT_EQ(initiator().sessions.size(), 1U);
    const std::string before = sim::read_file(kTargetFile);
    block("temp_tgt.txt");
    // The add above has already sent a login, so the history is cleared to leave the requests of
    // the refused one.
    clear_history();
    // Qualifier 5 is not in use yet, so this login needs a line of its own, and that line cannot
    // be written.
    const Outcome refused =
        tree.run(kTarget + "Login", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}, {"ISIDQualifier", "5"}});
    EXPECT_EQ(refused, failed(319));
    EXPECT_THAT(requests(6, 27), IsEmpty());
    // There is no delete either: the line is tried first, so nothing had reached the firmware that
    // would have to be undone.
    EXPECT_THAT(requests(6, 28), IsEmpty());
    EXPECT_EQ(initiator().sessions.size(), 1U);
    EXPECT_EQ(sim::read_file(kTargetFile), before);
}

TEST_F(TargetActions, ARefusedPersistentLoginLeavesTheTarget) {
    start("zephrin");
    fail(6, 27, 1, 44);
    EXPECT_EQ(add_target(), failed(25));
    // A failed save undoes the add, but a refused login does not: the target and its portal stay,
    // although the action reports 25.
    EXPECT_TRUE(tree.exists(kTarget + "TargetPortal0"));
}

TEST_F(TargetActions, AnOpenSessionGuardsItsPortalAndTheTargetsClosedSessionsToo) {
    start("zephrin");
    add_target(kDisk0, "192.0.2.1");
    add_portal("192.0.2.10", "32600");
    add_portal("192.0.2.10");
    // Opens a session on portal 2. Portals 0 and 1 have closed logins, the second at the same
    // address but with port 32600.
    ASSERT_EQ(tree.run(kTarget + "Login", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}}), succeeded());
    clear_history();
    // One open session is enough to refuse the whole target with 34. No login is deleted first,
    // not even the closed ones.
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), failed(34));
    EXPECT_EQ(delete_instance(kTarget + "DeleteTargetPortal", 2), failed(34));
    EXPECT_THAT(requests(6, 28), IsEmpty());

    EXPECT_EQ(delete_instance(kTarget + "DeleteTargetPortal", 0), succeeded());
    EXPECT_THAT(sim::read_file(kTargetFile), Not(HasSubstr(",192.0.2.1,")));
    EXPECT_THAT(sim::read_file(kTargetFile), HasSubstr(",192.0.2.10,32600,,"));
    // The tree still shows three sessions while the firmware has two logins: the closed session of
    // the deleted portal stays visible.
    EXPECT_THAT(tree.instances(kTarget + "Session"), ElementsAre(0, 1, 2));
    EXPECT_EQ(initiator().sessions.size(), 2U);
}

TEST_F(TargetActions, ADeleteStopsWhenTheFirmwareKeepsTheLogin) {
    start("zephrin");
    add_target();
    const std::string before = sim::read_file(kTargetFile);
    fail(6, 28, 1);
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), failed(127));
    EXPECT_EQ(delete_instance(kTarget + "DeleteTargetPortal"), failed(127));
    EXPECT_EQ(sim::read_file(kTargetFile), before);
    EXPECT_TRUE(tree.exists(kTarget + "TargetPortal0"));
}

TEST_F(TargetActions, ADeleteChangesTheFileAndTheFirmwareTogetherOrNeither) {
    start("zephrin");
    add_target();
    add_portal("192.0.2.11");
    const std::string before = sim::read_file(kTargetFile);
    ASSERT_EQ(initiator().sessions.size(), 2U);

    block("temp_tgt.txt");
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), failed(319));
    EXPECT_EQ(delete_instance(kTarget + "DeleteTargetPortal", 1), failed(319));
    // A file that cannot be written is noticed before the first login is deleted, so there is
    // nothing to make again.
    EXPECT_THAT(requests(6, 28), IsEmpty());
    EXPECT_EQ(sim::read_file(kTargetFile), before);
    sim::remove_path("/etc/opt/voka/temp_tgt.txt");

    // The first login cannot be made again after the firmware kept the second: its line stays out, and only its.
    fail(6, 28, 1).nth(2);
    // Two failures work together here: the second login is not deleted, and the first, already
    // gone, cannot be made again.
    fail(6, 27, 1);
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), failed(127));
    behave();
    EXPECT_EQ(initiator().sessions.size(), 1U);
    std::string expected = before;
    const std::string first_login = kKey + kDisk0 + ",192.0.2.10,3260,0,";
    const std::size_t at = expected.find(first_login);
    ASSERT_NE(at, std::string::npos);
    // Cuts from the start of the line through its line feed: the position of the feed, plus one,
    // minus the start.
    expected.erase(at, expected.find('\n', at) + 1 - at);
    EXPECT_EQ(sim::read_file(kTargetFile), expected);
    // The target stays, since one of its logins is still in the firmware.
    EXPECT_THAT(tree.instances(kLhba + "Target"), ElementsAre(0));
}

TEST_F(TargetActions, EachRefusedStepOfADeleteLeavesTheFileAndTheFirmwareAsTheyWere) {
    start("zephrin");
    add_boot_target_with_two_portals();
    // A login made again keeps the timeout that the client gave, not the firmware's default.
    ASSERT_EQ(tree.set(kTarget + "ETO", "45"), succeeded());
    const std::string before = saved_and_firmware();
    ASSERT_THAT(before, HasSubstr(sim::Image(kDisk0).hex()));

    ASSERT_THAT(tree.instances(kTarget + "TargetPortal"), ElementsAre(0, 1));
    ASSERT_EQ(tree.instances(kTarget + "Session").size(), 2U);

    const std::string target = kLhba + "DeleteTarget";
    const std::string portal = kTarget + "DeleteTargetPortal";
    // The steps are listed in order for the whole target and then for each portal. Portal 1 has no
    // boot cases because the boot login is on portal 0. Refusing the second login is the case in
    // which the first has to be made again.
    refuse_each_delete({
        {"the file", target, 0, [] { block("temp_tgt.txt"); }, 319},
        {"the boot mark", target, 0, [&] { fail(6, 53, 1); }, 116},
        {"the boot entry", target, 0, [&] { fail(1, kWriteObject, 1); }, 307},
        {"the first login", target, 0, [&] { fail(6, 28, 1); }, 127},
        {"the second login", target, 0, [&] { fail(6, 28, 1).nth(2); }, 127},
        {"the file", portal, 0, [] { block("temp_tgt.txt"); }, 319},
        {"the boot mark", portal, 0, [&] { fail(6, 53, 1); }, 116},
        {"the boot entry", portal, 0, [&] { fail(1, kWriteObject, 1); }, 307},
        {"the login", portal, 0, [&] { fail(6, 28, 1); }, 127},
        {"the file", portal, 1, [] { block("temp_tgt.txt"); }, 319},
        {"the login", portal, 1, [&] { fail(6, 28, 1); }, 127},
    });
    // After eleven refusals the same delete goes through, so none of them left a failure or a
    // half-removed login behind.
    EXPECT_EQ(delete_instance(target), succeeded());
    EXPECT_THAT(initiator().sessions, IsEmpty());
}

// A login made again after a refusal is the one that the firmware held, not one with the target's present options:
// the third login's refused delete makes the first two again.
TEST_F(TargetActions, ARefusedDeleteMakesEachLoginAgainWithTheOptionsThatItHad) {
    start("zephrin");
    ASSERT_EQ(add_target(), succeeded());
    ASSERT_EQ(add_portal("192.0.2.11"), succeeded());
    ASSERT_EQ(add_portal("192.0.2.12"), succeeded());
    // The second login cannot take the change: it and the third keep no CHAP.
    fail(6, 27, 1).nth(2);
    // The set succeeds with status 128, although one login could not take the change. The three
    // logins now differ: the first has CHAP, the others do not.
    ASSERT_EQ(one_way_chap(kTargetOptions, "new", "new-secret-1"), succeeded(128));
    behave();
    // The snapshot holds the options of each login, so a second login remade with the target's
    // present CHAP would differ from it.
    refuse_each_delete({{"the third login", kLhba + "DeleteTarget", 0, [&] { fail(6, 28, 1).nth(3); }, 127}});
}

TEST_F(TargetActions, ARefusedDeleteMakesEachLoginAgainWithTheTimeoutThatItHad) {
    start("zephrin");
    ASSERT_EQ(add_target(), succeeded());
    ASSERT_EQ(tree.set(kTarget + "ETO", "45"), succeeded());
    // The later portals' logins have the firmware's default.
    ASSERT_EQ(add_portal("192.0.2.11"), succeeded());
    ASSERT_EQ(add_portal("192.0.2.12"), succeeded());
    // Shows that the logins really differ, 45 for the first and 30 for the later ones. With equal
    // timeouts the test could not tell whose was used.
    ASSERT_THAT(saved_and_firmware(), HasSubstr(" eto 30 "));
    refuse_each_delete({{"the third login", kLhba + "DeleteTarget", 0, [&] { fail(6, 28, 1).nth(3); }, 127}});
}

TEST_F(TargetActions, APersistentLoginKeepsItsLineUntilTheFirmwareHasDeletedIt) {
    start("zephrin");
    // The order matters, as the cases share one target. Logout leaves kDisk0 with its first login,
    // two portals then bring it to three, and DeleteTarget sends three deletes. The last case
    // begins again with a target of its own.
    const struct {
        const char* action;
        std::function<void()> prepare;
        std::function<Outcome()> run;
        std::size_t deletes;
    } cases[] = {
        {"Logout",
         [&] {
             add_target();
             ASSERT_EQ(tree.run(kTarget + "Login", {{"ISIDQualifier", "5"}}), succeeded());
         },
         [&] {
             return tree.run(kTarget + "Logout", {{"InstanceNumber", "1"}});
         },
         1},
        {"DeleteTarget",
         [&] {
             ASSERT_EQ(add_portal("192.0.2.11"), succeeded());
             ASSERT_EQ(add_portal("192.0.2.12"), succeeded());
         },
         [&] { return delete_instance(kLhba + "DeleteTarget"); }, 3},
        {"DeleteTargetPortal", [&] { add_boot_target_with_two_portals(); },
         [&] { return delete_instance(kTarget + "DeleteTargetPortal", 1); }, 1},
    };
    for (const auto& [action, prepare, run, deletes] : cases) {
        SCOPED_TRACE(action);
        prepare();
        std::vector<std::string> unsaved;
        // Looks at the logins while the deletes are running. A line that went too early would not
        // show in the end state, where both are gone.
        watch_logins(6, 28, unsaved);
        // Cleared after prepare(), so that the number of deletes is that of the action alone.
        clear_history();
        EXPECT_EQ(run(), succeeded());
        // The watch fills a vector that lives for this round alone, so it is lifted before the
        // round ends.
        behave();
        EXPECT_EQ(requests(6, 28).size(), deletes);
        EXPECT_THAT(unsaved, IsEmpty());
    }
}

TEST_F(TargetActions, APersistentLoginIsSavedBeforeTheFirmwareHasIt) {
    start("zephrin");
    // Each of the three ways to make a persistent login sends one, which gives the three requests
    // counted below. The portal and the login both need the target that the first one adds.
    const std::function<Outcome()> adds[] = {
        [&] { return add_target(); },
        [&] { return add_portal("192.0.2.11"); },
        [&] {
            return tree.run(kTarget + "Login", {{"ISIDQualifier", "5"}});
        },
    };
    std::vector<std::string> unsaved;
    watch_logins(6, 27, unsaved);
    for (const auto& add : adds) EXPECT_EQ(add(), succeeded());
    behave();
    EXPECT_EQ(requests(6, 27).size(), 3U);
    EXPECT_THAT(unsaved, IsEmpty());
}

TEST_F(TargetActions, EachRefusedStepOfAnAddALoginOrALogoutSaysWhy) {
    start("zephrin");
    // Names the portal without a qualifier, so the login cases use the one that the target already
    // has.
    const TreeClient::Parameters portal{{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}};
    // The boot case adds kDisk1 beside kDisk0, and this is the number that it gets.
    const std::string boot_target = kLhba + "Target1/";
    struct Case {
        const char* step;
        std::function<void()> refuse;
        std::function<Outcome()> action;
        Outcome expected;
    };
    // In order: each case leaves what the next one needs.
    const std::vector<Case> cases{
        {"AddTarget, the persistent login", [&] { fail(6, 27, 1); }, [&] { return add_target(); }, failed(116)},
        {"AddTargetPortal, the persistent login", [&] { fail(6, 27, 1); }, [&] { return add_portal("192.0.2.11"); },
         failed(116)},
        {"Login, the persistent login", [&] { fail(6, 27, 1); }, [&] { return tree.run(kTarget + "Login", portal); },
         returned(116, 116)},
        {"Login, its saved line", [] { block("temp_tgt.txt"); }, [&] { return tree.run(kTarget + "Login", portal); },
         failed(319)},
        {"Logout, the firmware",
         [&] {
             // The logout needs an open session, so the login is made here before the failure is
             // set up.
             ASSERT_EQ(tree.run(kTarget + "Login", portal), succeeded());
             fail(6, 24, 1);
         },
         [&] { return tree.run(kTarget + "Logout"); }, returned(116, 116)},
        {"Logout of a closed boot session, its mark",
         [&] {
             ASSERT_EQ(tree.run(kLhba + "AddTarget",
                                {{"TargetName", kDisk1}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}),
                       succeeded());
             fail(6, 53, 1);
         },
         [&] { return tree.run(boot_target + "Logout"); }, failed(116)},
        {"AddTargetPortal, the initiator's options", [] { sim::remove_path("/etc/opt/voka/intr_logopts.txt"); },
         [&] { return add_portal("192.0.2.12"); }, failed(1)},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.step);
        refused.refuse();
        const Outcome outcome = refused.action();
        behave();
        sim::remove_path("/etc/opt/voka/temp_tgt.txt");
        EXPECT_EQ(outcome, refused.expected);
        // A status alone is not enough: each refusal must also come with a message for the client.
        EXPECT_THAT(outcome.message, Not(IsEmpty()));
    }
}

// The timeout of a persistent login is read only so that it could be made again: a firmware that cannot tell it
// still lets the session log out, and the login and its line go.
TEST_F(TargetActions, ALogoutWhoseLoginCannotBeReadStillLogsOutAndForgetsTheLogin) {
    start("zephrin");
    add_target();
    ASSERT_EQ(tree.run(kTarget + "Login", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}}), succeeded());
    fail(6, 16, 1);
    EXPECT_EQ(tree.run(kTarget + "Logout"), succeeded());
    behave();
    // The session was really logged out, and did not just vanish from the tree and the file.
    EXPECT_THAT(requests(6, 24), Not(IsEmpty()));
    EXPECT_THAT(initiator().sessions, IsEmpty());
    EXPECT_THAT(sim::read_file(kTargetFile), Not(HasSubstr(",3260,0,")));
}

// A replayed link to a session makes the tree refuse its delete: the logout is not sent.
TEST_F(TargetActions, ALogoutOfASessionThatALinkStandsForChangesNothingAndSaysWhy) {
    start("zephrin");
    add_target();
    ASSERT_EQ(tree.run(kTarget + "Login", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}}), succeeded());
    const std::string before = saved_and_firmware();
    // Replays a link named Kept that points at the session. The tree then refuses to delete the
    // session, with 4.
    ASSERT_EQ(restore_saved("SYMLINK|Kept|ROOT|ROOT/" + kTarget + "Session0\n"), succeeded());
    ASSERT_TRUE(tree.exists("Kept"));
    clear_history();
    EXPECT_EQ(tree.run(kTarget + "Logout"), returned(4, 4));
    // The refusal comes before the logout is sent. Otherwise the session would be closed while the
    // tree still showed it.
    EXPECT_THAT(requests(6, 24), IsEmpty());
    EXPECT_EQ(saved_and_firmware(), before);
    EXPECT_TRUE(tree.exists(kTarget + "Session0"));
}

// A replayed link to the target, or to its portal, makes the tree refuse their delete: nothing else may go first.
TEST_F(TargetActions, ADeleteOfAGroupThatALinkStandsForChangesNothingAndSaysWhy) {
    start("zephrin");
    add_target();
    const std::string before = saved_and_firmware();
    const struct {
        std::string linked;
        std::string action;
    } cases[] = {
        {kTarget, kLhba + "DeleteTarget"},
        {kTarget + "TargetPortal0/", kTarget + "DeleteTargetPortal"},
    };
    for (const auto& [linked, action] : cases) {
        SCOPED_TRACE(action);
        // The group names end in a slash, which the path of the link must not have.
        ASSERT_EQ(restore_saved("SYMLINK|Kept|ROOT|ROOT/" + linked.substr(0, linked.size() - 1) + "\n"), succeeded());
        ASSERT_TRUE(tree.exists("Kept"));
        clear_history();
        EXPECT_EQ(delete_instance(action), returned(4, 4));
        EXPECT_THAT(requests(6, 28), IsEmpty());
        EXPECT_EQ(saved_and_firmware(), before);
        // The second case has to meet its own link, so the restart begins it with a fresh tree.
        restart();
    }
}

TEST_F(TargetActions, ARefusedDeleteKeepsTheLineThatAnotherProcessSavedMeanwhile) {
    start("zephrin");
    add_target();
    const std::string before = sim::read_file(kTargetFile);
    const std::string other = "Tarvex0,iSCSIPhysicalHBA1,LogicalHBA0," + kDisk1 + ",192.0.2.20,3260,," +
                              initiator().name + ",Yes,Yes,None,None,None,,,,,Static,True\n";
    // While the firmware is asked to delete the login, another process appends a line for the
    // other function, and the delete is then refused.
    replace(6, 28, [&](sim::Request& request) {
        sim::write_file(kTargetFile, sim::read_file(kTargetFile) + other);
        request.fail(1);
    });
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), failed(127));
    // Undoing the delete by writing back the whole file as it was read would lose the line that
    // came in between.
    EXPECT_EQ(sim::read_file(kTargetFile), before + other);
}

TEST_F(TargetActions, ADeleteThatOpenIscsiRefusesLeavesTheBootLoginItsMarkAndItsEntry) {
    start("open-iscsi");
    ASSERT_EQ(
        tree.run(kLhba + "AddTarget", {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}),
        succeeded());
    ASSERT_EQ(initiator().sessions.size(), 1U);
    const std::string before = saved_and_firmware();
    ASSERT_THAT(before, HasSubstr(sim::Image(kDisk0).hex()));
    // The portal goes first and the target second. Both work on the same boot target, so the first
    // refusal must leave it complete for the second.
    for (const std::string& action : {kTarget + "DeleteTargetPortal", kLhba + "DeleteTarget"}) {
        SCOPED_TRACE(action);
        // iscsiadm ends with 6 and the action reports 1. By then the boot mark, the entry and the
        // login must be back as they were.
        fail_tool("iscsiadm ...", 6);
        EXPECT_EQ(delete_instance(action), failed(1));
        behave();
        EXPECT_EQ(saved_and_firmware(), before);
    }
}

// iscsiadm refuses once the logins are out, and the file can no longer be written: they stay out with their lines.
TEST_F(TargetActions, ADeleteThatOpenIscsiRefusesWhenTheFileCannotBePutBackLeavesNoLoginWithoutItsLine) {
    start("open-iscsi");
    ASSERT_EQ(
        tree.run(kLhba + "AddTarget", {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}),
        succeeded());
    ASSERT_EQ(initiator().sessions.size(), 1U);
    // The file is blocked from within the iscsiadm run. The steps before it can still write, but
    // putting the lines back afterwards cannot.
    replace_tool("iscsiadm ...", [](sim::ToolRun& run) {
        block("temp_tgt.txt");
        run.fail(6, "");
    });
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), failed(319));
    behave();
    // The two checks belong together: the logins stay out, so the lines that could not be put back
    // belong to nothing that the firmware holds.
    EXPECT_THAT(unsaved_logins(), IsEmpty());
    EXPECT_THAT(initiator().sessions, IsEmpty());
}

TEST_F(TargetActions, EachRefusedStepOfALoginLeavesTheFileAndTheFirmwareAsTheyWere) {
    start("zephrin");
    add_target();
    const std::string before = saved_and_firmware();
    // The three steps at which the login can stop. When the login itself is refused, its
    // persistent login and its line are already made, and both have to go again.
    const std::vector<std::pair<const char*, std::function<void()>>> refusals{
        {"the persistent login", [&] { fail(6, 27, 1); }},
        {"the file", [] { block("temp_tgt.txt"); }},
        {"the login", [&] { fail(6, 23, 1); }},
    };
    for (const auto& [step, refuse] : refusals) {
        SCOPED_TRACE(step);
        refuse();
        const Outcome outcome =
            tree.run(kTarget + "Login", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}, {"ISIDQualifier", "5"}});
        behave();
        sim::remove_path("/etc/opt/voka/temp_tgt.txt");
        EXPECT_NE(outcome.result, 0);
        EXPECT_EQ(saved_and_firmware(), before);
        // Session 0 belongs to the persistent login of the add. No second session may appear for
        // qualifier 5.
        EXPECT_THAT(tree.instances(kTarget + "Session"), ElementsAre(0));
    }
}

// A saved line's key has no initiator name: a second login under the same key would have no line of its own.
TEST_F(TargetActions, APersistentLoginWhoseLineWouldShareAnothersKeyIsRefusedBeforeAnythingIsSent) {
    start("zephrin");
    add_target();
    const TreeClient::Parameters portal = {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}};
    ASSERT_EQ(tree.run(kTarget + "Login", portal), succeeded());
    const std::string before = saved_and_firmware();
    clear_history();
    TreeClient::Parameters other = portal;
    // Same address, port and qualifier 0 as the login above, but another initiator. The key of its
    // line would be the one already in use.
    other.insert(other.end(), {{"ISIDQualifier", "0"}, {"SessionInitiatorName", "iqn.2000-01.test:other"}});
    EXPECT_EQ(tree.run(kTarget + "Login", other), failed(71));
    EXPECT_THAT(requests(6, 27), IsEmpty());
    EXPECT_THAT(requests(6, 23), IsEmpty());
    EXPECT_EQ(saved_and_firmware(), before);
    // Another qualifier has a line of its own.
    other[2].second = "1";
    EXPECT_EQ(tree.run(kTarget + "Login", other), succeeded());
    EXPECT_THAT(unsaved_logins(), IsEmpty());
    EXPECT_THAT(sim::read_file(kTargetFile), HasSubstr(",192.0.2.10,3260,1,"));
    // The line of that login names the target's initiator; its session tells whose it is.
    EXPECT_EQ(tree.run(kTarget + "Login", {portal[0], portal[1], {"ISIDQualifier", "1"}}), failed(71));
}

// Without a qualifier from the client, a login takes one under which no login of another initiator to the portal has
// its line: each keeps a line of its own, which a logout of another leaves.
TEST_F(TargetActions, LoginsOfTwoInitiatorsWithoutAQualifierEachHaveALineOfTheirOwn) {
    start("zephrin");
    add_target();
    const TreeClient::Parameters portal = {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}};
    const std::string other = "iqn.2000-01.test:other";
    const std::string own = tree.get(kLhba + "InitiatoriSCSIName/InitiatoriSCSIName");
    const auto logins = [] {
        std::vector<std::string> persistent;
        // Sessions that are not persistent have no saved line and are left out.
        for (const sim::Session& login : initiator().sessions) {
            if (login.is_persistent())
                persistent.push_back(std::to_string(login.qualifier) + " " + login.initiator_name);
        }
        std::ranges::sort(persistent);
        return persistent;
    };
    ASSERT_EQ(tree.run(kTarget + "Login", portal), succeeded());
    ASSERT_EQ(tree.run(kTarget + "Login", {portal[0], portal[1], {"SessionInitiatorName", other}}), succeeded());
    // The target's own initiator passes over the qualifier of the other's session too.
    ASSERT_EQ(tree.run(kTarget + "Login", portal), succeeded());
    // The first login uses the one that the add had made, with qualifier 0. The other initiator
    // passes over 0 and gets 1. The target's own then finds 0 logged in and 1 taken by the other,
    // and gets 2.
    EXPECT_THAT(logins(), ElementsAre("0 " + own, "1 " + other, "2 " + own));
    // The tree shows the qualifier as four digits, while the saved line holds a plain 1.
    EXPECT_EQ(tree.get(kTarget + "Session1/ISIDQualifier"), "0001");
    EXPECT_THAT(unsaved_logins(), IsEmpty());
    for (const char* line : {",192.0.2.10,3260,0,", ",192.0.2.10,3260,1,", ",192.0.2.10,3260,2,"})
        EXPECT_THAT(sim::read_file(kTargetFile), HasSubstr(line));

    // Instance 1 is the other initiator's session. Its login and line go, and those with
    // qualifiers 0 and 2 stay.
    EXPECT_EQ(tree.run(kTarget + "Logout", {{"InstanceNumber", "1"}}), succeeded());
    EXPECT_THAT(logins(), ElementsAre("0 " + own, "2 " + own));
    EXPECT_THAT(unsaved_logins(), IsEmpty());
    EXPECT_THAT(sim::read_file(kTargetFile), Not(HasSubstr(",192.0.2.10,3260,1,")));
    EXPECT_EQ(tree.run(kTarget + "Logout", {{"InstanceNumber", "0"}}), succeeded());
    // The last login keeps its line, so the logout removed the line of qualifier 0 and not every
    // line of that initiator.
    EXPECT_THAT(logins(), ElementsAre("2 " + own));
    EXPECT_THAT(unsaved_logins(), IsEmpty());
}

TEST_F(TargetActions, ALogoutWhoseLineCannotGoLeavesTheSessionLoggedIn) {
    start("zephrin");
    add_target();
    ASSERT_EQ(tree.run(kTarget + "Login", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}}), succeeded());
    const std::string saved = sim::read_file(kTargetFile);
    sim::limit_space("/etc/opt/voka", 4 * 4096);
    // The target file goes in under the limit before the filler, so that its content is there when
    // the space runs out.
    sim::write_file(kTargetFile, saved);
    // The filler alone would take the full 4 * 4096 = 16384 bytes, and the target file already
    // uses some. The write is therefore expected to fail, and what it managed to write uses up the
    // space.
    try {
        sim::write_file("/etc/opt/voka/filler", std::string(4 * 4096, 'x'));
    } catch (const std::system_error&) {
    }
    const std::string before = saved_and_firmware();
    EXPECT_EQ(tree.run(kTarget + "Logout"), failed(319));
    EXPECT_EQ(saved_and_firmware(), before);
    // Still open, not merely made again: the lack of space is noticed before the session is logged
    // out.
    EXPECT_TRUE(initiator().sessions.front().is_open());
}

// The disk fills between the check and the edit: the login comes back, closed, with its line.
TEST_F(TargetActions, ALogoutWhoseLineCannotGoOnceTheLoginIsDeletedMakesTheLoginAgain) {
    start("zephrin");
    add_target();
    ASSERT_EQ(tree.run(kTarget + "Login", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}}), succeeded());
    std::string before = saved_and_firmware();
    const std::size_t open = before.find(" status 1 ");
    ASSERT_NE(open, std::string::npos);
    // The expected state is the old one with the session closed. The text " status 1 " has ten
    // characters, so the replacement changes exactly that field from 1 to 32.
    before.replace(open, 10, " status 32 ");
    // Blocks the file while the firmware handles the delete of the login, which is after the
    // client has checked that the file can be written.
    patch(6, 28, [](sim::Request&) { block("temp_tgt.txt"); });
    EXPECT_EQ(tree.run(kTarget + "Logout"), failed(319));
    behave();
    sim::remove_path("/etc/opt/voka/temp_tgt.txt");
    EXPECT_EQ(saved_and_firmware(), before);
    EXPECT_EQ(tree.get(kTarget + "Session0/SessionStatus"), "Closed");
    // A later start must find a login that it can log out normally, with nothing left over from
    // the failed attempt.
    restart();
    EXPECT_EQ(tree.run(kTarget + "Logout"), succeeded());
    EXPECT_THAT(initiator().sessions, IsEmpty());
    EXPECT_THAT(sim::read_file(kTargetFile), Not(HasSubstr(",3260,0,")));
}

TEST_F(TargetActions, ALogoutWhoseLineCannotGoKeepsTheClosedBootSessionsMarkAndEntry) {
    // On this route and on the software one below, the logout of a closed boot session must notice
    // the unwritable file before it clears the mark or the entry.
    logout_of_a_closed_boot_session_whose_line_cannot_go("zephrin");
}

TEST_F(TargetActions, ALogoutWhoseLineCannotGoKeepsTheClosedBootSessionsMarkAndEntryUnderOpenIscsi) {
    logout_of_a_closed_boot_session_whose_line_cannot_go("open-iscsi");
}

TEST_F(TargetActions, TheClosedSessionThatAPortalDeleteKeepsIsNotLoggedIn) {
    start("zephrin");
    // Two ways to remove everything, with the same setup in each round. Both end without a target,
    // so the second round can add it again.
    for (const std::string& then : {kLhba + "DeleteTarget", kFunction + "EraseConfiguration"}) {
        SCOPED_TRACE(then);
        add_target();
        add_portal("192.0.2.11");
        ASSERT_EQ(delete_instance(kTarget + "DeleteTargetPortal", 1), succeeded());
        // Session 1 has no portal and no login any more, yet it is still shown. The action that
        // follows must pass over it and not treat it as open.
        EXPECT_THAT(tree.instances(kTarget + "Session"), ElementsAre(0, 1));
        const Outcome outcome = then.ends_with("DeleteTarget") ? delete_instance(then) : tree.run(then);
        EXPECT_EQ(outcome.result, 0);
        // The erase reports success with status 184, the delete with 0.
        EXPECT_EQ(outcome.status, then.ends_with("DeleteTarget") ? 0 : 184);
        EXPECT_THAT(initiator().sessions, IsEmpty());
        EXPECT_FALSE(tree.exists(kTarget));
    }
}

// The erase passes over the closed session that a portal delete kept; its unreadable state says nothing of the erase.
TEST_F(TargetActions, AnEraseThatPassesOverTheSessionThatAPortalDeleteKeptSaysWhyItFails) {
    start("zephrin");
    add_target();
    add_portal("192.0.2.11");
    ASSERT_EQ(delete_instance(kTarget + "DeleteTargetPortal", 1), succeeded());
    fail(1, 7, 1);
    EXPECT_EQ(tree.run(kFunction + "EraseConfiguration"), returned(116, 116));
    // Both sessions are still shown: the failed erase has removed neither the live one nor the one
    // that was kept.
    EXPECT_THAT(tree.instances(kTarget + "Session"), ElementsAre(0, 1));
}

TEST_F(TargetActions, APortalAddedAgainAfterItsDeleteShowsItsNewSessionAndGoesWithItsTarget) {
    start("zephrin");
    add_target();
    add_portal("192.0.2.11");
    ASSERT_EQ(delete_instance(kTarget + "DeleteTargetPortal", 1), succeeded());
    EXPECT_EQ(add_portal("192.0.2.11"), succeeded());
    // The new login gets number 2, because number 1 is still taken by the closed session of the
    // deleted portal.
    EXPECT_THAT(tree.instances(kTarget + "Session"), ElementsAre(0, 1, 2));
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), succeeded());
    EXPECT_THAT(initiator().sessions, IsEmpty());
    EXPECT_EQ(sim::read_file(kTargetFile), "");
}

TEST_F(TargetActions, ATargetThatAnotherProcessDeletedSaysSo) {
    start("zephrin");
    add_target();
    add_target(kDisk1);
    EXPECT_EQ(tree.get(kTarget + "TargetAlias"), "disk0");
    {
        // Deletes the target in a process of its own, so this client's tree learns nothing of it
        // directly.
        const SecondClient other([&] { EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), succeeded()); });
    }
    // The alias was readable a moment ago. The second read must fail with 28 and not repeat the
    // old text.
    EXPECT_EQ(tree.try_get(kTarget + "TargetAlias"), failed(28));
}

TEST_F(TargetActions, ABootTargetEntersFlashAndLeavesItAgain) {
    start("zephrin");
    // The flag is written in lower case here and as True elsewhere. Both make a boot target.
    EXPECT_EQ(
        tree.run(kLhba + "AddTarget", {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "true"}}),
        succeeded());
    EXPECT_THAT(regions()[3].string(), HasSubstr(kDisk0));
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), succeeded());
    EXPECT_THAT(regions()[3].string(), Not(HasSubstr(kDisk0)));
}

TEST_F(TargetActions, OnTheSoftwareRouteTheRecordsAreOpenIscsis) {
    start("open-iscsi");
    EXPECT_EQ(add_target(), succeeded());
    EXPECT_EQ(add_portal("192.0.2.11"), succeeded());
    // On this route a plain target puts no persistent login into the firmware. The restart below
    // has to find both portals again without one.
    EXPECT_THAT(requests(6, 27), IsEmpty());
    restart();
    EXPECT_THAT(tree.instances(kTarget + "TargetPortal"), ElementsAre(0, 1));

    const std::string saved = sim::read_file(kTargetFile);
    // iscsiadm refuses once, so the portal's delete fails and its line stays. The delete of the
    // target after it meets no failure.
    fail_tool("iscsiadm ...", 6).once();
    EXPECT_EQ(delete_instance(kTarget + "DeleteTargetPortal", 1), failed(1));
    EXPECT_EQ(sim::read_file(kTargetFile), saved);
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), succeeded());
    restart();
    EXPECT_THAT(tree.instances(kLhba + "Target"), IsEmpty());
}

}  // namespace
}  // namespace voka::test

namespace voka::test {
namespace {

/// A boot target with two portals whose lines stand among those of another function and another adapter, the last
/// without its line feed, as an older release or an administrator may leave the file.
class ReshapedTargetFile : public TargetActions {
protected:
    void add_among_other_lines(std::string_view host_name) {
        start(host_name);
        ASSERT_EQ(tree.run(kLhba + "AddTarget",
                           {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}),
                  succeeded());
        ASSERT_EQ(add_portal("192.0.2.11"), succeeded());
        const std::string tail = ",3260,," + initiator().name + ",Yes,Yes,None,None,None,,,,,Static,True";
        other_function_ = "Tarvex0,iSCSIPhysicalHBA1,LogicalHBA0," + kDisk0 + ",192.0.2.10" + tail + "\n";
        other_adapter_ = "Tarvex1,iSCSIPhysicalHBA0,LogicalHBA0," + kDisk0 + ",192.0.2.11" + tail + "\n";
        const auto ours = lines_of_file();
        ASSERT_GE(ours.size(), 3U);
        // With four lines of ours the order becomes: other function, first, second, other adapter,
        // third, fourth. Our lines are split into two groups, so putting them back at the end or
        // in one block would not give the same file.
        std::string reshaped = other_function_ + ours[0] + "\n" + ours[1] + "\n" + other_adapter_;
        // The last line gets no line feed. A refused delete has to restore that detail too, since
        // the file is compared byte for byte.
        for (std::size_t i = 2; i < ours.size(); ++i) reshaped += ours[i] + (i + 1 < ours.size() ? "\n" : "");
        sim::write_file(kTargetFile, reshaped);
    }

    /// Each refused delete leaves the file as it was; the delete that is not refused leaves the others' lines.
    void refuse_each(const std::vector<Refusal>& refusals) const {
        refuse_each_delete(refusals);
        EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), succeeded());
        // What remains are the two foreign lines in their order, each with its line feed, although
        // the last line of ours had none.
        EXPECT_EQ(sim::read_file(kTargetFile), other_function_ + other_adapter_);
    }

    static std::vector<std::string> lines_of_file() {
        std::vector<std::string> found;
        const std::string content = sim::read_file(kTargetFile);
        // Copies each line into a string, because `content` ends with this function.
        for (const auto line : voka::lines(content)) found.emplace_back(line);
        return found;
    }

    std::string other_function_;
    std::string other_adapter_;
};

TEST_F(ReshapedTargetFile, EachRefusedDeleteLeavesItByteForByteOnTheFirmwareRoute) {
    add_among_other_lines("zephrin");
    const std::string target = kLhba + "DeleteTarget";
    const std::string portal = kTarget + "DeleteTargetPortal";
    // Each case first removes lines from both groups or from one of them and then has to undo
    // that. The second login's refusal also makes the first login again.
    refuse_each({
        {"the file", target, 0, [] { block("temp_tgt.txt"); }, 319},
        {"the boot mark", target, 0, [&] { fail(6, 53, 1); }, 116},
        {"the boot entry", target, 0, [&] { fail(1, kWriteObject, 1); }, 307},
        {"the first login", target, 0, [&] { fail(6, 28, 1); }, 127},
        {"the second login", target, 0, [&] { fail(6, 28, 1).nth(2); }, 127},
        {"the file", portal, 1, [] { block("temp_tgt.txt"); }, 319},
        {"the login", portal, 1, [&] { fail(6, 28, 1); }, 127},
        {"the boot mark", portal, 0, [&] { fail(6, 53, 1); }, 116},
    });
}

TEST_F(ReshapedTargetFile, EachRefusedDeleteLeavesItByteForByteOnTheSoftwareRoute) {
    add_among_other_lines("open-iscsi");
    const std::string target = kLhba + "DeleteTarget";
    const std::string portal = kTarget + "DeleteTargetPortal";
    // Here iscsiadm is one more step that can refuse, with status 1. The boot login is still in
    // the firmware, so its mark and its delete can be refused as on the other route.
    refuse_each({
        {"the file", target, 0, [] { block("temp_tgt.txt"); }, 319},
        {"iscsiadm", target, 0, [] { fail_tool("iscsiadm ...", 6); }, 1},
        {"the boot mark", target, 0, [&] { fail(6, 53, 1); }, 116},
        {"the boot login", target, 0, [&] { fail(6, 28, 1); }, 127},
        {"iscsiadm", portal, 0, [] { fail_tool("iscsiadm ...", 6); }, 1},
        {"iscsiadm", portal, 1, [] { fail_tool("iscsiadm ...", 6); }, 1},
        {"the file", portal, 1, [] { block("temp_tgt.txt"); }, 319},
    });
}

}  // namespace
}  // namespace voka::test

namespace voka::test {
namespace {

class KilledAdds : public TargetActions {
protected:
    /// Runs the action in another client, which is killed where `arm` says.
    static void kill_while(const std::function<void()>& arm, const std::string& group, const char* action,
                           const Params& params) {
        // Past the adapter's lock, which a killed process would keep.
        Node& context = *internal_get_node_path("ROOT/" + group, Kind::group);
        // Qualified because this class has a function of the same name, which hides the one of the
        // base class.
        TargetActions::kill_while(arm, [&] { run_action(context, action, params); });
    }
};

TEST_F(KilledAdds, LeaveEveryPersistentLoginWithItsLineAndCanBeRunAgain) {
    // The group constants end in a slash, which the path looked up by kill_while must not have.
    const std::string lhba = kLhba.substr(0, kLhba.size() - 1);
    const std::string target = kTarget.substr(0, kTarget.size() - 1);
    const Params boot_target{kDisk0, "192.0.2.10", "3260", "True"};
    const Params second_portal{"192.0.2.11", "3260"};
    const struct {
        const char* moment;
        std::function<void()> arm;
        bool adds_portal;
    } kills[] = {
        {"AddTarget, as the firmware makes the login", kill_at_command(6, 27, false), false},
        {"AddTarget, once it has the login", kill_at_command(6, 27, true), false},
        {"AddTarget, as the boot entry is written", kill_at_command(1, kWriteObject, false), false},
        {"AddTarget, once it is written", kill_at_command(1, kWriteObject, true), false},
        {"AddTargetPortal, as the firmware makes the login", kill_at_command(6, 27, false), true},
        {"AddTargetPortal, once it has the login", kill_at_command(6, 27, true), true},
    };
    boot("zephrin");
    for (const auto& [moment, arm, adds_portal] : kills) {
        SCOPED_TRACE(moment);
        // Each round begins with no login in the firmware, no target file and a fresh start, so a
        // kill cannot build on the one before it.
        initiator().sessions.clear();
        sim::remove_path(kTargetFile);
        restart();
        if (adds_portal) {
            ASSERT_EQ(add_target(), succeeded());
        }
        kill_while(arm, adds_portal ? target : lhba, adds_portal ? "AddTargetPortal" : "AddTarget",
                   adds_portal ? second_portal : boot_target);
        // The rule that must hold at each of these moments: the firmware has no login that lacks
        // its saved line.
        EXPECT_THAT(unsaved_logins(), IsEmpty());

        // The next start shows the target with what the firmware holds, and the action run again completes it.
        restart();
        const Outcome again =
            adds_portal ? add_portal("192.0.2.11")
                        : tree.run(kLhba + "AddTarget",
                                   {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}});
        // The action run again may find its work partly done. It then says that the target, 21, or
        // the portal, 214, already exists. Any other refusal is an error.
        const bool was_there = again == failed(adds_portal ? 214 : 21);
        EXPECT_TRUE(again == succeeded() || was_there) << again;
        // The kill may have come before the boot entry was written, and a refused add does not
        // write it. Setting the mark on the session completes it.
        if (!adds_portal && was_there) {
            EXPECT_EQ(tree.set(kTarget + "Session0/iSCSIBoot", "True"), succeeded());
        }
        EXPECT_THAT(unsaved_logins(), IsEmpty());
        EXPECT_EQ(initiator().sessions.size(), adds_portal ? 2U : 1U);
        const std::string file = sim::read_file(kTargetFile);
        // Each portal has two lines, its own and that of its login: two for the target alone, four
        // with the second portal. More would mean that the second run had saved a line twice.
        EXPECT_EQ(std::ranges::count(file, '\n'), adds_portal ? 4 : 2) << file;
        if (!adds_portal) {
            EXPECT_THAT(regions()[3].hex(), HasSubstr(sim::Image(kDisk0).hex()));
        }
    }
}

TEST_F(KilledAdds, ASendTargetPortalWhoseRecordOpenIscsiHadNotMadeDiscoversAfterTheNextStart) {
    start("open-iscsi");
    // Kills the client when iscsiadm is to make the new discovery record. The portal's line has
    // been written by then, as the check below shows.
    kill_while(kill_at_tool("iscsiadm -m discoverydb -t st -p * -I * -o new"),
               kDiscovery.substr(0, kDiscovery.size() - 1), "AddSendTargetPortal", {"192.0.2.10", "3260"});
    ASSERT_TRUE(sim::file_exists(kPortalFile));
    restart();
    EXPECT_EQ(tree.instances(kDiscovery + "SendTargetPortal"), std::vector<int>{0});
    // The portal came back from its line alone. The discovery can only work if the record that was
    // not made no longer stands in its way after the start.
    EXPECT_EQ(tree.run(kPortal + "DiscoverTargets"), succeeded());
    EXPECT_FALSE(tree.instances(kLhba + "Target").empty());
}

}  // namespace
}  // namespace voka::test
