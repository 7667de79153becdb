// What the tree shows of the firmware's targets and sessions.
#include <cctype>
#include <cstdio>
#include <memory>

#include "iscsi/session/sessions.hpp"
#include "iscsi/sessions/fixture.hpp"
#include "sim/firmware/isns.hpp"
#include "sim/tools/open_iscsi.hpp"
#include "tree/tree.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

using Mirror = InitiatorSessions;

TEST_F(Mirror, TheFullHostStartsWithDisk0LoggedIn) {
    start("full");
    const std::pair<std::string, std::string> expected[] = {
        {kTarget + "TargetISCSIName", kDisk0},
        {kTarget + "TargetAlias", "disk0"},
        {kTarget + "TargetPortal0/TargetIPAddress", "192.0.2.10"},
        {kTarget + "TargetPortal0/TargetPortNumber", "3260"},
        {kTarget + "TargetPortal0/PortalGroupTag", "1"},
        {kSession + "SessionStatus", "Open"},
        {kSession + "ISID", "400001370000"},
        {kSession + "Persistent", "True"},
        {kSession + "iSCSIBoot", "False"},
        {kSession + "SessionNegotiatedLoginOptions/FirstBurstLength", "8192"},
        {kSession + "SessionNegotiatedLoginOptions/DefaultTime2Retain", "20"},
        {kConnection + "Status", "Logged-in"},
        {kConnection + "DestinationIPAddress", "192.0.2.10"},
        {kConnection + "RedirectedDestinationPort", "N/A"},
        {kConnection + "ConnectionNegotiatedLoginOptions/TCPMSS", "1448"},
        {kTarget + "LUN1/LUNSize", "2.00 GB"},
    };
    for (const auto& [path, value] : expected) EXPECT_EQ(tree.get(path), value) << path;
    // The session belongs to one function, so its target must not turn up under the other HBA as
    // well.
    EXPECT_THAT(tree.instances("Tarvex0/iSCSIPhysicalHBA1/LogicalHBA0/Target"), IsEmpty());
}

// Several bits may be set at once and the order of the tests decides: 0x22 is Closed, but 0x102 is
// Login in Progress although it shares bit 0x02. Likewise 0x2000 alone is Deleted, while 0x3000
// reads as In Recovery.
TEST_F(Mirror, TheFirstStatusBitThatAppliesNamesTheState) {
    sim::Session& session = start_logged_in();
    for (const auto& [bits, text] : {std::pair{0x21, "Open"},
                                     {0x22, "Closed"},
                                     {0x102, "Login in Progress"},
                                     {0x900, "Login failed"},
                                     {0x840, "Logout failed"},
                                     {0x40, "In Recovery"},
                                     {0x3000, "In Recovery"},
                                     {0x2000, "Deleted"},
                                     {0, "Unknown"}}) {
        // Only the simulated firmware is changed and no refresh follows, so the text must come
        // from a fresh read.
        session.status = bits;
        EXPECT_EQ(tree.get(kSession + "SessionStatus"), text);
    }
}

TEST_F(Mirror, ASessionShowsItsRedirectionAndNegotiatedOptions) {
    boot("zephrin");
    sim::Session& session = open_session(kDisk0, {"2001:db8::10"});
    session.options.put_u8(0, 0x01);  // InitialR2T alone
    session.options.put_u8(21, 1);
    // The patch has to be in place before the start, because it makes the session record name a
    // portal other than the one connected to.
    patch(kIscsi, kGetSession, [](sim::Request& request) {
        request.answer.put_u32(496, 0x5);
        sim::Portal{"192.0.2.77", 860}.put(request.answer, 560, 504);
    });
    start();
    EXPECT_EQ(tree.get(kConnection + "DestinationIPAddress"), "2001:0DB8:0000:0000:0000:0000:0000:0010");
    EXPECT_EQ(tree.get(kConnection + "RedirectedDestinationIPAddress"), "192.0.2.77");
    EXPECT_EQ(tree.get(kConnection + "RedirectedDestinationPort"), "860");
    // With InitialR2T on and ImmediateData off no unsolicited data is sent, so a first burst
    // length has no meaning and a word replaces the number.
    EXPECT_EQ(tree.get(kSession + "SessionNegotiatedLoginOptions/FirstBurstLength"), "Irrelevant");
    EXPECT_EQ(tree.get(kSession + "SessionLoginOptions/HeaderDigest"), "CRC32C");
    // Nobody set this option on the target; it was taken over from the session that was already
    // open when the tree was built.
    EXPECT_EQ(tree.get(kTargetOptions + "HeaderDigest"), "CRC32C");
}

TEST_F(Mirror, ABinarySecretFromTheFirmwareServesTheNextLogin) {
    // The length is passed explicitly because the secret contains a zero byte, at which a plain C
    // string would end after two characters. It also holds a comma and a line break.
    const std::string secret("ab\0d\xff,\n89abc", 12);
    boot("zephrin");
    disk0().policy.incoming = {"host", secret};
    sim::Image& options = open_session().options;
    options.put_u8(40, 1);
    options.put_text(320, 256, "host");
    options.put_u16(596, 4);
    // Extra bytes follow the secret, so the length of 12 stored next is the one thing that says
    // where it ends.
    options.put_bytes(576, sim::Image(secret + "junk").bytes());
    options.put_u16(598, secret.size());
    start();
    // The disk accepts nothing but those 12 bytes, so success shows that they passed from the
    // firmware's record into the login unshortened and without the extra ones.
    EXPECT_EQ(log_in(), succeeded());
}

TEST_F(Mirror, RefreshesFollowSessionsThatCameAndWent) {
    start_logged_in();
    open_session(kDisk0);
    open_session(kDisk1);
    refresh_target();
    // The second refresh must find the sessions it already shows and add nothing.
    refresh_target();
    EXPECT_THAT(sessions(), ElementsAre(0, 1));
    // Two sessions with two LUNs each; the session to the other disk is not counted under this
    // target.
    EXPECT_THAT(luns(), SizeIs(4));

    // A record that can no longer be read ends the walk, and its session goes; the newcomer comes next time.
    open_session(kDisk0);
    // Session 0 loses its record just as a new session appears, so one refresh has to deal with
    // both a loss and an arrival.
    initiator().sessions.pop_front();
    refresh_target();
    EXPECT_THAT(sessions(), ElementsAre(1));
    refresh_target();
    // The newcomer takes the number that session 0 left free.
    EXPECT_THAT(sessions(), ElementsAre(0, 1));

    initiator().sessions.clear();
    refresh_target();
    EXPECT_THAT(sessions(), IsEmpty());
    EXPECT_THAT(luns(), IsEmpty());
}

TEST_F(Mirror, EachSessionIsComparedWithTheRecordsOfThoseBeforeIt) {
    boot("zephrin");
    constexpr unsigned kSessions = 64;
    for (unsigned n = 0; n < kSessions; ++n) open_session();
    start();
    clear_history();
    refresh_target();
    EXPECT_THAT(sessions(), SizeIs(kSessions));
    // Its own record, the records up to its match, and the re-read of its attributes.
    EXPECT_LE(sent(kGetSession), kSessions * (kSessions + 1) / 2 + 3 * kSessions);
    // All 64 places are taken, so one more login is refused with 118.
    EXPECT_EQ(log_in(), failed(118));
}

TEST_F(Mirror, ASessionIsKnownByWhatItsRecordShowsNotByItsHandle) {
    sim::Session& first = start_logged_in();
    sim::Session& again = open_session();
    again.qualifier = first.qualifier;
    // Names are compared without regard to case. With the qualifier equal too, the second session
    // counts as the first, although the firmware holds both.
    for (char& c : again.initiator_name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    refresh_target();
    EXPECT_THAT(sessions(), ElementsAre(0));

    // The difference lies in the upper byte alone, so a comparison of just the low byte would
    // still merge the two.
    again.qualifier = first.qualifier + 0x100;
    refresh_target();
    EXPECT_THAT(sessions(), ElementsAre(0, 1));
}

TEST_F(Mirror, ASessionWithoutAHandleEndsTheRefreshOnTheFirmwaresRoute) {
    start_logged_in();
    drop_handle(kTarget + "Session0");
    open_session();
    refresh_target();
    // The newcomer is not added and the session without a handle is not removed: the refresh stops
    // and leaves the tree as it was.
    EXPECT_THAT(sessions(), ElementsAre(0));
}

TEST_F(Mirror, ANewcomerWhoseTimeoutCannotBeReadIsNotKept) {
    start_logged_in();
    open_session();
    // Fails on each request and not once, so a retry cannot rescue the newcomer. The session shown
    // before has to stay all the same.
    fail(kIscsi, kGetConfiguration, 1);
    refresh_target();
    EXPECT_THAT(sessions(), ElementsAre(0));
}

TEST_F(Mirror, ABootTargetThatGetsNoPortalIsNotKept) {
    start("open-iscsi");
    MGMT_SESSION_INFO info{.conn_count = 1};
    set_text(info.target_name, kDisk1);
    info.conn_list.dest_ipaddr = Portal("192.0.2.10", kDefaultIscsiPort).record()->ip_address;
    info.conn_list.dest_port = kDefaultIscsiPort;
    Node& lhba = *static_cast<Node*>(node_at(kFunction + "LogicalHBA0"));

    // Room for one group more: the target takes it, and its portal finds none.
    std::array<node_tag_t, 1> room{};
    // From here on new tags are counted against this one-element array. The empty list passed
    // afterwards lifts the limit, without which the second attempt would fail in the same way.
    voka::tree().report_new_tags(room);
    EXPECT_EQ(VOKA_get_boot_target(lhba, info), nullptr);
    voka::tree().report_new_tags({});
    EXPECT_THAT(tree.instances(kLhba + "Target"), IsEmpty());
    // Undoing the target includes the saved file, or it would return from there later.
    EXPECT_THAT(sim::read_file(kTargetFile), Not(HasSubstr(kDisk1)));

    // The same call with the same data now succeeds, so the failed attempt left nothing in its
    // way.
    Node* target = VOKA_get_boot_target(lhba, info);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(tree.get(kTarget + "TargetPortal0/TargetIPAddress"), "192.0.2.10");
    EXPECT_THAT(sim::read_file(kTargetFile), HasSubstr(kDisk1));
}

TEST_F(Mirror, ASessionWithoutAConnectionEndsTheSearchByPortal) {
    boot("zephrin");
    open_session();
    open_session(kDisk0, {"192.0.2.11"});
    start();
    Node& target = *static_cast<Node*>(node_at(kLhba + "Target0"));
    const Portal second("192.0.2.11", kDefaultIscsiPort);
    // Session 0 uses the default portal, so the search has to pass over it to reach session 1.
    EXPECT_EQ(find_session(target, second), static_cast<Node*>(node_at(kTarget + "Session1")));
    ASSERT_EQ(delete_node(*static_cast<Node*>(node_at(kSession + "Connection0"))), kSuccess);
    // Session 1 still matches, but session 0 comes first and has no connection to compare, and the
    // search returns null there instead of moving on.
    EXPECT_EQ(find_session(target, second), nullptr);
}

TEST_F(Mirror, TheAliasOfASessionThatTheFirmwareDroppedSaysWhy) {
    start_logged_in();
    // The firmware still has a session, but to the other disk. The alias must not be taken from
    // it, and the missing one is reported as 28.
    open_session(kDisk1);
    initiator().sessions.pop_front();
    EXPECT_EQ(tree.try_get(kTarget + "TargetAlias"), failed(28));
    // Now the request itself fails, and 31 keeps that apart from a session that is merely gone.
    fail(kIscsi, 29, 3);
    EXPECT_EQ(tree.try_get(kTarget + "TargetAlias"), failed(31));
}

TEST_F(Mirror, AReplayedSessionKeepsItsQualifier) {
    boot("zephrin");
    open_session();
    open_session().qualifier = 0x2A;
    start();
    EXPECT_EQ(tree.get(kTarget + "Session1/ISIDQualifier"), "002a");
    FILE* file = std::tmpfile();
    // Saved while the session still exists, since the logout that follows removes the node the
    // record is made from.
    save_node(node_at(kTarget + "Session1"), file, ~0U);
    ASSERT_EQ(log_out({{"InstanceNumber", "1"}}), succeeded());

    std::rewind(file);
    restore_hm(file);
    std::fclose(file);
    // 0x2A is not the number a fresh login would pick with low ones free, so it must have come
    // from the saved record.
    EXPECT_EQ(last_request(kIscsi, kLogin).payload.u16(524), 0x2A);
}

TEST_F(Mirror, CountsFromTheFirmwareStopAtTheEndOfItsAnswer) {
    boot("zephrin");
    open_session();
    // Counts in the answers are raised to their largest value while the data behind them stays the
    // same. The patches come before the start, so the first building of the tree already meets
    // them.
    patch(kIscsi, kReportTarget, [](sim::Request& request) {
        request.answer.put_u32(260, 0xFFFFFFFF);
        request.answer.put_u16(266, 0xFFFF);
    });
    patch(kIscsi, 29, [](sim::Request& request) { request.answer.put_u32(0, 0xFFFFFFFF); });
    patch(kIscsi, kGetSession, [](sim::Request& request) { request.answer.put_u16(20, 0xFFFF); });
    start();
    EXPECT_THAT(tree.instances(kTarget + "TargetPortal"), ElementsAre(0));
    EXPECT_THAT(sessions(), ElementsAre(0));
}

TEST_F(Mirror, APortalTooManyCostsOnlyANewTargetItsPlace) {
    start_with_target();
    std::vector<sim::Portal> many;
    // Ports run from 3260 to 3324, which makes 65 portals, one above the 64 that a target can
    // show.
    for (unsigned port = 3260; many.size() < 65; ++port) many.push_back({"192.0.2.10", port});
    // Three cases in one list: a target already shown, a new one with too many portals, and a new
    // one with none.
    initiator().discovered = {{kDisk0, many}, {kDisk1, many}, {"iqn.2000-01.test:bare"}};

    EXPECT_EQ(tree.run(kDiscovery + "RefreshAvailableTargets").result, 0);
    EXPECT_THAT(tree.instances(kLhba + "Target"), ElementsAre(0, 1));
    EXPECT_THAT(tree.instances(kTarget + "TargetPortal"), SizeIs(64));
    // The known target keeps its place with 64 portals, the new one with 65 is dropped whole, and
    // the bare one after it still gets in, as Target1.
    EXPECT_EQ(tree.get(kLhba + "Target1/TargetISCSIName"), "iqn.2000-01.test:bare");
    EXPECT_EQ(tree.get(kLhba + "Target1/TargetType"), "Discovered");
}

TEST_F(Mirror, EachStepOfTheTargetListHasItsStatus) {
    start_with_target();
    const struct {
        unsigned subsystem, opcode, nth;
        int status;
    } cases[] = {{2, 28, 1, 80}, {2, 29, 1, 81}, {6, 30, 1, 82}, {6, 32, 1, 31}, {6, 32, 2, 83}};
    for (const auto& step : cases) {
        // The third number picks which request of that opcode fails, as the same opcode can serve
        // two steps: for 6/32 the first failure gives 31 and the second 83.
        fail(step.subsystem, step.opcode, 1).nth(step.nth);
        EXPECT_EQ(tree.run(kDiscovery + "RefreshAvailableTargets"), failed(step.status));
        behave();
    }
    // The same request that led to 81 when it failed with 1 is forgiven when it fails with 19, and
    // the target list goes on.
    fail(2, 29, 1, 19);  // the iSNS server is out of reach
    EXPECT_EQ(tree.run(kDiscovery + "RefreshAvailableTargets"), succeeded());
    EXPECT_EQ(last_request(kIscsi, 30).payload.u32(0), 0U);
}

TEST_F(Mirror, AnIsnsServerIsShownOnceAndAllGoWithTheLast) {
    start("zephrin");
    auto& servers = adapter().iscsi().state<sim::Isns>().servers;
    for (const char* address : {"192.0.2.20", "192.0.2.21", "192.0.2.21"}) {
        // The list is replaced, not extended, so the firmware names one server at a time. The
        // first one stays visible although later answers no longer mention it.
        servers = {{address, 3205}};
        tree.refresh(kFunction + "iSNS");
    }
    EXPECT_THAT(tree.instances(kFunction + "iSNS/iSNSServer"), ElementsAre(0, 1));
    EXPECT_EQ(tree.get(kFunction + "iSNS/iSNSServer1/IPAddress"), "192.0.2.21");

    // An empty answer is what clears the display, and it clears both servers at once.
    servers.clear();
    tree.refresh(kFunction + "iSNS");
    EXPECT_THAT(tree.instances(kFunction + "iSNS/iSNSServer"), IsEmpty());
}

TEST_F(Mirror, SendTargetPortalsFollowTheirFile) {
    start("zephrin");
    add_send_target_portal("192.0.2.10");
    add_send_target_portal("192.0.2.11");
    const std::string rest = ",3260,mac,Yes,No,None,None,One-Way CHAP,,,100%s,twelve-chars\n";
    // The file keeps .11, names .12 twice, and lists .10 only under another HBA, where it does not
    // count for this one.
    sim::write_file(kPortalFile, kKey + "192.0.2.11" + rest + kKey + "192.0.2.12" + rest + kKey + "192.0.2.12" + rest +
                                     "Tarvex0,iSCSIPhysicalHBA1,LogicalHBA0,192.0.2.10" + rest);
    tree.refresh(kLhba + "Discovery");
    EXPECT_THAT(tree.instances(kDiscovery + "SendTargetPortal"), ElementsAre(0, 1));
    // .12 took the place that .10 gave up, and its second line added no portal.
    EXPECT_EQ(tree.get(kPortal + "IPAddress"), "192.0.2.12");
    // The percent sign must survive as plain text, which it would not if the name were ever used
    // as a format string.
    EXPECT_EQ(tree.get(kPortalOptions + "Authentication/TargetCHAPName"), "100%s");
}

TEST_F(Mirror, SavedTargetsAreAddedOnRequest) {
    start_with_target();
    const std::string rest = ",3260,,iqn.host,Yes,No,None,None,None,,,,,Discovered,True\n";
    sim::write_file(kTargetFile, kKey + kDisk0 + ",192.0.2.11" + rest + kKey + kDisk1 + ",192.0.2.10" + rest);
    EXPECT_EQ(add_target_from_file(node_at(kFunction + "LogicalHBA0")), 0);
    // The known target is not added a second time; it gains the portal that only the file had.
    EXPECT_EQ(tree.get(kTarget + "TargetPortal1/TargetIPAddress"), "192.0.2.11");
    EXPECT_EQ(tree.get(kLhba + "Target1/TargetISCSIName"), kDisk1);
    // The root is not a logical HBA, so there is nothing the saved targets could be added to, and
    // the call returns 1.
    EXPECT_EQ(add_target_from_file(get_node(VOKA_ROOT_TAG)), 1);
}

TEST_F(Mirror, UnderOpenIscsiARefreshDropsWhatIsNeitherRecordedNorSaved) {
    start("open-iscsi");
    ASSERT_EQ(add_target(), succeeded());
    // Snapshot with the first target and its first portal. Written back later, it makes the second
    // portal and the second target unknown to the file as well.
    const std::string saved = sim::read_file(kTargetFile);
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
    ASSERT_EQ(add_target(kDisk1), succeeded());
    // Both sources have to forget an entry before it is dropped; the first target survives this
    // because the restored file still names it.
    host().state<sim::OpenIscsi>().nodes.clear();
    sim::write_file(kTargetFile, saved);

    EXPECT_EQ(tree.run(kDiscovery + "RefreshAvailableTargets"), succeeded());
    EXPECT_THAT(tree.instances(kLhba + "Target"), ElementsAre(0));
    EXPECT_THAT(tree.instances(kTarget + "TargetPortal"), ElementsAre(0));
}

TEST_F(Mirror, TheHostingProcessAsksAboutASessionAndForgetsIt) {
    sim::Session& session = start_logged_in();
    const auto persistent = [&](const char* name) {
        // The buffer starts with a marker, because the call returns 0 whether or not it finds a
        // session; an unchanged marker means none was found.
        char answer[VOKA_VALUE_SIZE] = "untouched";
        EXPECT_EQ(VOKA_get_tgt_persistent_val(node_at(kFunction + "LogicalHBA0"), name, answer), 0);
        return std::string(answer);
    };
    // The name differs from the session's in case and still finds it.
    EXPECT_EQ(persistent("IQN.2000-01.test:disk0"), "True");
    EXPECT_EQ(persistent(kDisk1.c_str()), "untouched");
    const auto unterminated = std::make_unique<char[]>(300);
    // Overwrites all 300 characters, including the zeros they were created with, so the name has
    // no terminator and the call must stop by itself.
    std::fill_n(unterminated.get(), 300, 'x');
    EXPECT_EQ(persistent(unterminated.get()), "untouched") << "read no further than a value";
    session.flags |= sim::Session::kNotPersistent;
    EXPECT_EQ(persistent(kDisk0.c_str()), "False");

    EXPECT_EQ(VOKA_cleanup_sessions(nullptr, node_at(kTarget + "Session0"), 0, 0), 1);
    // Removes the session and its LUNs from the tree alone. No logout takes place, so the
    // firmware's session is still open afterwards and the reference to it stays valid.
    EXPECT_EQ(VOKA_cleanup_sessions(node_at(kLhba + "Target0"), node_at(kTarget + "Session0"), 0, 0), 0);
    EXPECT_THAT(sessions(), IsEmpty());
    EXPECT_THAT(luns(), IsEmpty());
    EXPECT_TRUE(session.is_open());
}

}  // namespace
}  // namespace voka::test
