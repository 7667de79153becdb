/*
 * Drives the iSCSI part of the property tree on a simulated host and compares three views of an
 * action: the outcome and values a client gets, the iscsiadm commands that ran, and the records
 * and sessions that the simulated open-iscsi daemon holds afterwards. A test begins with start(),
 * or with boot(), changes to the simulated state and then start(), where the library is to find
 * that state already in place. Most then add a target, log in, change the daemon or storage behind
 * the library's back, and refresh a group to see what it makes of that. Refusals are planted with
 * fail_tool() and lifted with behave(), while clear_history() limits tool_runs() to the commands
 * of the step under test. The paths count on numbering from 0, so Target0, Session0 and
 * Connection0 are the first of their kind.
 */
#include "sim/tools/open_iscsi.hpp"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <functional>
#include <sstream>
#include <thread>

#include "host/saved_file.hpp"
#include "host/tool.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "sim/channel/message.hpp"
#include "sim/firmware/initiator.hpp"
#include "support/simulated_host.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"

namespace voka::test {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// These paths end in a slash so that a property or child name can be appended. A call that wants
// the group itself needs the slash cut off, as refresh() does.
const std::string kFunction = "Tarvex0/iSCSIPhysicalHBA0/";
const std::string kInitiator = kFunction + "LogicalHBA0/";
const std::string kTarget = kInitiator + "Target0/";
const std::string kAuthentication = kTarget + "TargetLoginOptions/Authentication/";
const std::string kSession = kTarget + "Session0/";
const std::string kConnection = kSession + "Connection0/";
const std::string kDisk0 = "iqn.2000-01.test:disk0";
const std::string kNameFile = "/etc/iscsi/initiatorname.iscsi";
// The order counts: the one-way CHAP test takes entry 0 as the method and the entries from index 3
// on as the target's pair. The target's pair becomes node.session.auth.username and its password,
// the initiator's pair the settings that end in _in. Both secrets contain "-secret-", so one
// search finds either in a log.
const TreeClient::Parameters kMutualChap = {{"AuthenticationMethod", "Mutual CHAP"},
                                            {"InitiatorCHAPName", "the-array"},
                                            {"InitiatorSecret", "array-secret-01"},
                                            {"TargetCHAPName", "the-host"},
                                            {"TargetSecret", "host-secret-001"}};

class OpenIscsi : public SimulatedHost {
protected:
    // Looked up in the host's state at each call, so a test may ask again after a step instead of
    // keeping a reference.
    static sim::OpenIscsi& daemon() { return host().state<sim::OpenIscsi>(); }
    static sim::Storage& storage() { return host().state<sim::Storage>(); }
    // The plain iface name of one function of the adapter. The records made for IPv4 portals carry
    // the suffix ".ipv4.0" after it, while a session taken over from boot carries the plain name.
    static std::string interface(unsigned function = 0) {
        return sim::OpenIscsi::interface_of(adapter().iscsi(function));
    }
    // Describes a node for use on the daemon directly, either as a stored record or as the
    // argument of log_in(). A session made that way is unknown to the tree until the library next
    // looks.
    static sim::OpenIscsi::NodeRecord record(const std::string& name, const sim::Portal& portal = {},
                                             unsigned function = 0) {
        return {name, portal, interface(function) + ".ipv4.0"};
    }

    Outcome add_target(const std::string& name = kDisk0, const std::string& address = "192.0.2.10") const {
        return tree.run(kInitiator + "AddTarget", {{"TargetName", name}, {"IPAddress", address}});
    }
    Outcome add_send_target_portal() const {
        return tree.run(kInitiator + "Discovery/AddSendTargetPortal",
                        {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}});
    }
    // The path is fixed to Target0, so with several targets this logs in to the first, whichever
    // address is given.
    Outcome log_in(const std::string& address = "192.0.2.10") const {
        return tree.run(kTarget + "Login", {{"IPAddress", address}, {"PortNumber", "3260"}});
    }
    // A failed ASSERT returns from this helper alone; the calling test goes on and may then report
    // errors that merely follow from it.
    void add_and_log_in() const {
        ASSERT_EQ(add_target(), succeeded());
        ASSERT_EQ(log_in(), succeeded());
    }
    // The simulated storage has to offer the portal as well as the tree, so it is added there
    // before the login. The session that results is a second one beside that of add_and_log_in().
    void log_in_at_second_portal(const std::string& address) const {
        storage().find(kDisk0)->portals.push_back({address});
        ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", address}}), succeeded());
        ASSERT_EQ(log_in(address), succeeded());
    }
    // Takes a path constant with its final slash and strips it, since a group is refreshed by its
    // bare path. A path without the slash would lose the last character of its name.
    void refresh(const std::string& group) const {
        EXPECT_EQ(tree.refresh(group.substr(0, group.size() - 1)).result, 0);
    }
};

// Runs the same life cycle on two kinds of host, named by the string that start() takes.
class OpenIscsiHosts : public OpenIscsi, public testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(Each, OpenIscsiHosts, testing::Values("open-iscsi", "inbox"));

TEST_P(OpenIscsiHosts, ATargetIsAddedLoggedInFoundAgainAndRemoved) {
    start(GetParam());
    add_and_log_in();
    // The asterisks stand for single arguments, so this picks out the logins among the commands.
    // ElementsAre also shows that there was exactly one, made through the function's own IPv4
    // iface.
    EXPECT_THAT(tool_runs("iscsiadm -m node * * * * * * -l"),
                ElementsAre("iscsiadm -m node -I " + interface() + ".ipv4.0 -T " + kDisk0 + " -p 192.0.2.10:3260 -l"));
    // The login also switches the record to start automatically; the logout below has to turn it
    // back to manual.
    EXPECT_EQ(daemon().nodes.front().settings["node.startup"], "automatic");
    // A target that already has its session is refused with 296 and gets no second one.
    EXPECT_EQ(log_in(), failed(296));

    // What is read from here on has been built anew from the daemon's records and sessions, not
    // left over from the login.
    restart();
    // ISID is the session number that iscsiadm uses, and ISIDQualifier the same number padded to
    // four digits. LUNNumber is a hexadecimal field with the number in its second byte from the
    // right: LUN 1 gives 0000000000000100.
    const std::pair<std::string, const char*> expected[] = {
        {kSession + "SessionStatus", "Open"},
        {kSession + "ISID", "1"},
        {kSession + "ISIDQualifier", "0001"},
        {kSession + "SessionInitiatorName", "iqn.2000-01.test:host"},
        {kSession + "SessionNegotiatedLoginOptions/InitialR2T", "No"},
        {kSession + "SessionNegotiatedLoginOptions/ErrorRecoveryLevel", "0"},
        {kSession + "iSCSISessionStatistics/TxDataOctetsHigh", "6000000001"},
        {kConnection + "Status", "Logged-in"},
        {kConnection + "iSCSIConnectionID", "0"},
        {kConnection + "SourceIPAddress", "192.0.2.100"},
        {kConnection + "DestinationIPAddress", "192.0.2.10"},
        {kConnection + "ConnectionNegotiatedLoginOptions/AuthenticationMethod", "None"},
        {kConnection + "ConnectionNegotiatedLoginOptions/MaxSendDataSegmentLength", "262144"},
        {kTarget + "LUN1/LUNNumber", "0000000000000100"},
        {kTarget + "LUN1/LUNSize", "2.00 GB"},
        {kTarget + "LUN1/BlockSize", "512"},
        {kTarget + "LUN1/DeviceModelNumber", "VIRTUAL-DISK"},
    };
    for (const auto& [path, value] : expected) EXPECT_EQ(tree.get(path), value) << path;
    // The adapter's other function must not show a target whose record names the first function's
    // iface.
    EXPECT_THAT(tree.instances("Tarvex0/iSCSIPhysicalHBA1/LogicalHBA0/Target"), IsEmpty());

    // A logout ends the session, removes the target's LUNs from the tree and sets the startup mode
    // back, but keeps the node record. The record goes with DeleteTarget.
    EXPECT_EQ(tree.run(kTarget + "Logout", {{"InstanceNumber", "0"}}), succeeded());
    EXPECT_THAT(tree.instances(kTarget + "LUN"), IsEmpty());
    EXPECT_THAT(daemon().sessions, IsEmpty());
    EXPECT_EQ(daemon().nodes.front().settings["node.startup"], "manual");
    EXPECT_EQ(tree.run(kInitiator + "DeleteTarget", {{"InstanceNumber", "0"}}), succeeded());
    EXPECT_THAT(daemon().nodes, IsEmpty());
}

// A replayed link to one of the target's LUNs makes the tree refuse their purge: iscsiadm may not log out first.
TEST_F(OpenIscsi, ALogoutWhoseLunALinkStandsForChangesNothingAndSaysWhy) {
    start("open-iscsi");
    add_and_log_in();
    // Puts the link in place through a restore, and the next line makes sure it stands. Without it
    // the logout would simply succeed and the rest would prove nothing.
    ASSERT_EQ(restore_saved("SYMLINK|Kept|ROOT|ROOT/" + kTarget + "LUN1\n"), succeeded());
    ASSERT_TRUE(tree.exists("Kept"));
    // The startup mode and the list of LUNs are noted before the attempt, because a logout
    // normally changes the first and purges the second.
    const std::string startup = daemon().nodes.front().settings["node.startup"];
    const auto luns = tree.instances(kTarget + "LUN");
    // Cleared here so that the empty tool_runs() below speaks of the logout alone: the refusal has
    // to come before the first iscsiadm command, the one for the startup mode included.
    clear_history();
    EXPECT_EQ(tree.run(kTarget + "Logout"), returned(4, 4));
    EXPECT_THAT(tool_runs(), IsEmpty());
    EXPECT_THAT(daemon().sessions, SizeIs(1));
    EXPECT_EQ(daemon().nodes.front().settings["node.startup"], startup);
    EXPECT_TRUE(tree.exists(kSession.substr(0, kSession.size() - 1)));
    EXPECT_EQ(tree.instances(kTarget + "LUN"), luns);
}

TEST_F(OpenIscsi, ChapAndDigestsReachTheLoginButNeverTheLog) {
    start("open-iscsi");
    tree.set("VOKADebugLevel", "6");
    // The storage now demands the host's pair and answers with the array's own, so a login without
    // CHAP is turned away first with 25.
    storage().find(kDisk0)->policy = {{"the-host", "host-secret-001"}, {"the-array", "array-secret-01"}};
    add_target();
    EXPECT_EQ(log_in(), failed(25));

    EXPECT_EQ(tree.run(kAuthentication + "ConfigureCHAP", kMutualChap), succeeded());
    // Sets the data digest alone. The header digest must still read None below, which shows that
    // the two are negotiated and reported separately.
    tree.set(kTarget + "TargetLoginOptions/DataDigest", "CRC32C");
    EXPECT_EQ(log_in(), succeeded());
    const std::string negotiated = kConnection + "ConnectionNegotiatedLoginOptions/";
    EXPECT_EQ(tree.get(negotiated + "AuthenticationMethod"), "Mutual CHAP");
    EXPECT_EQ(tree.get(negotiated + "DataDigest"), "CRC32C");
    EXPECT_EQ(tree.get(negotiated + "HeaderDigest"), "None");
    // With this command set to fail once, the refresh is still expected to return 0 and the digest
    // to keep the value negotiated at the login.
    fail_tool("iscsiadm -m session -r 1").once();
    refresh(kSession);
    EXPECT_EQ(tree.get(negotiated + "DataDigest"), "CRC32C");
    // The first half proves that commands were logged at this level; without it an empty log would
    // satisfy the second half too.
    EXPECT_THAT(log_text(), testing::AllOf(HasSubstr("node.startup"), Not(HasSubstr("-secret-"))));

    // Deleting CHAP rewrites the node record: the method becomes None and the password is
    // overwritten with an empty value, so no credential stays behind in open-iscsi's database.
    tree.run(kTarget + "Logout", {{"InstanceNumber", "0"}});
    EXPECT_EQ(tree.run(kAuthentication + "DeleteCHAP"), succeeded());
    EXPECT_EQ(daemon().nodes.front().settings["node.session.auth.authmethod"], "None");
    EXPECT_EQ(daemon().nodes.front().settings["node.session.auth.password_in"], "");
}

TEST_F(OpenIscsi, ThereIsNoLoginWithoutTheChapThatWasAskedFor) {
    start("open-iscsi");
    // The target would take the login: only the failed update may keep it away.
    storage().find(kDisk0)->policy = {{"the-host", "host-secret-001"}, {"the-array", "array-secret-01"}};
    add_target();
    // The configuration itself succeeds, as the fault is planted only afterwards. The login writes
    // the CHAP settings to the record once more, and it is that update which is refused.
    ASSERT_EQ(tree.run(kAuthentication + "ConfigureCHAP", kMutualChap), succeeded());
    // Failing a late setting leaves the record partly updated. The login must stop there instead
    // of going on with what has been written so far.
    fail_tool("iscsiadm -m node -I * -T * -o update -n node.session.auth.password_in ...", 6);
    EXPECT_EQ(log_in().result, 1);
    EXPECT_THAT(daemon().sessions, IsEmpty());
}

TEST_F(OpenIscsi, OneWayChapTakesBackTheCredentialsThatMutualChapAskedOfTheTarget) {
    start("open-iscsi");
    // This target knows the host's pair but has none of its own to answer with, so a login that
    // still asked it to prove itself could not succeed.
    storage().find(kDisk0)->policy = {{"the-host", "host-secret-001"}};
    add_target();
    ASSERT_EQ(tree.run(kAuthentication + "ConfigureCHAP", kMutualChap), succeeded());
    // Built by position from the mutual set: the method is replaced, everything after it dropped,
    // and the entries from index 3 on, TargetCHAPName and TargetSecret, appended. The initiator's
    // pair is therefore not passed at all, rather than passed empty.
    TreeClient::Parameters one_way = kMutualChap;
    one_way[0].second = "One-Way CHAP";
    one_way.resize(1);
    one_way.insert(one_way.end(), kMutualChap.begin() + 3, kMutualChap.end());
    ASSERT_EQ(tree.run(kAuthentication + "ConfigureCHAP", one_way), succeeded());

    // The host's own name stays, and the two settings ending in _in are emptied. Leaving them
    // alone would keep the demand on the target that the earlier mutual CHAP made.
    const sim::OpenIscsi::Settings& settings = daemon().nodes.front().settings;
    EXPECT_EQ(settings.at("node.session.auth.username"), "the-host");
    EXPECT_EQ(settings.at("node.session.auth.username_in"), "");
    EXPECT_EQ(settings.at("node.session.auth.password_in"), "");
    EXPECT_EQ(log_in(), succeeded());
    EXPECT_EQ(tree.get(kConnection + "ConnectionNegotiatedLoginOptions/AuthenticationMethod"), "One-Way CHAP");
}

TEST_F(OpenIscsi, ChapGoesToTheRecordOfTheFirstPortalAndFailsWithoutIt) {
    start("open-iscsi");
    add_target();
    // The second portal is an IPv6 one, so its record lies on another iface than the first. The
    // iface in a command thus tells which record it changes.
    storage().find(kDisk0)->portals.push_back({"2001:db8::10"});
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "2001:db8::10"}}), succeeded());
    clear_history();
    ASSERT_EQ(tree.run(kAuthentication + "ConfigureCHAP", kMutualChap), succeeded());
    // Five updates: the method, and a name and secret for either direction. The iface of the first
    // portal appears in them all, so the IPv6 record was left alone.
    const auto updates = tool_runs("iscsiadm -m node -I * -T * -o update ...");
    EXPECT_THAT(updates, SizeIs(5));
    EXPECT_THAT(updates, testing::Each(HasSubstr(" -I " + interface() + ".ipv4.0 ")));

    // Without the record of the first portal nothing has been written, whatever the other portal's record holds.
    daemon().nodes.pop_front();
    // Both actions must fail with 87 and leave the shown method at Mutual CHAP. Were the tree
    // changed before the record, it would claim a state that open-iscsi does not have.
    const std::pair<const char*, TreeClient::Parameters> actions[] = {{"ConfigureCHAP", kMutualChap},
                                                                      {"DeleteCHAP", {}}};
    for (const auto& [action, parameters] : actions) {
        EXPECT_EQ(tree.run(kAuthentication + action, parameters), failed(87)) << action;
        EXPECT_EQ(tree.get(kAuthentication + "AuthenticationMethod"), "Mutual CHAP") << action;
    }
}

TEST_F(OpenIscsi, ALoginLooksForASessionOnlyOnTheFirstPortalListedForTheTarget) {
    start("open-iscsi");
    add_and_log_in();
    storage().find(kDisk0)->portals.push_back({"192.0.2.11"});
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
    // Logs in on the daemon directly, so the library can learn of this session only by listing the
    // sessions itself.
    daemon().log_in(record(kDisk0, {"192.0.2.11"}));  // listed first, as the newest

    // The named portal is the one whose session is listed first, so the check finds it at once and
    // answers 296.
    EXPECT_EQ(log_in("192.0.2.11"), failed(296));
    clear_history();
    // The first attempt is made; the second, to the portal listed first, finds its session.
    EXPECT_EQ(log_in(), failed(296));
    EXPECT_THAT(tool_runs("iscsiadm -m node * * * * * * -l"), ElementsAre(HasSubstr("-p 192.0.2.10:3260")));
}

TEST_F(OpenIscsi, ALoginGoesOnWithThePortalOfEachFurtherAttempt) {
    start("open-iscsi");
    storage().find(kDisk0)->portals.push_back({"192.0.2.11"});
    ASSERT_EQ(add_target(), succeeded());
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
    // Spells out the full login command for a portal, so the comparisons below cover the iface and
    // target as well as the address.
    const auto attempt = [&](const char* portal) {
        return "iscsiadm -m node -I " + interface() + ".ipv4.0 -T " + kDisk0 + " -p " + portal + " -l";
    };

    // The second attempt takes the second portal, whichever the client named.
    fail_tool("iscsiadm -m node -I * -T * -p 192.0.2.11:3260 -l", 8);
    // The first attempt goes to the named portal and the second to the second in the list, which
    // here is the same one. Both meet the fault, and the login fails with 237.
    EXPECT_EQ(log_in("192.0.2.11"), failed(237));
    EXPECT_THAT(tool_runs("iscsiadm -m node * * * * * * -l"),
                ElementsAre(attempt("192.0.2.11:3260"), attempt("192.0.2.11:3260")));
    behave();
    clear_history();

    fail_tool("iscsiadm -m node -I * -T * -p 192.0.2.10:3260 -l", 8);
    EXPECT_EQ(log_in("192.0.2.10"), succeeded());
    EXPECT_THAT(tool_runs("iscsiadm -m node * * * * * * -l"),
                ElementsAre(attempt("192.0.2.10:3260"), attempt("192.0.2.11:3260")));
    EXPECT_EQ(tree.get(kConnection + "DestinationIPAddress"), "192.0.2.11");
}

// The login command itself is not hindered here. The action still has to fail, because without the
// listing the library has no session to put in the tree.
TEST_F(OpenIscsi, ALoginFailsWhenItsSessionCannotBeListed) {
    start("open-iscsi");
    add_target();
    fail_tool("iscsiadm -m session -P1").nth(2);  // after the look for a present session
    EXPECT_EQ(log_in().result, 1);
}

TEST_F(OpenIscsi, WhatIscsiadmRefusesStopsTheAction) {
    start("open-iscsi");
    const std::string discovery = kInitiator + "Discovery/";
    const TreeClient::Parameters portal = {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}};
    // Refused once only, so the same action can be repeated below. In between, neither the tree
    // nor the saved file may have gained the portal, or the repeat would meet leftovers.
    fail_tool("iscsiadm -m discoverydb ...", 6).once();
    EXPECT_EQ(tree.run(discovery + "AddSendTargetPortal", portal), failed(81));
    EXPECT_THAT(tree.instances(discovery + "SendTargetPortal"), IsEmpty());
    EXPECT_FALSE(sim::file_exists("/etc/opt/voka/savestp.txt"));

    ASSERT_EQ(tree.run(discovery + "AddSendTargetPortal", portal), succeeded());
    // This fault has no limit and would stay in force for what follows, hence the behave() after
    // the checks.
    fail_tool("iscsiadm -m discovery ...", 6);
    const Outcome refresh = tree.run(discovery + "RefreshAvailableTargets");
    EXPECT_EQ(refresh, failed(79));
    EXPECT_EQ(refresh.message, "Failed to update the Targets from iscsiadm");
    behave();

    ASSERT_EQ(add_target(), succeeded());
    // Two of the updates that come before the login command: one names the portal, the other does
    // not. Refusing either must end the action early, which the empty list of logins after the
    // loop confirms for both.
    for (const char* update :
         {"-p * -I * -o update -n node.conn[0].iscsi.HeaderDigest ...", "-I * -o update -n node.startup ..."}) {
        fail_tool(std::string("iscsiadm -m node -T * ") + update, 6).once();
        EXPECT_EQ(log_in().result, 1) << update;
    }
    EXPECT_THAT(tool_runs("iscsiadm -m node * * * * * * -l"), IsEmpty());
    EXPECT_THAT(daemon().sessions, IsEmpty());
}

TEST_F(OpenIscsi, EachRefusalOfIscsiadmSaysWhy) {
    start("open-iscsi");
    // One refusal: refuse() brings about the state needed and plants the fault, action() runs the
    // step, and expected is its outcome. The step's name goes into the trace, since all cases
    // share the same checks.
    struct Case {
        const char* step;
        std::function<void()> refuse;
        std::function<Outcome()> action;
        Outcome expected;
    };
    // Returns a function instead of planting the fault at once, so that it takes effect when the
    // loop reaches the case. The command is kept as a pointer, which suits the string literals
    // passed here.
    const auto refuse_node = [](const char* command) { return [=] { fail_tool(command, 6); }; };
    const auto logout = [&] { return tree.run(kTarget + "Logout"); };
    // In order: each case leaves what the next one needs.
    const std::vector<Case> cases{
        {"AddTarget, its record", refuse_node("iscsiadm -m node ..."), [&] { return add_target(); }, failed(1)},
        {"AddTargetPortal, its record",
         [&] {
             // The case before failed to add the target, so it is added here first. The fault must
             // follow, since it covers every iscsiadm node command and would stop this one too.
             ASSERT_EQ(add_target(), succeeded());
             fail_tool("iscsiadm -m node ...", 6);
         },
         [&] {
             return tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}});
         },
         failed(1)},
        {"Login, the header digest",
         refuse_node("iscsiadm -m node -T * -p * -I * -o update -n node.conn[0].iscsi.HeaderDigest ..."),
         [&] { return log_in(); }, failed(237)},
        {"Login, the login", refuse_node("iscsiadm -m node -I * -T * -p * -l"), [&] { return log_in(); }, failed(237)},
        {"Logout, the startup mode",
         [&] {
             ASSERT_EQ(log_in(), succeeded());
             fail_tool("iscsiadm -m node -T * -I * -o update -n node.startup ...", 6);
         },
         logout, failed(1)},
        {"Logout, the logout", refuse_node("iscsiadm -m node -I * -T * -p * -u"), logout, failed(1)},
        {"Login, the listing of its session",
         [&] {
             // The refused logout above left the session running. It has to end now, or the login
             // would be turned down for the present session before it reached the listing that is
             // to fail.
             ASSERT_EQ(logout(), succeeded());
             fail_tool("iscsiadm -m session -P1").nth(2);  // after the look for a present session
         },
         [&] { return log_in(); }, failed(85)},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.step);
        refused.refuse();
        const Outcome outcome = refused.action();
        // Lifted before the checks, so a failed expectation cannot leave the fault in place for
        // the next case.
        behave();
        EXPECT_EQ(outcome, refused.expected);
        // The status alone is not enough: a client must also get a text for it.
        EXPECT_THAT(outcome.message, Not(IsEmpty()));
    }
}

TEST_F(OpenIscsi, DiscoveryBringsInOnlySafeNames) {
    start("open-iscsi");
    // 217 characters in all, 17 before the colon's end and 200 after. It is a valid name that must
    // come through discovery and the restart without being cut.
    const std::string long_name = "iqn.2000-01.test:" + std::string(200, 'x');
    // A path that climbs, a comma and a blank: names that could be misread in a path or a list of
    // fields. A client's attempt to add one is refused with 30; the storage then offers the same
    // name, so that discovery meets it as well.
    for (const char* unsafe : {"../../evil", "iqn.a,b", "iqn.a b"}) {
        EXPECT_EQ(add_target(unsafe), failed(30)) << unsafe;
        storage().add(unsafe);
    }
    storage().add("..");
    storage().add(long_name);
    EXPECT_THAT(daemon().nodes, IsEmpty());

    EXPECT_EQ(
        tree.run(kInitiator + "Discovery/AddSendTargetPortal", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}}),
        succeeded());
    EXPECT_EQ(tree.run(kInitiator + "Discovery/SendTargetPortal0/DiscoverTargets"), succeeded());
    restart();
    // Three targets remain: two that the storage has from the start and the long one. The unsafe
    // names and ".." were offered too and must be missing.
    EXPECT_THAT(tree.instances(kInitiator + "Target"), SizeIs(3));
    EXPECT_EQ(tree.get(kInitiator + "Target2/TargetISCSIName"), long_name);
}

TEST_F(OpenIscsi, OnlyTheFunctionsOwnSessionsAreItsOwn) {
    boot("open-iscsi");
    // The name t1 is the beginning of t10, so a comparison by prefix would confuse the two. The
    // record of t10 belongs to the adapter's other function and must not appear under this one.
    daemon().nodes = {record("iqn.test:t1"), record("iqn.test:t10", {}, 1)};
    // Three near misses for target t1 of function 0: another name on the same iface, the same name
    // on the other function's iface, and the right name and iface at a portal that the target does
    // not list. None may become its session.
    daemon().log_in(record("iqn.test:t10"));
    daemon().log_in(record("iqn.test:t1", {}, 1));
    daemon().log_in(record("iqn.test:t1", {"192.0.2.100"}));
    start();
    EXPECT_THAT(tree.instances(kInitiator + "Target"), ElementsAre(0));
    EXPECT_THAT(tree.instances(kTarget + "Session"), IsEmpty());

    // With name, iface and portal all matching, the session is shown. Its number 12 appears as
    // 0012, in decimal and padded with zeros.
    daemon().next_sid = 12;
    daemon().log_in(record("iqn.test:t1"));
    refresh(kTarget);
    EXPECT_EQ(tree.get(kSession + "ISIDQualifier"), "0012");
}

TEST_F(OpenIscsi, EachSessionShowsItsOwnPortalAndEndsAlone) {
    start("open-iscsi");
    add_and_log_in();
    log_in_at_second_portal("2001:db8::10");
    const std::string second = kTarget + "Session1/";
    // The daemon lists the newest session first, so front() is the one at the second portal. Its
    // tree group is Session1, which must read Close while Session0 stays Open.
    daemon().sessions.front().logged_in = false;
    refresh(kSession);
    refresh(second);
    EXPECT_EQ(tree.get(kConnection + "DestinationIPAddress"), "192.0.2.10");
    EXPECT_EQ(tree.get(kSession + "SessionStatus"), "Open");
    EXPECT_EQ(tree.get(kSession + "iSCSISessionStatistics/CmdPdus"), "1001");
    // An IPv6 address is shown in full, with each group as four upper-case digits: 2001:db8::10
    // becomes 2001:0DB8 and so on to 0010.
    EXPECT_EQ(tree.get(second + "Connection0/DestinationIPAddress"), "2001:0DB8:0000:0000:0000:0000:0000:0010");
    EXPECT_EQ(tree.get(second + "Connection0/SourceIPAddress"), "fe80::100");
    EXPECT_EQ(tree.get(second + "SessionStatus"), "Close");
    EXPECT_EQ(tree.get(second + "iSCSISessionStatistics/CmdPdus"), "1002");
    // Statistics are fetched when they are read, so a refused command surfaces as a failed get
    // instead of the old value 1002.
    fail_tool("iscsiadm -m node -T * --stats").once();
    EXPECT_EQ(tree.try_get(second + "iSCSISessionStatistics/CmdPdus"), failed(1));

    // Ends the first session behind the tree's back. The other keeps its number 1, and the LUNs
    // stay because a session of the target is still running.
    daemon().log_out(1);
    refresh(kTarget);
    EXPECT_THAT(tree.instances(kTarget + "Session"), ElementsAre(1));
    EXPECT_THAT(tree.instances(kTarget + "LUN"), SizeIs(2));
    // With the last session gone the LUNs go as well. The refresh is of the very session that has
    // ended, and it still succeeds while removing that group.
    daemon().log_out(2);
    refresh(second);
    EXPECT_THAT(tree.instances(kTarget + "Session"), IsEmpty());
    EXPECT_THAT(tree.instances(kTarget + "LUN"), IsEmpty());

    // Its records are on two ifaces, one for each address family.
    EXPECT_EQ(tree.run(kInitiator + "DeleteTarget", {{"InstanceNumber", "0"}}), succeeded());
    EXPECT_THAT(daemon().nodes, IsEmpty());
}

TEST_F(OpenIscsi, ALoginReplacesASessionThatEndedUnnoticed) {
    start("open-iscsi");
    add_and_log_in();
    // The tree still shows the session at this point. The login must go by what open-iscsi lists;
    // trusting its own group, it would answer 296.
    daemon().log_out(1);

    EXPECT_EQ(log_in(), succeeded());
    // The session belongs to open-iscsi alone: the adapter's own initiator has been given none.
    // The old group is replaced rather than joined by a second, and ISID 2 shows that it is the
    // new session.
    EXPECT_THAT(adapter().iscsi().state<sim::Initiator>().sessions, IsEmpty());
    EXPECT_THAT(tree.instances(kTarget + "Session"), ElementsAre(0));
    EXPECT_EQ(tree.get(kSession + "ISID"), "2");
}

TEST_F(OpenIscsi, EachLunShowsItsOwnDisk) {
    start("open-iscsi");
    auto& luns = storage().find(kDisk0)->luns;
    // LUN 0 has a size of zero, so its size cannot be read. LUN 101 has one block of 512 bytes.
    luns = {{.number = 0, .blocks = 0}, {.number = 101, .blocks = 1, .vendor = "FAR"}};
    // Disks are counted from sda as 0: 25 is sdz, 26 to 51 are sdaa to sdaz, and 52 is sdba. The
    // LUN added later becomes sdb, whose name begins those of the earlier disks, so a loose match
    // on names would mix up their values.
    daemon().next_disk = 52;  // sdba
    add_and_log_in();
    // 256 blocks of 4096 bytes are 1048576 bytes, shown as 1.00 MB. The number 11 is 0b in
    // hexadecimal, which gives 0b00 at the end of LUNNumber.
    luns.push_back({.number = 11, .blocks = 256, .block_size = 4096, .vendor = "NEAR"});
    daemon().next_disk = 1;  // sdb
    EXPECT_EQ(tree.run(kTarget + "ReScanLUNS"), succeeded());
    refresh(kTarget);

    EXPECT_EQ(tree.try_get(kTarget + "LUN0/LUNSize"), failed(1));
    EXPECT_EQ(tree.run(kTarget + "LUN1/StdInquiry"), failed(1));
    EXPECT_EQ(tree.get(kTarget + "LUN1/LUNSize"), "512 Bytes");
    EXPECT_EQ(tree.get(kTarget + "LUN1/DeviceVendorName"), "FAR");
    EXPECT_EQ(tree.get(kTarget + "LUN2/LUNNumber"), "0000000000000b00");
    EXPECT_EQ(tree.get(kTarget + "LUN2/LUNSize"), "1.00 MB");
    EXPECT_EQ(tree.get(kTarget + "LUN2/DeviceVendorName"), "NEAR");
    EXPECT_EQ(tree.get(kTarget + "LUN2/BlockSize"), "4096");
    // The block size is read from the disk's file at each get, so once the file is gone the get
    // fails rather than repeating 4096.
    sim::remove_path("/sys/block/sdb/queue/physical_block_size");
    EXPECT_EQ(tree.try_get(kTarget + "LUN2/BlockSize"), failed(1));

    // On this kernel the disks come from sysfs.
    sim::write_file(sim::kKernelReleaseFile, "2.6.39-400.206.0.el6");
    refresh(kTarget);
    EXPECT_THAT(tree.instances(kTarget + "LUN"), SizeIs(2));
    EXPECT_EQ(tree.get(kTarget + "LUN1/LUNNumber"), "0000000000000100");
    EXPECT_EQ(tree.get(kTarget + "LUN1/DeviceVendorName"), "NEAR");
}

TEST_F(OpenIscsi, OnTheSysfsKernelADiskWithoutADeviceLinkHasNoIdentity) {
    start("open-iscsi");
    storage().find(kDisk0)->luns = {{.number = 0, .blocks = 8}};
    add_and_log_in();
    sim::write_file(sim::kKernelReleaseFile, "2.6.39-400.206.0.el6");
    // LUNName is the name of the block device, which is also its directory below /sys/block.
    const std::string disk = tree.get(kTarget + "LUN0/LUNName");
    Node& lun = *internal_get_node_path("ROOT/" + kTarget + "LUN0", Kind::group);
    // Succeeds first with the link in place, so the failure that follows can be laid to its
    // removal.
    EXPECT_EQ(VOKA_op_get_lun_props(lun), 0);
    sim::remove_path("/sys/block/" + disk + "/device");
    EXPECT_EQ(VOKA_op_get_lun_props(lun), 1);
}

TEST_F(OpenIscsi, ABootSessionIsTakenOverAndOutlastsOpenIscsis) {
    // A session that the adapter's initiator holds and that is marked as the boot session. It has
    // to exist before start(), where the library hands it to open-iscsi.
    sim::Session& boot_session = boot("open-iscsi").adapter().iscsi().state<sim::Initiator>().add_session(kDisk0);
    boot_session.status = sim::Session::kOpen;
    boot_session.flags |= sim::Session::kBoot;
    start();
    ASSERT_THAT(daemon().sessions, SizeIs(1));
    // The session taken over runs on the plain iface, without the suffix for an address family
    // that added targets get.
    EXPECT_EQ(daemon().sessions.front().node.iface, interface());
    EXPECT_THAT(tree.instances(kTarget + "LUN"), SizeIs(2));
    EXPECT_EQ(tree.get(kSession + "SessionNegotiatedLoginOptions/MaxConnections"), "1");
    EXPECT_EQ(tree.get(kSession + "iSCSISessionStatistics/CmdPdus"), "1001");

    // Open-iscsi loses the session, and the firmware login that could bring it back is made to
    // fail. The group must stay nevertheless, because the adapter still marks it as the boot
    // session.
    daemon().log_out(1);
    fail_tool("iscsiadm -m fw -l");
    refresh(kTarget);
    EXPECT_THAT(tree.instances(kTarget + "Session"), ElementsAre(0));
}

TEST_F(OpenIscsi, ARefreshOfAllTargetsEndsAtATargetWithoutPortals) {
    start("open-iscsi");
    const std::string kDisk1 = "iqn.2000-01.test:disk1";
    add_target();
    add_target(kDisk1);
    // Leaves the first target in place with no portal at all, while the second gets a running
    // session that a complete walk would find.
    ASSERT_EQ(tree.run(kTarget + "DeleteTargetPortal", {{"InstanceNumber", "0"}}), succeeded());
    daemon().log_in(record(kDisk1, {"192.0.2.10"}));

    // Only between a delete of a target's last portal and the next refresh of the targets.
    EXPECT_EQ(VOKA_list_op_sessions_luns(
                  *internal_get_node_path("ROOT/" + kInitiator.substr(0, kInitiator.size() - 1), Kind::group)),
              1);
    // The walk gave up at the first target and so never came to this one, although its session is
    // running.
    EXPECT_THAT(tree.instances(kInitiator + "Target1/Session"), IsEmpty());
}

TEST_F(OpenIscsi, ARefreshOfOneTargetFailsWhenItsLastPortalHasNoSession) {
    start("open-iscsi");
    add_and_log_in();
    storage().find(kDisk0)->portals.push_back({"192.0.2.11"});
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
    const auto group = [](const std::string& path) {
        return internal_get_node_path("ROOT/" + path.substr(0, path.size() - 1), Kind::group);
    };
    // Each as if it were a call of its own, which asks iscsiadm again.
    const auto update_target = [&] {
        forget_queries();
        return VOKA_per_target_session_update(*group(kTarget));
    };

    // The walk over all targets passes over a portal without a session; the walk over one reports it.
    EXPECT_EQ(update_target(), 1);
    EXPECT_EQ(VOKA_list_op_sessions_luns(*group(kInitiator)), 0);
    EXPECT_THAT(tree.instances(kTarget + "Session"), ElementsAre(0));
    ASSERT_EQ(log_in("192.0.2.11"), succeeded());
    EXPECT_EQ(update_target(), 0);

    // With no session running at all, the target's are removed, and that is no failure.
    daemon().log_out(1);
    daemon().log_out(2);
    EXPECT_EQ(update_target(), 0);
    EXPECT_THAT(tree.instances(kTarget + "Session"), IsEmpty());
}

TEST_F(OpenIscsi, ASessionThatCannotBeFoundInOpenIscsiHasNothingToShow) {
    start("open-iscsi");
    add_and_log_in();
    const auto group = [](const std::string& path) {
        return internal_get_node_path("ROOT/" + path.substr(0, path.size() - 1), Kind::group);
    };
    Node& target = *group(kTarget);

    // The session that has ended has no devices to list.
    daemon().log_out(1);
    // The LUNs from the login are removed even though the call fails, so no disks of an ended
    // session stay in the tree.
    EXPECT_EQ(VOKA_op_get_all_luns(target), 1);
    EXPECT_THAT(tree.instances(kTarget + "LUN"), IsEmpty());

    // Without its connection a session is not looked for.
    ASSERT_EQ(delete_node(*group(kConnection)), 0);
    clear_history();
    EXPECT_EQ(VOKA_op_refresh_session_attribs(*group(kSession)), 1);
    EXPECT_THAT(tool_runs("iscsiadm ..."), IsEmpty());
}

TEST_F(OpenIscsi, ABootSessionWhoseMarkCannotBeReadGoesWhenOpenIscsiDoesNotRunIt) {
    sim::Session& boot_session = boot("open-iscsi").adapter().iscsi().state<sim::Initiator>().add_session(kDisk0);
    boot_session.status = sim::Session::kOpen;
    boot_session.flags |= sim::Session::kBoot;
    start();
    daemon().log_out(1);
    // Planted after start(), so the takeover at boot went through undisturbed. A boot session
    // whose mark can be read would stay; this one is treated like any other and removed.
    fail(6, 14, 1);
    refresh(kTarget);
    EXPECT_THAT(tree.instances(kTarget + "Session"), IsEmpty());
}

TEST_F(OpenIscsi, TheSourceAddressComesFromTheFirst128ScsiHostsUpToOneWithoutPort) {
    start("open-iscsi");
    const std::string initiator = "Tarvex0/iSCSIPhysicalHBA1/LogicalHBA0/";
    const std::string source = initiator + "Target0/Session0/Connection0/SourceIPAddress";
    ASSERT_EQ(tree.run(initiator + "AddTarget", {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}}), succeeded());
    ASSERT_EQ(tree.run(initiator + "Target0/Login", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}}),
              succeeded());
    // The address shown before anything is changed. Both cases below must still show it, which
    // means that neither of the altered files was used.
    const std::string shown = tree.get(source);
    ASSERT_TRUE(sim::file_exists("/sys/class/iscsi_iface/ipv4-iface-1-0/ipaddress"));

    const std::string hosts = "/sys/class/scsi_host/";
    const std::string own = hosts + "host1";
    const std::string far = hosts + "host200";
    sim::write_file(far + "/vxiscsi_phys_port", sim::read_file(own + "/vxiscsi_phys_port"));
    sim::write_file(far + "/device/iscsi_host/host200/hwaddress",
                    sim::read_file(own + "/device/iscsi_host/host1/hwaddress"));
    sim::write_file("/sys/class/iscsi_iface/ipv4-iface-200-0/ipaddress", "198.51.100.8\n");
    sim::write_file("/sys/class/iscsi_iface/ipv4-iface-1-0/ipaddress", "198.51.100.7\n");
    const std::string first = hosts + "host0/vxiscsi_phys_port";
    const std::string first_port = sim::read_file(first);
    // The cases build on each other. In the first, host0 without a port ends the search before
    // host1 is reached; the second restores host0 and takes host1's port file away, leaving
    // host200 as the sole match, beyond the range searched.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a host before the function's lists no port", [&] { sim::write_file(first, "Port Identifier 0\n"); }},
        {"the function's host is numbered beyond those searched",
         [&] {
             sim::write_file(first, first_port);
             sim::remove_path(own + "/vxiscsi_phys_port");
         }},
    };
    for (const auto& [name, change] : cases) {
        change();
        refresh(initiator + "Target0/Session0/");
        EXPECT_EQ(tree.get(source), shown) << name;
    }
}

TEST_F(OpenIscsi, AnOlderDistributionMayHaveOnlyThePlainIface) {
    start("open-iscsi");
    sim::write_file(sim::kKernelReleaseFile, "3.10.0+0");
    add_target();
    // From here the daemon has no ifaces with an address family suffix, so the second target must
    // fall back to the plain name. The record made before keeps the iface it was given.
    daemon().suffixed_ifaces = false;
    add_target("iqn.2000-01.test:disk1");
    EXPECT_EQ(daemon().nodes.front().iface, interface() + ".ipv4.0");
    EXPECT_EQ(daemon().nodes.back().iface, interface());
}

TEST_F(OpenIscsi, IsnsServersAreOpenIscsisRecords) {
    start("open-iscsi");
    const std::string isns = kFunction + "iSNS/";
    EXPECT_EQ(tree.run(isns + "ConfigureiSNSServer", {{"IPAddress", "2001:db8::5"}}).result, 0);
    refresh(isns);
    EXPECT_THAT(tree.instances(isns + "iSNSServer"), ElementsAre(0));

    // On the kernel that the host starts with, this action is refused with 309. With another
    // release written to the file, the same call goes through, so the release is read at the time
    // of the action.
    EXPECT_EQ(tree.run(kInitiator + "Discovery/RefreshAvailableTargets"), failed(309));
    sim::write_file(sim::kKernelReleaseFile, "3.12.28-4");
    EXPECT_EQ(tree.run(kInitiator + "Discovery/RefreshAvailableTargets"), succeeded());
    EXPECT_THAT(tree.instances(kInitiator + "Target"), SizeIs(2));

    fail_tool("iscsiadm -m discoverydb ...", 6).once();
    EXPECT_EQ(tree.run(isns + "DeleteiSNSServer", {{"InstanceNumber", "0"}}).result, 1);

    // An empty database is no failure, whatever the exit status says.
    daemon().nodes.clear();
    daemon().discoveries.clear();
    refresh(isns);
    EXPECT_THAT(tree.instances(isns + "iSNSServer"), IsEmpty());
}

TEST_F(OpenIscsi, ADiscoveryThatFindsNoRecordFailsButAnEmptyListingIsNone) {
    start("open-iscsi");
    sim::write_file(sim::kKernelReleaseFile, "3.12.28-4");
    ASSERT_EQ(add_send_target_portal(), succeeded());
    ASSERT_EQ(tree.run(kFunction + "iSNS/ConfigureiSNSServer", {{"IPAddress", "192.0.2.20"}}).result, 0);

    const std::string discovery = kInitiator + "Discovery/";
    // A step that says why it failed keeps its word.
    sim::make_directories("/etc/opt/voka/temp_tgt.txt");
    EXPECT_EQ(tree.run(discovery + "SendTargetPortal0/DiscoverTargets"), failed(319));
    sim::remove_path("/etc/opt/voka/temp_tgt.txt");

    // Both commands exit with the same status 21, yet each action has its own status and message.
    // The iSNS message counts servers, and one has been configured above.
    const struct {
        const char* command;
        std::string action;
        int status;
        const char* message;
    } cases[] = {
        {"iscsiadm -m discoverydb -t st -p * -I * --discover -o new", discovery + "SendTargetPortal0/DiscoverTargets",
         131, "Unable to discover targets for the sendtargetportal."},
        {"iscsiadm -m discoverydb -t isns -p * -I * --discover -o update", discovery + "RefreshAvailableTargets", 79,
         "1 out of 1 iSNSServers failed to discover targets."},
    };
    for (const auto& [command, action, status, message] : cases) {
        fail_tool(command, 21);
        const Outcome run = tree.run(action);
        EXPECT_EQ(run, failed(status)) << command;
        EXPECT_EQ(run.message, message) << command;
        behave();
    }

    // Only a listing reads "no record" as none.
    fail_tool("iscsiadm -m discovery ...", 21);
    EXPECT_EQ(tree.run(discovery + "SendTargetPortal0/DiscoverTargets"), succeeded());
}

/// The lines of the library's log from an offset on, each without its time and process, its level shown by its tag.
std::vector<std::string> lines_logged(const std::string& log, std::size_t from) {
    std::vector<std::string> written;
    std::istringstream text(log.substr(from));
    for (std::string line; std::getline(text, line);) {
        // The text after the first ",   " is the message; the marker is four characters long, so
        // it starts at start + 4. Lines without the marker are dropped, such as the further lines
        // of a message that spans several.
        const std::size_t start = line.find(",   ");
        if (start != std::string::npos) written.push_back(line.substr(start + 4));
    }
    return written;
}

TEST_F(OpenIscsi, EachStepLogsItsOwnLinesUnderItsOwnName) {
    start("open-iscsi");
    tree.set("VOKADebugLevel", "6");
    const std::string iface = interface() + ".ipv4.0";
    const std::string record = " -I " + iface + " -T " + kDisk0 + " -o update -n node.session.auth.";
    const std::string file = "VOKA_op_set_intr_name: str = ";
    const std::string listing = "VOKA_list_op_iscsi_targets:";
    const TreeClient::Parameters portal = {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}};
    struct Case {
        const char* what;
        std::function<void()> step;
        std::vector<std::string> lines;  ///< in this order, among others
    };
    // The cases run in order on one host, and later ones use the target, session and portal made
    // by earlier ones. The expected lines are built before the first step, so the read of
    // MACAddress here adds nothing to a step's share of the log.
    const Case cases[] = {
        {"a target is added",
         [&] { add_target(); },
         {"VOKA_get_iscsi_iface:mac_address = " + tree.get(kFunction + "Network/NICConfiguration/MACAddress"),
          "VOKA_get_iscsi_iface:iface = " + iface,
          "VOKA_add_open_iscsi_target:cmd = iscsiadm -m node -T " + kDisk0 + " -p 192.0.2.10:3260,0 -I " + iface +
              " -o new"}},
        {"it is logged in",
         [&] { log_in(); },
         {"VOKA_op_iscsi_check_session:cmd = iscsiadm -m session -P1", "VOKA_op_iscsi_login:status = 0",
          "VOKA_op_iscsi_login:cmd = iscsiadm -m node -I " + iface + " -T " + kDisk0 + " -p 192.0.2.10:3260 -l",
          "VOKA_op_get_session_details:cmd = iscsiadm -m session -r 1 -P3",
          "buffer = \tPersistent Portal: 192.0.2.10:3260,0", "Persistent Portal =  192.0.2.10",
          "VOKA_op_get_session_attribs:tgt_ip = 192.0.2.10,dest_ip = 192.0.2.10",
          "VOKA_op_get_session_attribs:tgt_port = 3260", "SID =  1", " flag_chap = 1, flag_tgt = 0 and flag_ini = 0",
          "VOKA_op_initialize_luns:isid = 1", "VOKA_op_get_all_luns:status = 0"}},
        {"CHAP is configured, its names and secrets unlogged",
         [&] { tree.run(kAuthentication + "ConfigureCHAP", kMutualChap); },
         {"VOKA_op_configure_chap:cmd = iscsiadm -m node" + record + "authmethod -v CHAP"}},
        {"CHAP is deleted",
         [&] { tree.run(kAuthentication + "DeleteCHAP"); },
         {"VOKA_op_delete_chap:cmd = iscsiadm -m node" + record + "authmethod -v None",
          "VOKA_op_delete_chap:cmd = iscsiadm -m node" + record + "password_in -v  "}},
        {"the session is refreshed",
         [&] { refresh(kSession); },
         {"VOKA_op_refresh_session_attribs:cmd = iscsiadm -m session -P1",
          "VOKA_op_update_session_details:cmd = iscsiadm -m session -r 1 -P3"}},
        {"statistics and a rescan",
         [&] {
             // Reading one counter is enough to run the statistics command, since it is fetched on
             // demand.
             tree.get(kSession + "iSCSISessionStatistics/CmdPdus");
             tree.run(kTarget + "ReScanLUNS");
         },
         {"INFO:In get_ssnAttr_Params : target_name = " + kDisk0,
          "INFO:get_ssnAttr_Params:cmd = iscsiadm -m node -T " + kDisk0 + " --stats",
          "do_ReScanLUNS:cmd = iscsiadm -m node -T " + kDisk0 + " --rescan"}},
        {"a disk's files are gone",
         [&] {
             // The size and block size are read from files in this directory, so either read must
             // now log that it could not open its file.
             sim::remove_path("/sys/block/" + tree.get(kTarget + "LUN1/LUNName"));
             tree.try_get(kTarget + "LUN1/LUNSize");
             tree.try_get(kTarget + "LUN1/BlockSize");
         },
         {"INFO:VOKA_get_LUNSize:Failed to open file.", "INFO:VOKA_get_BlockSize:Failed to open file."}},
        {"targets are discovered",
         [&] {
             tree.run(kInitiator + "Discovery/AddSendTargetPortal", portal);
             tree.run(kInitiator + "Discovery/SendTargetPortal0/DiscoverTargets");
         },
         {"VOKA_op_add_sendtaregtportal:cmd = iscsiadm -m discoverydb -t st -p 192.0.2.10:3260 -I " + iface + " -o new",
          "VOKA_discover_op_targets:cmd = iscsiadm -m discoverydb -t st -p 192.0.2.10:3260 -I " + iface +
              " --discover -o new",
          listing + "cmd = iscsiadm -m discovery -I " + iface + " -P3", listing + "target_type = 0",
          listing + "flag = 1 f_delimiter = SENDTARGETS: l_delimiter = iSNS:",
          listing + "buffer = DiscoveryAddress: 192.0.2.10,3260", listing + "buffer = Target: iqn.2000-01.test:disk1",
          listing + "buffer = \tPortal: 192.0.2.10:3260,1", listing + "buffer = \t\tIface Name: " + iface,
          listing + "Iface Name = " + iface + " and iface = " + iface, "INFO:" + listing + "iface matched",
          listing + "Adding Target with target_name = iqn.2000-01.test:disk1",
          listing + "Adding TargetPortal with target_ip = 192.0.2.10, port = 3260 and tag = 1",
          listing + "buffer = iSNS:"}},
        {"targets are discovered again",
         [&] { tree.run(kInitiator + "Discovery/SendTargetPortal0/DiscoverTargets"); },
         {listing + "Adding TargetPortal with target_ip = 192.0.2.10, port = 3260 and tag = 1",
          "INFO:VOKA_add_target_into_file:found duplicate_target"}},
        {"iSNS servers are listed",
         [&] { refresh(kFunction + "iSNS/"); },
         {"VOKA_get_all_op_isns:flag = 0 f_delimiter = iSNS: l_delimiter = STATIC:",
          "VOKA_get_all_op_isns:buffer = No targets found."}},
        {"the initiator is renamed",
         [&] {
             sim::write_file(kNameFile, "# InitiatorName=\tnames it\nInitiatorName=iqn.a\n");
             tree.set(kInitiator + "InitiatoriSCSIName/InitiatoriSCSIName", "iqn.b");
         },
         {file + "# InitiatorName=\tnames it.", file + "InitiatorName=iqn.a."}},
    };
    for (const Case& each : cases) {
        // Marks the end of the log before the step, so that lines of earlier steps cannot satisfy
        // this one.
        const std::size_t from = log_text().size();
        each.step();
        const std::vector<std::string> written = lines_logged(log_text(), from);
        // Looks for the expected lines as an ordered selection, with others allowed in between.
        // The search resumes at the line last found, not after it. Once a line is missing, next
        // stays at the end and the remaining lines are reported missing too.
        auto next = written.begin();
        for (const std::string& line : each.lines) {
            next = std::find(next, written.end(), line);
            EXPECT_NE(next, written.end()) << each.what << ": " << line;
        }
        // Checks every line of the step, not just the expected ones, for the names and secrets of
        // the CHAP set.
        for (const std::string& line : written) {
            EXPECT_THAT(line, Not(AnyOf(HasSubstr("the-host"), HasSubstr("the-array"), HasSubstr("-secret-"))))
                << each.what;
        }
    }
}

TEST_F(OpenIscsi, ARefusedEraseMakesEachRecordAgainAsItWasWithoutLoggingItsCredentials) {
    start("open-iscsi");
    tree.set("VOKADebugLevel", "6");
    add_target();
    add_target("iqn.2000-01.test:disk1", "192.0.2.11");
    ASSERT_EQ(tree.run(kAuthentication + "ConfigureCHAP", kMutualChap), succeeded());
    tree.set(kTarget + "TargetLoginOptions/DataDigest", "CRC32C");
    ASSERT_EQ(add_send_target_portal(), succeeded());
    ASSERT_EQ(tree.run(kInitiator + "Discovery/SendTargetPortal0/SendTargetPortalLoginOptions/Authentication/"
                                    "ConfigureCHAP",
                       {{"AuthenticationMethod", "One-Way CHAP"},
                        {"TargetCHAPName", "the-portal-host"},
                        {"TargetSecret", "portal-secret-1"}}),
              succeeded());
    // Writes all node and discovery records with their settings into one text, in the daemon's
    // order. A single comparison then catches a lost record, a changed setting, a wrong iface or
    // group tag, or a different order.
    const auto records = [] {
        std::string text;
        for (const auto& node : daemon().nodes) {
            text += node.target_name + " " + node.portal.address + " " + std::to_string(node.portal.group_tag) + " " +
                    node.iface + "\n";
            for (const auto& [key, value] : node.settings) text += "  " + key + "=" + value + "\n";
        }
        for (const auto& discovery : daemon().discoveries) {
            text += discovery.type + " " + discovery.portal.address + "\n";
            for (const auto& [key, value] : discovery.settings) text += "  " + key + "=" + value + "\n";
        }
        return text;
    };
    const std::string before = records();
    // Makes sure that the secrets are really part of the comparison; otherwise records without
    // credentials could match too.
    ASSERT_THAT(before, HasSubstr("host-secret-001"));
    const std::size_t from = log_text().size();
    // Makes the erase fail after the target records have been dealt with. It returns 116 and has
    // to put back what it had removed, credentials included.
    fail(1, 7, 1);
    EXPECT_EQ(tree.run(kFunction + "EraseConfiguration").result, 116);
    EXPECT_EQ(records(), before);
    // Only the lines logged since the erase began are searched. The portal's name needs its own
    // pattern, because "the-portal-host" does not contain "the-host".
    for (const std::string& line : lines_logged(log_text(), from)) {
        EXPECT_THAT(line, Not(AnyOf(HasSubstr("the-host"), HasSubstr("the-array"), HasSubstr("-secret-"),
                                    HasSubstr("the-portal-host"))));
    }
}

TEST_F(OpenIscsi, ABootSessionsLunsLogWhatFails) {
    sim::Session& boot_session = boot("open-iscsi").adapter().iscsi().state<sim::Initiator>().add_session(kDisk0);
    boot_session.status = sim::Session::kOpen;
    boot_session.flags |= sim::Session::kBoot;
    // Both faults are planted between boot() and start(), because the takeover of the boot session
    // happens during the start. The log is therefore read from its beginning.
    fail_tool("iscsiadm -m fw -l", 3);
    fail_tool("iscsiadm -m session -P1", 21);
    start();
    const std::vector<std::string> written = lines_logged(log_text(), 0);
    EXPECT_THAT(written, testing::IsSupersetOf(
                             {"ERROR:VOKA_op_initialize_luns: sys_status = 3. Failed to login to the fw targets from "
                              "iscsiadm.",
                              "ERROR:VOKA_op_initialize_luns:iscsiadm cmd failed with status = 21"}));
}

TEST_F(OpenIscsi, TheInitiatorsNameChangesOnlyItsOwnLine) {
    start("open-iscsi");
    const std::string name = kInitiator + "InitiatoriSCSIName/InitiatoriSCSIName";
    // Pairs of the file before and after. A commented-out entry and a comment that mentions the
    // key are left as they are, a missing final line break is added, and where there is no entry
    // one is appended, even to an empty file.
    const std::pair<const char*, const char*> cases[] = {
        {"#InitiatorName=iqn.old\nInitiatorName=iqn.a\nInitiatorAlias=b",
         "#InitiatorName=iqn.old\nInitiatorName=iqn.new\nInitiatorAlias=b\n"},
        {"# InitiatorName= is missing", "# InitiatorName= is missing\nInitiatorName=iqn.new\n"},
        {"", "InitiatorName=iqn.new\n"},
    };
    // An unusual mode, set before the edits. It must still be 0640 after three rewrites of the
    // file, so the mode is carried over rather than set anew.
    chmod(kNameFile.c_str(), 0640);
    for (const auto& [before, after] : cases) {
        sim::write_file(kNameFile, before);
        // The name is stored in lower case: iqn.NEW is written to the file and read back as
        // iqn.new.
        EXPECT_EQ(tree.set(name, "iqn.NEW"), succeeded(320));
        EXPECT_EQ(sim::read_file(kNameFile), after);
        EXPECT_EQ(tree.get(name), "iqn.new");
    }
    struct stat file {};
    stat(kNameFile.c_str(), &file);
    EXPECT_EQ(file.st_mode & ACCESSPERMS, 0640U);

    sim::remove_path(kNameFile);
    // A missing file is a failure and is not created by the attempt.
    EXPECT_EQ(tree.set(name, "iqn.other").result, 1);
    EXPECT_FALSE(sim::file_exists(kNameFile));
}

TEST_F(OpenIscsi, TheInitiatorsNameFileThatGoesWhileItsLockIsAwaitedIsNotMade) {
    start("open-iscsi");
    static constexpr char kHeld[] = "/tmp/lock-held";
    const std::string name = kInitiator + "InitiatoriSCSIName/InitiatoriSCSIName";
    sim::write_file(kNameFile, "InitiatorName=iqn.a\n");
    // Another process holds the file's lock, and the file goes (open-iscsi removed) before it lets the lock go.
    SecondClient holder([&] {
        const SavedFile file{kNameFile.c_str(), "/etc/iscsi/temp_initiatorname.iscsi", SavedFile::kSecret};
        // The function passed to edit() runs while the lock is held. The marker file tells the
        // test so, and the pause gives the other client time to start waiting for the lock. The
        // name file is removed before the lock is released, and returning kFailed ends the edit
        // without a result to save.
        EXPECT_EQ(file.edit([](Lines&) {
            sim::write_file(kHeld, "");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sim::remove_path(kNameFile);
            return kFailed;
        }),
                  kFailed);
    });
    while (!sim::file_exists(kHeld)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Started only after the marker has appeared, so it has to wait for the lock. When it gets it,
    // the file that was there at the beginning is gone, and the call must fail without making a
    // new one.
    EXPECT_EQ(tree.set(name, "iqn.other").result, 1);
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_FALSE(sim::file_exists(kNameFile));
    // The lock file must not be left behind either, though two clients have used it.
    EXPECT_FALSE(sim::file_exists(kNameFile + ".lock"));
}

}  // namespace
}  // namespace voka::test
