/*
 * Changes CHAP and login options through the management tree and checks that three places agree:
 * the saved text files, the logins and flash regions of the simulated firmware, and the values
 * that the tree reads back. A test starts a host, usually adds a target, makes a change and then
 * looks at file text, recorded requests or sessions. Recorded requests and injected failures
 * outlive the call that caused them, so tests that count requests clear the history after their
 * setup, and a refusal is either limited by once or nth or ended by behave.
 */
#include <cstdio>
#include <functional>
#include <sstream>

#include "iscsi/settings/fixture.hpp"
#include "tree/node.hpp"

namespace voka::test {
namespace {

using testing::HasSubstr;

class ChapSettings : public InitiatorSettings {
protected:
    // Takes the method first and then the other values in the order of names. An empty string
    // means that the parameter is left out, not that it is sent empty: {"One-Way CHAP", "", "",
    // "you", s} sends AuthenticationMethod, TargetCHAPName and TargetSecret alone. The path in
    // options has to end with a slash, since the action's path is joined straight onto it.
    Outcome configure(const std::string& options, const std::array<std::string, 5>& values) const {
        const char* names[] = {"AuthenticationMethod", "InitiatorCHAPName", "InitiatorSecret", "TargetCHAPName",
                               "TargetSecret"};
        TreeClient::Parameters parameters;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!values[i].empty()) parameters.emplace_back(names[i], values[i]);
        }
        return tree.run(options + "Authentication/ConfigureCHAP", parameters);
    }
};

TEST_F(ChapSettings, RefusedValuesChangeNothing) {
    const std::string one_way = "One-Way CHAP";
    const std::string mutual = "Mutual CHAP";
    const std::string good = "twelve-chars";
    // The count leaves out the 0x. Two digits make a byte, so 12 to 16 characters become 24 to 32
    // digits: 22 and 34 are just outside, while 25 is inside and fails for being odd. hex(23) +
    // "g" has 24 characters after the 0x, so only its last one is wrong.
    const auto hex = [](std::size_t digits) { return "0x" + std::string(digits, 'a'); };
    // The first row lacks the initiator's secret, which mutual CHAP needs. Equal secrets are
    // refused even for one-way CHAP, which does not need the initiator's. The last four rows put a
    // comma or a line break into a name or secret, the very characters that part the fields and
    // lines of the saved file.
    const struct {
        std::array<std::string, 5> values;
        int status;
        // An empty text is part of any message, so a row that has one checks the status alone.
        const char* message;
    } cases[] = {
        {{mutual, "me", "", "you", good}, 138, "are required"},
        {{one_way, "", "", "you", std::string(17, 's')},
         8,
         "TargetSecret: Number of characters should be from 12 to 16."},
        {{one_way, "", "", "you", hex(22)}, 8, "TargetSecret: Number of characters should be from 24 to 32."},
        {{one_way, "", "", "you", hex(25)}, 6, "Odd number"},
        {{one_way, "", "", "you", hex(23) + "g"}, 6, "0-9, a-f and A-F"},
        {{mutual, "me", "short", "you", good}, 8, "InitiatorSecret: Number of characters should be from 12 to 16."},
        {{mutual, "me", hex(34), "you", good}, 8, "InitiatorSecret: Number of characters should be from 24 to 32."},
        {{one_way, "", good, "you", good}, 38, "is same as"},
        {{one_way, "", "", "you,too", good}, 6, ""},
        {{one_way, "", "", "you", "twelve\nchars"}, 6, ""},
        {{mutual, "me\n", "other-secret", "you", good}, 6, ""},
        {{mutual, "me", "other,secret", "you", good}, 6, ""},
    };
    start("zephrin");
    const std::string before = sim::read_file(kOptionsFile);
    for (const auto& [values, status, message] : cases) {
        const Outcome outcome = configure(kInitiatorOptions, values);
        EXPECT_EQ(outcome, failed(status)) << testing::PrintToString(values);
        EXPECT_THAT(outcome.message, HasSubstr(message));
    }
    // One comparison after the loop is enough: whatever a refused row had saved would still differ
    // here, unless a later row put it back.
    EXPECT_EQ(sim::read_file(kOptionsFile), before);
}

TEST_F(ChapSettings, EachMethodSavesItsOwnValues) {
    start("zephrin");
    // The line break at the end pins the last field, so a value left over from the method before
    // would break the match.
    const auto saved = [](const std::string& chap) { return HasSubstr(kKey + "Yes,Yes,None,None," + chap + "\n"); };
    EXPECT_EQ(configure(kInitiatorOptions, {"Mutual CHAP", "me", "other-secret", "you", "twelve-chars"}), succeeded());
    EXPECT_THAT(sim::read_file(kOptionsFile), saved("Mutual CHAP,me,other-secret,you,twelve-chars"));
    // A lone initiator name is not refused with one-way CHAP. The change succeeds with status 137,
    // and the saved line drops the name together with the initiator secret of the mutual CHAP
    // before it.
    EXPECT_EQ(configure(kInitiatorOptions, {"One-Way CHAP", "me", "", "you", "twelve-chars"}), succeeded(137));
    EXPECT_THAT(sim::read_file(kOptionsFile), saved("One-Way CHAP,,,you,twelve-chars"));
    EXPECT_EQ(tree.run(kInitiatorOptions + "Authentication/DeleteCHAP"), succeeded());
    EXPECT_THAT(sim::read_file(kOptionsFile), saved("None,,,,"));
}

TEST_F(ChapSettings, ClosedSessionsArePersistedAnewAndOpenOnesLeftAlone) {
    start("zephrin");
    add_target();
    // The login opens the session at the first portal, while the portal added next gets a closed
    // one. That leaves a single session for the change to make anew.
    ASSERT_EQ(tree.run(kTarget + "Login"), succeeded());
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
    clear_history();

    EXPECT_EQ(one_way_chap(kTargetOptions, "you", "twelve-chars"), succeeded());
    EXPECT_THAT(requests(6, 28), testing::IsEmpty()) << "the new login replaces the old one";
    // One request for two sessions: the open one is not touched and goes on with the options it
    // was opened with.
    ASSERT_EQ(requests(6, 27).size(), 1U);
    const sim::Image login = last_request(6, 27).payload;
    EXPECT_EQ(login.u8(231), 11);
    EXPECT_EQ(login.u32(520), 30U);
    EXPECT_EQ(login.u16(524), 1);
    // The session's options start at byte 528 of the request, and the target secret is at 576
    // within them. Tests that look at a session instead of a request therefore read
    // options.text(576, 16).
    EXPECT_EQ(login.text(528 + 576, 16), "twelve-chars");
    EXPECT_EQ(tree.get(kTarget + "Session0/SessionStatus"), "Open");
    EXPECT_EQ(tree.get(kTarget + "Session1/SessionStatus"), "Closed");
}

TEST_F(ChapSettings, AClosedSessionKeepsItsPersistentLoginWhenTheFirmwareRefusesTheNewOne) {
    start("zephrin");
    add_target();
    ASSERT_EQ(tree.run(kTarget + "Login"), succeeded());
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
    ASSERT_EQ(initiator().sessions.size(), 2U);
    clear_history();

    // The open session sends no login request, so this single refusal meets the one for the closed
    // session.
    fail(6, 27, 1).once();
    EXPECT_EQ(one_way_chap(kTargetOptions, "you", "twelve-chars"), succeeded(128)) << "the saved values stand";
    // File and firmware differ from here on: the saved line has the new CHAP, while the closed
    // session stays persistent with its old options. Status 128 on a successful result is how the
    // client learns of it.
    EXPECT_THAT(sim::read_file(kTargetFile), HasSubstr("One-Way CHAP,,,you,twelve-chars"));
    ASSERT_EQ(initiator().sessions.size(), 2U);
    EXPECT_TRUE(initiator().sessions.back().is_persistent());
    EXPECT_EQ(initiator().sessions.back().options.text(576, 16), "") << "the options that it was made with";
    EXPECT_EQ(tree.get(kTarget + "Session1/SessionStatus"), "Closed");
}

TEST_F(ChapSettings, AnOptionThatTheFirmwareRefusesToPersistLeavesTheOldPersistentLogin) {
    start("zephrin");
    add_target();
    ASSERT_EQ(tree.run(kTarget + "Login"), succeeded());
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
    ASSERT_EQ(tree.get(kTarget + "Session1/SessionStatus"), "Closed");
    clear_history();

    fail(6, 27, 1).once();
    // A plain login option goes the same way as CHAP: the set succeeds with status 128, and the
    // login that the firmware holds stays.
    EXPECT_EQ(tree.set(kTargetOptions + "ImmediateData", "No"), succeeded(128));
    ASSERT_EQ(initiator().sessions.size(), 2U);
    EXPECT_TRUE(initiator().sessions.back().is_persistent());
    // The bit is set for Yes. The client has just asked for No, so finding it set proves that the
    // old login was not rewritten.
    EXPECT_EQ(initiator().sessions.back().options.u8(0) & 0x02, 0x02) << "ImmediateData as it was made with";
    EXPECT_EQ(tree.get(kTarget + "Session1/SessionStatus"), "Closed");
}

TEST_F(ChapSettings, AClosedSessionWhoseEtoCannotBeReadIsPersistedAnewWithoutAStatus) {
    start("zephrin");
    add_target();
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
    ASSERT_EQ(tree.get(kTarget + "Session0/SessionStatus"), "Closed");
    // Without its firmware handle the first session's ETO cannot be read.
    static_cast<Node*>(get_node(tree.tag(kTarget + "Session0")))->handle() = {};
    // Proves that the emptied handle does make ETO unreadable; otherwise the change below would
    // run on an ordinary target and show nothing.
    ASSERT_EQ(tree.try_get(kTarget + "ETO"), failed(335));
    clear_history();

    // The unreadable ETO must not surface as the status of an unrelated change. One login is
    // requested here, against two in the next test, where the same change finds both closed
    // sessions with their handles.
    EXPECT_EQ(tree.set(kTargetOptions + "ImmediateData", "No"), succeeded());
    EXPECT_EQ(requests(6, 27).size(), 1U);
}

TEST_F(ChapSettings, ALoginMadeAnewTakesTheSavedValuesThatAnotherClientChanged) {
    start("zephrin");
    add_target();
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
    ASSERT_EQ(tree.get(kTarget + "Session0/SessionStatus"), "Closed");
    {
        // Forked, so that this client's own values are left as they were.
        SecondClient other([&] { EXPECT_EQ(one_way_chap(kTargetOptions, "other", "other-secret"), succeeded()); });
    }
    clear_history();

    // This client sets ImmediateData only, and its own copy still has no CHAP. The new logins have
    // to join its No with the name and secret that the other client saved; built from the copy
    // alone, they would silently undo the other's change.
    EXPECT_EQ(tree.set(kTargetOptions + "ImmediateData", "No"), succeeded());
    ASSERT_EQ(requests(6, 27).size(), 2U);
    for (const auto& login : requests(6, 27)) EXPECT_EQ(login.payload.text(528 + 576, 16), "other-secret");
    std::istringstream file(sim::read_file(kTargetFile));
    std::size_t lines = 0;
    for (std::string line; std::getline(file, line); ++lines) {
        // Only the ends are compared, because the lines differ in address and qualifier. The end
        // holds both changes: this client's No and the other's CHAP.
        EXPECT_THAT(line, testing::EndsWith(",Yes,No,None,None,One-Way CHAP,,,other,other-secret,Static,True"));
    }
    EXPECT_EQ(lines, 4U) << "the lines of both portals and of their persistent logins";
    // The client's own values have caught up as well: it now shows a name that it never set.
    EXPECT_EQ(tree.get(kTargetOptions + "Authentication/TargetCHAPName"), "other");
}

/// The lines of a target at 192.0.2.10 and 192.0.2.11: the portals', and those of their persistent logins.
class SavedLoginLines : public ChapSettings {
protected:
    // An empty qualifier gives a portal's line, a number the line of a persistent login:
    // line("10", "0", kNew) is login 0 at 192.0.2.10. The chap text has to bring the method and
    // four more fields, as "None,,,," does with its four commas, or the fields behind it would
    // shift.
    static std::string line(const std::string& portal, const std::string& qualifier, const std::string& chap) {
        return kKey + kDisk0 + ",192.0.2." + portal + ",3260," + qualifier + "," + initiator().name +
               ",Yes,Yes,None,None," + chap + ",Static,True\n";
    }
    static inline const std::string kNone = "None,,,,";
    static inline const std::string kNew = "One-Way CHAP,,,t,twelve-chars";
};

TEST_F(SavedLoginLines, ALoginMadeAnewIsSavedLastSoThatTheNextStartShowsWhatItUses) {
    start("zephrin");
    add_target();
    // Opens a second session, with qualifier 42, beside the closed login with qualifier 0 that
    // add_target made.
    ASSERT_EQ(tree.run(kTarget + "Login", {{"ISIDQualifier", "42"}}), succeeded());
    ASSERT_EQ(tree.get(kTarget + "Session0/SessionStatus"), "Closed");

    EXPECT_EQ(one_way_chap(kTargetOptions, "t", "twelve-chars"), succeeded());
    // Login 0 is made anew and its line goes behind that of 42, which is open and keeps None. Were
    // 0 to stay in front, the last line would say None, and a restarted client would not show the
    // CHAP that login 0 uses.
    EXPECT_EQ(sim::read_file(kTargetFile), line("10", "", kNew) + line("10", "42", kNone) + line("10", "0", kNew));
    restart();
    EXPECT_EQ(tree.get(kTargetOptions + "Authentication/TargetCHAPName"), "t");
}

TEST_F(SavedLoginLines, ALoginMadeAnewGetsTheLineThatTheFileLost) {
    start("zephrin");
    add_target();
    // Cuts the file down to the portal's line, while the firmware still has login 0.
    sim::write_file(kTargetFile, line("10", "", kNone));

    // The firmware keeps the login that it has, and the file what it had.
    fail(6, 27, 1).once();
    EXPECT_EQ(one_way_chap(kTargetOptions, "t", "twelve-chars"), succeeded(128));
    // The portal's line takes the CHAP although the login was refused. No line is made up for the
    // login, since the file had none and the firmware still uses the old options.
    EXPECT_EQ(sim::read_file(kTargetFile), line("10", "", kNew));

    EXPECT_EQ(one_way_chap(kTargetOptions, "t", "twelve-chars"), succeeded());
    // Once the firmware accepts the login, its lost line comes back behind the portal's. The
    // firmware still has one session, so the login was replaced and not doubled.
    EXPECT_EQ(sim::read_file(kTargetFile), line("10", "", kNew) + line("10", "0", kNew));
    ASSERT_EQ(initiator().sessions.size(), 1U);
    EXPECT_EQ(initiator().sessions.front().options.text(576, 16), "twelve-chars");
}

// The file starts as 10, 10/0, 11, 11/1, and the portals' lines take the CHAP in each case. With
// no refusal both logins move to the end in their order. With the second refused, 10/0 moves and
// 11/1 stays with None. With the first refused, 11/1 keeps None too, though only one refusal was
// set: the round ends at the first.
TEST_F(SavedLoginLines, LoginsMadeAnewGoLastInTheirOrderAndThoseThatTheFirmwareRefusesStayWhereTheyWere) {
    start("zephrin");
    const struct {
        unsigned refused;  ///< the n-th login that the firmware refuses; 0 for none
        std::string file;
    } cases[] = {
        {0, line("10", "", kNew) + line("11", "", kNew) + line("10", "0", kNew) + line("11", "1", kNew)},
        {1, line("10", "", kNew) + line("10", "0", kNone) + line("11", "", kNew) + line("11", "1", kNone)},
        {2, line("10", "", kNew) + line("11", "", kNew) + line("11", "1", kNone) + line("10", "0", kNew)},
    };
    for (const auto& [refused, file] : cases) {
        SCOPED_TRACE(refused);
        add_target();
        ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
        ASSERT_EQ(sim::read_file(kTargetFile),
                  line("10", "", kNone) + line("10", "0", kNone) + line("11", "", kNone) + line("11", "1", kNone));

        if (refused != 0) fail(6, 27, 1).nth(refused);
        EXPECT_EQ(one_way_chap(kTargetOptions, "t", "twelve-chars"), succeeded(refused != 0 ? 128 : 0));
        // Ends a refusal that may still be waiting, so that it cannot reach the delete below or
        // the next case.
        behave();
        EXPECT_EQ(sim::read_file(kTargetFile), file);
        // The next case needs the same four lines to start from, which the assertion at the top of
        // the loop checks.
        ASSERT_EQ(delete_instance(kLhba + "DeleteTarget"), succeeded());
    }
}

TEST_F(ChapSettings, ABootEntryInFlashGetsTheNewSecret) {
    start("zephrin");
    ASSERT_EQ(
        tree.run(kLhba + "AddTarget", {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}),
        succeeded());
    EXPECT_EQ(one_way_chap(kTargetOptions, "you", "twelve-chars"), succeeded());
    EXPECT_EQ(tree.get(kTarget + "Session0/iSCSIBoot"), "True");
    // A boot target's secret is kept in flash as well as in its login, and both have to change
    // together. Region 3 holds the target's secret; the next test finds the initiator's in region
    // 2.
    EXPECT_THAT(regions()[3].string(), HasSubstr("twelve-chars"));
}

TEST_F(ChapSettings, ABootTargetThatGivesUpMutualChapLeavesNoInitiatorSecretInFlash) {
    start("zephrin");
    ASSERT_EQ(
        tree.run(kLhba + "AddTarget", {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}),
        succeeded());
    ASSERT_EQ(configure(kTargetOptions, {"Mutual CHAP", "me", "other-secret", "you", "twelve-chars"}), succeeded());
    ASSERT_THAT(regions()[2].string(), HasSubstr("other-secret"));

    // The boot entry has to follow the login that the firmware really holds, not the saved file.
    // While the new login is refused, the old mutual one still needs the initiator's secret.
    fail(6, 27, 1).once();
    EXPECT_EQ(one_way_chap(kTargetOptions, "you", "third-secret"), succeeded(128));
    EXPECT_THAT(regions()[2].string(), HasSubstr("other-secret")) << "the firmware's login still uses it";

    // The same call again, now accepted. One-way CHAP has no initiator secret to write over the
    // old one, so region 2 has to be cleared on purpose.
    EXPECT_EQ(one_way_chap(kTargetOptions, "you", "third-secret"), succeeded());
    EXPECT_THAT(regions()[2].string(), testing::Not(HasSubstr("other-secret")));
    EXPECT_THAT(regions()[3].string(), HasSubstr("third-secret"));
    EXPECT_EQ(tree.get(kTarget + "Session0/iSCSIBoot"), "True");
}

TEST_F(ChapSettings, ATargetsOptionsChangeOnlyWhereTheyCanBeSaved) {
    start("zephrin");
    storage().find(kDisk0)->policy.incoming = {"you", "twelve-chars"};
    add_send_target_portal();
    tree.run(kPortal + "DiscoverTargets");
    // Discovery alone writes no target file, and that is why the changes below are refused.
    ASSERT_FALSE(sim::file_exists(kTargetFile));
    clear_history();

    const std::function<Outcome()> changes[] = {
        [&] { return one_way_chap(kTargetOptions, "you", "twelve-chars"); },
        [&] { return tree.run(kTargetOptions + "Authentication/DeleteCHAP"); },
        [&] { return tree.set(kTargetOptions + "HeaderDigest", "CRC32C"); },
    };
    for (const auto& change : changes) EXPECT_EQ(change(), failed(1));
    EXPECT_FALSE(sim::file_exists(kTargetFile));
    EXPECT_EQ(tree.get(kTargetOptions + "HeaderDigest"), "None");
    EXPECT_EQ(tree.get(kTargetOptions + "Authentication/TargetCHAPName"), "");
    // The refusal comes before the firmware is asked for anything, so nothing has to be undone.
    EXPECT_THAT(requests(), testing::IsEmpty());

    // A discovered target has no line of its own, but the file of the others takes its change.
    const std::string other = kKey + kDisk1 + ",192.0.2.10,3260,,iqn.me,Yes,Yes,None,None,None,,,,,Static,True\n";
    sim::write_file(kTargetFile, other);
    EXPECT_EQ(one_way_chap(kTargetOptions, "you", "twelve-chars"), succeeded());
    EXPECT_EQ(sim::read_file(kTargetFile), other);
    // The file does not show the change, so this login stands for it: the storage was given the
    // same name and secret as the target's policy above.
    EXPECT_EQ(tree.run(kTarget + "Login"), succeeded());
}

TEST_F(ChapSettings, OpenIscsisRefusalIsAFailure) {
    start("open-iscsi");
    ASSERT_EQ(add_target(), succeeded());
    ASSERT_EQ(one_way_chap(kTargetOptions, "you", "twelve-chars"), succeeded());
    fail_tool("iscsiadm ...", 6);
    EXPECT_EQ(one_way_chap(kTargetOptions, "other", "twelve-chars"), failed(87));
    EXPECT_EQ(tree.run(kTargetOptions + "Authentication/DeleteCHAP"), failed(87));
    EXPECT_THAT(sim::read_file(kTargetFile), HasSubstr("One-Way CHAP,,,you,"));
    EXPECT_EQ(tree.get(kTargetOptions + "Authentication/TargetCHAPName"), "you");
    // iscsiadm still refuses here, yet the initiator's own options change: they do not depend on
    // the tool as a target's do.
    EXPECT_EQ(one_way_chap(kInitiatorOptions, "other", "twelve-chars"), succeeded());

    // A saved file that cannot be written keeps open-iscsi's record as it is too.
    behave();
    block("temp_tgt.txt");
    clear_history();
    EXPECT_EQ(one_way_chap(kTargetOptions, "other", "twelve-chars"), failed(319));
    EXPECT_EQ(tree.run(kTargetOptions + "Authentication/DeleteCHAP"), failed(319));
    // The file is found unwritable before iscsiadm is run at all, so open-iscsi's record never
    // gets ahead of the file.
    EXPECT_THAT(tool_runs(), testing::IsEmpty());
    EXPECT_EQ(tree.get(kTargetOptions + "Authentication/TargetCHAPName"), "you");
}

TEST_F(ChapSettings, ABootTargetThatOpenIscsiDoesNotKnowTakesItsChapInTheFirmware) {
    boot("open-iscsi");
    // Put into the firmware before the start, so that the library finds a boot login there for
    // which open-iscsi has no record.
    initiator().add_session(kDisk0).flags |= sim::Session::kBoot;
    start();
    ASSERT_EQ(tree.get(kTarget + "Session0/SessionStatus"), "Closed");
    ASSERT_EQ(tree.get(kTarget + "Session0/iSCSIBoot"), "True");

    EXPECT_EQ(one_way_chap(kTargetOptions, "you", "twelve-chars"), succeeded());
    ASSERT_EQ(requests(6, 27).size(), 1U);
    EXPECT_EQ(last_request(6, 27).payload.text(528 + 576, 16), "twelve-chars");
    EXPECT_EQ(tree.get(kTargetOptions + "Authentication/TargetCHAPName"), "you");
    EXPECT_EQ(tree.get(kTarget + "Session0/iSCSIBoot"), "True");

    EXPECT_EQ(tree.run(kTargetOptions + "Authentication/DeleteCHAP"), succeeded());
    // The history was not cleared in between, so this counts the login of the configuration and
    // that of the deletion.
    ASSERT_EQ(requests(6, 27).size(), 2U);
    EXPECT_EQ(last_request(6, 27).payload.text(528 + 576, 16), "");
    EXPECT_EQ(tree.get(kTargetOptions + "Authentication/AuthenticationMethod"), "None");
}

class Secrets : public ChapSettings, public testing::WithParamInterface<const char*> {
protected:
    /// Every value below a group, and every message that reading them leaves.
    std::string values_below(const std::string& group) const {
        std::string shown;
        for (const auto& name : tree.children(group, NODE_TYPE_PROPERTY)) {
            // try_get hands back a failure instead of requiring a value, so the text of an error
            // is searched for secrets too.
            const Outcome outcome = tree.try_get(group + "/" + name);
            shown += outcome.value + outcome.message + "\n";
        }
        for (const auto& name : tree.children(group, NODE_TYPE_GROUP)) shown += values_below(group + "/" + name);
        return shown;
    }

    std::string saved_configuration() const {
        FILE* file = fopen("/tmp/configuration", "w");
        save_node(get_node(tree.tag(kFunction + "LogicalHBA0")), file, ~0U);
        // Output may still sit in the stream's buffer until the close, so the file is read only
        // after it.
        fclose(file);
        return sim::read_file("/tmp/configuration");
    }
};

TEST_P(Secrets, AppearInNoValueLogOrSavedConfiguration) {
    const std::string plain = "Zq7-plain-secret";
    const std::string binary = "Wk3-binary-key";
    // The 14 characters give 28 digits, within the 24 to 32 that a hexadecimal secret may have.
    const std::string digits = sim::Image(binary).hex();
    start(GetParam());
    storage().discovery = storage().find(kDisk0)->policy = {.incoming = {"you", plain}, .outgoing = {"me", binary}};
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());

    // open-iscsi knows no hexadecimal form.
    const std::string entered = host().iscsi_driver == sim::IscsiDriver::maker ? "0x" + digits : binary;
    const std::array<std::string, 5> chap{"Mutual CHAP", "me", entered, "you", plain};
    ASSERT_EQ(configure(kInitiatorOptions, chap), succeeded());
    ASSERT_EQ(add_target(), succeeded());
    ASSERT_EQ(add_send_target_portal(), succeeded());
    ASSERT_EQ(configure(kTargetOptions, chap), succeeded());
    ASSERT_EQ(configure(kPortalOptions, chap), succeeded());
    ASSERT_EQ(tree.run(kTarget + "Login", {{"BootTarget", "True"}}), succeeded());
    ASSERT_EQ(tree.run(kDiscovery + "RefreshAvailableTargets"), succeeded());
    // Both calls are refused, the first for equal secrets and the second for 48 characters. Their
    // messages are kept because an error could quote the value that it rejects.
    std::string shown = configure(kTargetOptions, {"Mutual CHAP", "me", plain, "you", plain}).message;
    shown += configure(kTargetOptions, {"One-Way CHAP", "", "", "you", plain + plain + plain}).message;
    shown += values_below(kFunction + "LogicalHBA0") + saved_configuration();
    // After the restart the values come from the saved files and not from what was entered, so
    // they are gathered a second time.
    restart();
    shown += values_below(kFunction + "LogicalHBA0") + saved_configuration() + log_text();

    // The search below would also pass on empty text. These checks show that the log was written,
    // that the configuration lists the secret's property, and that the secret did reach the target
    // file, where it belongs.
    ASSERT_THAT(log_text(), HasSubstr("--- entering VOKA_do_action ---"));
    ASSERT_THAT(sim::read_file("/tmp/configuration"), HasSubstr("TargetSecret"));
    ASSERT_THAT(sim::read_file(kTargetFile), HasSubstr(plain));
    for (const std::string& secret : {plain, binary, digits, sim::Image(plain).hex()}) {
        // Twelve characters are enough to find a secret that was cut short. The shortest of the
        // four texts has 14, so the search text is never shorter than that.
        EXPECT_EQ(shown.find(secret.substr(0, 12)), std::string::npos) << secret;
    }
}

INSTANTIATE_TEST_SUITE_P(OnEveryRoute, Secrets, testing::Values("zephrin", "inbox", "open-iscsi"));

}  // namespace
}  // namespace voka::test
