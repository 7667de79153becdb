// Logging in and out, and the extended timeout.
#include <cstring>

#include "iscsi/sessions/fixture.hpp"
#include "sim/tools/open_iscsi.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

using Login = InitiatorSessions;

// One login has to send two firmware requests that agree in all but a single word, survive a
// reboot without a second login, and vanish completely on logout, saved file included.
TEST_F(Login, IsMadePersistentFirstAndComesBackAfterAReboot) {
    start_with_target();
    // The timeout is set while the target has no session yet, so the 45 read back after the reboot
    // shows that a value given this early outlives both the login and the restart.
    ASSERT_EQ(tree.set(kTarget + "ETO", "45"), succeeded());
    // A qualifier of 7 is asked for, yet offset 524 of the request must hold 0: for a target's
    // first session the parameter gives way to the lowest free number.
    ASSERT_EQ(log_in({{"ISIDQualifier", "7"}}), succeeded());

    // Held as a copy because word 508 is rewritten further down, which turns the login payload
    // into the one expected for the persistent entry.
    sim::Image expected = last_request(kIscsi, kLogin).payload;
    EXPECT_EQ(expected.text(0, 224), kDisk0);
    EXPECT_EQ(sim::Image(expected.bytes(224, 26)).hex(), "18000001c000020a00000000000000000000000000000000bc0c");
    EXPECT_EQ(expected.u32(508), 0x41U);
    EXPECT_EQ(expected.u32(520), 0xFFFFFFFFU);
    EXPECT_EQ(expected.u16(524), 0) << "a target's first session takes the lowest free qualifier";
    EXPECT_EQ(expected.text(1128, 224), initiator().name);
    EXPECT_EQ(expected.text(1352, 32), initiator().alias);
    EXPECT_EQ(expected.u32(1398), 0xFFFFFFFFU);
    // Going from 0x41 to 0x40 clears the lowest bit. With that done the whole payloads are
    // compared, so a field filled for one request and forgotten for the other fails here.
    expected.put_u32(508, 0x40);
    EXPECT_EQ(last_request(kIscsi, kAddPersistent).payload, expected);
    EXPECT_THAT(sim::read_file(kTargetFile), HasSubstr(kDisk0 + ",192.0.2.10,3260,0,"));

    // Nothing logs in after this point; a session that is open again can only have come from what
    // the first login left behind.
    reboot();
    EXPECT_EQ(tree.get(kSession + "SessionStatus"), "Open");
    EXPECT_EQ(tree.get(kTarget + "ETO"), "45");
    EXPECT_THAT(luns(), ElementsAre(0, 1));

    EXPECT_EQ(log_out(), succeeded());
    EXPECT_THAT(sessions(), IsEmpty());
    EXPECT_THAT(luns(), IsEmpty());
    EXPECT_THAT(initiator().sessions, IsEmpty());
    // The login put the target into this file, and the logout of its last session has to take the
    // line out again, not just blank a field.
    EXPECT_EQ(sim::read_file(kTargetFile), "");
}

// The action answers through the same parameter rows it was called with, so the rows are read back
// after the call and compared one by one.
TEST_F(Login, TheClientIsToldWhatTheLoginAndTheLogoutTook) {
    start_with_target({{"192.0.2.10"}, {"192.0.2.11", 3261}});
    // Portals exist on two sides: the list above is what the initiator knows, this is where the
    // simulated disk answers. The second login needs the address on both.
    disk0().portals.push_back({"192.0.2.11", 3261});
    const auto run = [&](const char* action, std::initializer_list<const char*> texts) {
        // Rows start out marked as absent, except the last, which holds ordinary text. That text
        // must come back unchanged, while the absent rows the action does not fill come back
        // empty.
        char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {{VOKA_PARAM_ABSENT}, {VOKA_PARAM_ABSENT}, {VOKA_PARAM_ABSENT},
                                                         {VOKA_PARAM_ABSENT}, {VOKA_PARAM_ABSENT}, "unused"};
        std::size_t i = 0;
        // Texts fill the rows from the first one on, so a row's position decides which parameter
        // it is; those after the last text keep their absent mark.
        for (const char* text : texts) std::strcpy(params[i++], text);
        // kTarget ends in the separator that joins it to a child's name. Cutting its last
        // character gives the path of the target itself, whose tag the call wants next to the tag
        // of the action.
        EXPECT_EQ(VOKA_do_action(tree.tag(kTarget.substr(0, kTarget.size() - 1)), tree.tag(kTarget + action), params,
                                 nullptr),
                  0)
            << action;
        std::vector<std::string> seen;
        for (const auto& param : params) seen.emplace_back(param);
        return seen;
    };
    // Called without any parameter, the login still reports the address, port and initiator name
    // it settled on, so the caller learns which defaults were taken.
    EXPECT_THAT(run("Login", {}), ElementsAre("192.0.2.10", "3260", initiator().name, "", "", "unused"));
    EXPECT_THAT(run("Login", {"192.0.2.11"}), ElementsAre("192.0.2.11", "3261", initiator().name, "", "", "unused"));
    EXPECT_EQ(run("Logout", {}).front(), "0") << "the first session";
    // Session 0 is gone by now, and session 1 keeps its number instead of moving down.
    EXPECT_EQ(run("Logout", {"1"}).front(), "1");
}

TEST_F(Login, TakesThePortalThatIsNamedOrElseTheFirstThatIsLeft) {
    start_with_target({{"192.0.2.9"}, {"192.0.2.10"}, {"2001:db8::10", 3261}});
    disk0().portals.push_back({"2001:db8::10", 3261});
    ASSERT_EQ(delete_instance(kTarget + "DeleteTargetPortal"), succeeded());

    // The level has to be raised before the login, since the two log lines checked next are
    // written while the portals are being compared.
    ASSERT_EQ(tree.set("VOKADebugLevel", "5"), succeeded());
    EXPECT_EQ(log_in({{"IPAddress", "192.0.2.9"}}), failed(29));
    EXPECT_THAT(log_text(), testing::HasSubstr("INFO:validate_target_portal:ip = 192.0.2.9 port = \n"));
    EXPECT_THAT(log_text(), testing::HasSubstr("INFO:validate_target_portal:tip = 192.0.2.10 tport = 3260\n"));
    // Address and port each exist, but on different portals. They must match within one portal, so
    // this pair is refused.
    EXPECT_EQ(log_in({{"IPAddress", "192.0.2.10"}, {"PortNumber", "3261"}}), failed(29));
    // A port alone selects nothing, even though a remaining portal uses 3260; an address has to
    // come with it.
    EXPECT_EQ(log_in({{"PortNumber", "3260"}}), failed(29));
    EXPECT_EQ(log_in(), succeeded());
    EXPECT_EQ(log_in({{"IPAddress", "2001:db8::10"}}), succeeded());
    EXPECT_EQ(initiator().sessions.front().portal.address, "192.0.2.10");
    // Only the address was given for this login, so 3261 was taken from the matching portal and
    // not from the usual default of 3260.
    EXPECT_EQ(initiator().sessions.back().portal.port, 3261U);
}

TEST_F(Login, AQualifierIsUniqueAcrossTheHost) {
    boot("full");
    // The session that occupies qualifier 1 sits on another adapter and exists before the start,
    // so a check limited to the target's own adapter would not see it.
    adapter(1).iscsi(1).state<sim::Initiator>().add_session(kDisk0).qualifier = 1;
    start();
    EXPECT_EQ(log_in({{"ISIDQualifier", "1"}}), failed(71));
    // The same qualifier passes under a different initiator name: what must be unique is the name
    // and qualifier together.
    EXPECT_EQ(log_in({{"ISIDQualifier", "1"}, {"SessionInitiatorName", "iqn.other"}}), succeeded());
    EXPECT_EQ(log_in(), succeeded());
    EXPECT_EQ(log_in({{"ISIDQualifier", "0x1234"}}), succeeded());
    // With 1 already in use, the login that named no qualifier ends up with 2. The value is shown
    // as four hex digits, which is also why 0x1234 reads back as 1234.
    EXPECT_EQ(tree.get(kTarget + "Session2/ISIDQualifier"), "0002");
    EXPECT_EQ(tree.get(kTarget + "Session3/ISIDQualifier"), "1234");
}

TEST_F(Login, ReusesAClosedSessionAndLeavesItWhenRefused) {
    boot("vx3");
    // The session is added but never opened, and carries qualifier 5 so that the login request can
    // show whether this very session was reused.
    initiator().add_session(kDisk0).qualifier = 5;
    start();
    // A single failure is enough to end the action with 237, and session 0 must still be there for
    // the next attempt.
    fail(kIscsi, kLogin, 1).once();
    EXPECT_EQ(log_in(), failed(237));
    EXPECT_EQ(log_in(), succeeded());
    EXPECT_THAT(sessions(), ElementsAre(0));
    EXPECT_EQ(last_request(kIscsi, kLogin).payload.u16(524), 5);
    // Reusing a session touches no persistent entry, neither when the login is refused nor when it
    // succeeds.
    EXPECT_EQ(sent(kAddPersistent) + sent(kDeletePersistent), 0U);
}

TEST_F(Login, ARefusalIsTriedAgainButPersistedOnceAndLeavesNothing) {
    start_with_target({{"192.0.2.10"}, {"192.0.2.11"}});
    // The disk now insists on CHAP and rejects digests. The options are corrected one at a time
    // below, so each refusal shows up with its own status.
    disk0().policy = {.incoming = {"host", "twelve-chars"}, .digests = false};
    EXPECT_EQ(log_in(), returned(25, 25));
    EXPECT_EQ(sent(kLogin), 2U);
    // Two attempts share one persistent entry; adding it per attempt would leave an extra one to
    // be cleaned up.
    EXPECT_EQ(sent(kAddPersistent), 1U);

    ASSERT_EQ(one_way_chap(kTargetOptions, "host", "twelve-chars"), succeeded());
    ASSERT_EQ(tree.set(kTargetOptions + "DataDigest", "CRC32C"), succeeded());
    EXPECT_EQ(log_in(), returned(243, 243));
    // The initiator knows this portal, but the disk was never given it, so the login ends with 32
    // before options matter.
    EXPECT_EQ(log_in({{"IPAddress", "192.0.2.11"}}), returned(32, 32));
    EXPECT_THAT(sessions(), IsEmpty());
    EXPECT_THAT(initiator().sessions, IsEmpty());
    EXPECT_EQ(sim::read_file(kTargetFile), "");

    disk0().policy.digests = true;
    EXPECT_EQ(log_in(), succeeded());
    EXPECT_EQ(tree.get(kConnection + "ConnectionNegotiatedLoginOptions/AuthenticationMethod"), "One-Way CHAP");
    EXPECT_EQ(tree.get(kConnection + "ConnectionNegotiatedLoginOptions/DataDigest"), "CRC32C");
}

TEST_F(Login, WhatFailsAfterItIsANotice) {
    start_with_target();
    // The session is already open when these follow-up requests fail. The action therefore
    // succeeds with a notice, 90 or 58, and the session stays.
    fail(kIscsi, kPassThrough, 1).once();
    EXPECT_EQ(log_in(), succeeded(90));
    fail(kIscsi, kSetConfiguration, 1).once();
    EXPECT_EQ(log_in(), succeeded(58));
    EXPECT_THAT(sessions(), ElementsAre(0, 1));

    // The firmware accepts the request, but its answer carries 0x100 at offset 4. That has to
    // count as a failed login, and no third session may appear.
    patch(kIscsi, kLogin, [](sim::Request& request) { request.answer.put_u32(4, 0x100); });
    EXPECT_EQ(log_in(), failed(237));
    EXPECT_THAT(sessions(), SizeIs(2));
    // A login that did not open leaves no persistent login to come up at the next boot.
    behave();
    reboot();
    EXPECT_THAT(sessions(), SizeIs(2));
}

TEST_F(Login, OpenIscsiGoesThroughThePortalsAlsoAfterANamedOne) {
    start("open-iscsi");
    ASSERT_EQ(add_target(kDisk0, "192.0.2.8"), succeeded());
    for (const char* address : {"192.0.2.9", "192.0.2.11", "192.0.2.10"}) {
        ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", address}}), succeeded());
    }
    ASSERT_EQ(delete_instance(kTarget + "DeleteTargetPortal", 1), succeeded());
    EXPECT_EQ(log_in({{"IPAddress", "192.0.2.8"}}), succeeded());
    // The named .8 does not lead to a session, nor does .11, so the walk goes on until .10. A
    // named address is where it begins, not a limit.
    EXPECT_EQ(tree.get(kConnection + "DestinationIPAddress"), "192.0.2.10");
    EXPECT_EQ(tree.get(kTarget + "ETO"), "N/A");
    EXPECT_EQ(tree.set(kTarget + "ETO", "5"), failed(302));
    EXPECT_EQ(tree.run(kTarget + "LUN0/SCSIWrite", {{"StartBlockAddress", "0"}, {"Count", "1"}}), failed(321));
    EXPECT_EQ(log_out(), succeeded());
    // Login and logout both worked, yet neither opcode reached the firmware: on this route the
    // sessions belong to open-iscsi.
    EXPECT_EQ(sent(kLogin) + sent(kLogout), 0U);
}

TEST_F(Login, OpenIscsiAsksTheFirmwareForABootSessionOnlyForItsFlashEntry) {
    start("open-iscsi");
    ASSERT_EQ(add_target(), succeeded());
    EXPECT_EQ(log_in({{"BootTarget", "True"}}), succeeded());
    EXPECT_EQ(sent(kGetSession), 1U);
    EXPECT_EQ(tree.get(kSession + "SessionTSIH"), "N/A");
}

using Logout = InitiatorSessions;

TEST_F(Logout, TriesThreeTimesAndTakesBackOnlyAPersistentLogin) {
    // Marks the session as one without a persistent login, which is why the logout further down
    // must not send a delete for it.
    start_logged_in().flags |= sim::Session::kNotPersistent;
    EXPECT_EQ(log_out({{"InstanceNumber", "1"}}), failed(20));
    fail(kIscsi, kLogout, 1, 30);
    EXPECT_EQ(log_out(), returned(213, 213));
    EXPECT_EQ(sent(kLogout), 3U);
    EXPECT_THAT(sessions(), ElementsAre(0));

    behave();
    // The counter lives in the lambda, so the first two logouts fail and the third passes: the
    // last try allowed still counts.
    fail(kIscsi, kLogout, 1).where([left = 2](const sim::Request&) mutable { return left-- > 0; });
    EXPECT_EQ(log_out(), succeeded());
    EXPECT_EQ(sent(kDeletePersistent), 0U);
    EXPECT_EQ(log_out(), failed(174));
}

TEST_F(Logout, ReportsWhatItCouldNotClearUp) {
    start_logged_in();
    ASSERT_EQ(log_in(), succeeded());
    // The LUNs cannot be reached any more, but that does not hold up the logout; it is reported as
    // 90 and session 0 goes.
    fail(kIscsi, kPassThrough, 1);
    EXPECT_EQ(log_out(), succeeded(90));
    EXPECT_THAT(sessions(), ElementsAre(1));
    // A persistent entry that stays behind is more serious than an unanswered LUN: the outcome is
    // a failure and not a notice.
    fail(kIscsi, kDeletePersistent, 1);
    EXPECT_EQ(log_out(), failed(127));
}

TEST_F(Logout, AsksEveryLunForItsNamesFirstAndPassesOverOneThatDoesNotAnswer) {
    start_logged_in();
    disk0().luns[1].check_condition = true;
    EXPECT_EQ(log_out(), succeeded());

    std::vector<std::pair<unsigned, unsigned>> asked;  // LUN, then the opcode of its CDB
    for (const sim::Request& request : requests()) {
        if (request.subsystem != kIscsi) continue;
        // Collection stops at the logout, so commands sent after it cannot satisfy the expectation
        // about what came first.
        if (request.opcode == kLogout) break;
        if (request.opcode == kPassThrough) asked.emplace_back(request.payload.u8(5), request.payload.u8(16));
    }
    // The second LUN refuses its INQUIRY, so it is asked twice, as a LUN that reports a reset is.
    EXPECT_THAT(asked,
                ElementsAre(std::pair{0U, 0x12U}, std::pair{0U, 0x12U}, std::pair{1U, 0x12U}, std::pair{1U, 0x12U}));
    EXPECT_THAT(sessions(), IsEmpty());
}

using ExtendedTimeout = InitiatorSessions;

TEST_F(ExtendedTimeout, GoesToEverySession) {
    start_logged_in();
    ASSERT_EQ(log_in(), succeeded());
    // The leading zero makes the number octal, so 010 is stored in the sessions as 8 and also
    // shown as 8.
    EXPECT_EQ(tree.set(kTarget + "ETO", "010"), succeeded());
    for (const sim::Session& session : initiator().sessions) EXPECT_EQ(session.extended_timeout, 8U);
    EXPECT_EQ(tree.get(kTarget + "ETO"), "8");

    fail(kIscsi, kGetConfiguration, 3).once();
    EXPECT_EQ(tree.try_get(kTarget + "ETO"), failed(31));
    // One read of the timeout takes two configuration requests. Failing the first gives 31,
    // failing the second gives 86, so the status tells which step broke.
    fail(kIscsi, kGetConfiguration, 3).nth(2);
    EXPECT_EQ(tree.try_get(kTarget + "ETO"), failed(86));
    fail(kIscsi, kSetConfiguration, 3);
    EXPECT_EQ(tree.set(kTarget + "ETO", "9"), failed(87));
    behave();

    // A session without a handle refuses, and nothing is sent for it; the one before it keeps the new value.
    drop_handle(kTarget + "Session1");
    EXPECT_EQ(tree.set(kTarget + "ETO", "20").status, 335);
    for (const sim::Request& request : requests(kIscsi, kGetConfiguration)) EXPECT_NE(request.payload.u32(0), 0U);
    EXPECT_EQ(initiator().sessions.front().extended_timeout, 20U);
    EXPECT_EQ(tree.get(kTarget + "ETO"), "20");
    // The first session, which a get reads, says why it cannot.
    drop_handle(kTarget + "Session0");
    // Forgets the requests made so far, so the empty list expected below speaks for this one read.
    clear_history();
    EXPECT_EQ(tree.try_get(kTarget + "ETO"), failed(335));
    EXPECT_THAT(requests(), IsEmpty());
}

}  // namespace
}  // namespace voka::test
