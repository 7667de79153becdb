// Boot sessions, and the regions of flash that follow them.
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "frame/record.hpp"
#include "iscsi/session/region.hpp"
#include "iscsi/sessions/fixture.hpp"
#include "sim/tools/open_iscsi.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// Flash regions are read and written with these two commands. Tests that watch or fail them pass 1
// as the first argument, where the iSCSI commands pass kIscsi.
constexpr unsigned kReadObject = 171;
constexpr unsigned kWriteObject = 172;

// The hex digits of the text's bytes, for matching names and secrets against what entries_of
// returns.
std::string hex(std::string_view text) {
    return sim::Image(text).hex();
}

// Builds a flash region: a 16-byte header with the length of the entries at offset 4, then the
// entries. Four bytes of entries make an image of 20 bytes with the length 4. The entries are
// taken as given, so malformed ones can be built too.
sim::Image region_with(const sim::Bytes& entries) {
    sim::Image image(16);
    image.put_u32(4, entries.size());
    image.put_bytes(16, entries);
    return image;
}

// Adds the boot mark and a view of flash to the session tests. A boot session exists in three
// places that these tests compare: the flag on the simulated firmware's session, the iSCSIBoot
// property in the tree, and the entries in flash region 3, with region 2 joining in for mutual
// CHAP.
class BootSession : public InitiatorSessions {
protected:
    static inline const std::string kMark = kSession + "iSCSIBoot";
    static inline const TreeClient::Parameters kAsBootTarget = {{"BootTarget", "True"}};

    // Skips the 16-byte header, which is 32 hex digits. The header's own fields are therefore not
    // compared by the tests that use this.
    static std::string entries_of(unsigned region) { return regions().at(region).hex().substr(32); }

    /// A Zephrin whose disk0 is added as a boot target, and so logged in.
    void start_with_boot_target() {
        start("zephrin");
        ASSERT_EQ(tree.run(kLhba + "AddTarget",
                           {{"TargetName", kDisk0}, {"IPAddress", "192.0.2.10"}, {"BootTarget", "True"}}),
                  succeeded());
    }
};

TEST(FlashRegion, IsPaddedToFourBytesAndLosesAPadWhereverItLay) {
    // An entry is a type byte, a two-byte length and its data, so area - 3 bytes of data fill the
    // area exactly. The pad is an entry as well and takes at least 3 bytes. 44 needs none; 45 + 3
    // gives 48; 46 + 3 gives 49, which goes up to 52; 47 + 3 gives 50, also up to 52.
    for (const auto& [area, padded] : {std::pair{44U, 44U}, {45, 48}, {46, 52}, {47, 52}}) {
        const Buffer image = Region{{}, {{1, Buffer(area - 3)}}}.image();
        EXPECT_EQ(image.size(), 16 + padded);
        EXPECT_EQ(Region::parse(image).value().header.length, padded);
    }
    // The pad comes first here: type 255, length 1, one byte. Once it is dropped, the entry of
    // type 9 fills four bytes by itself, so no new pad follows.
    const auto region = Region::parse(region_with({255, 1, 0, 0, 9, 1, 0, 0x77}).bytes());
    EXPECT_EQ(to_hex(region.value().image()).substr(32), "09010077");
}

TEST_F(BootSession, AMutualChapLoginFillsBothRegionsAndUnmarkingRestoresThem) {
    start_with_target();
    sim::write_file(kTargetFile, "");  // where the target's options are kept
    // Taken before any login, so that the last line can require both regions to return to exactly
    // this.
    const auto factory = regions();
    // The array checks "host" and its secret and answers as "array". The secrets differ in length,
    // 12 and 13, so a mix-up of the two would show in the lengths written to flash.
    disk0().policy = {.incoming = {"host", "twelve-chars"}, .outgoing = {"array", "thirteen-char"}};
    ASSERT_EQ(tree.run(kTargetOptions + "Authentication/ConfigureCHAP", {{"AuthenticationMethod", "Mutual CHAP"},
                                                                         {"InitiatorCHAPName", "array"},
                                                                         {"InitiatorSecret", "thirteen-char"},
                                                                         {"TargetCHAPName", "host"},
                                                                         {"TargetSecret", "twelve-chars"}}),
              succeeded());
    ASSERT_EQ(tree.set(kTargetOptions + "HeaderDigest", "CRC32C"), succeeded());
    ASSERT_EQ(log_in(), succeeded());
    // 258 is 0x0102, which the entry holds low byte first as 0201; likewise the port 3260 is
    // 0x0cbc and appears as bc0c.
    ASSERT_EQ(log_in({{"BootTarget", "True"}, {"ISIDQualifier", "258"}}), succeeded());

    // The boot code's entry; head; flags and LUN; CHAP, qualifier, digests, port; lengths; the values; the pad.
    EXPECT_EQ(entries_of(3), std::string("0102000301") + "035600" + "03010100010000000000000000" + "0202010100bc0c" +
                                 "0016040c" + "c000020a" + hex(kDisk0 + "hosttwelve-chars") + "050d" +
                                 hex("arraythirteen-char") + "ff0300000000");
    // Region 2 holds the name and the secret with which the target answers. Each length counts the
    // byte before the text, so "array" has 6 and the secret 14. The entries take 5 + 9 + 17 = 31
    // bytes, and a pad of 5 makes 36.
    EXPECT_EQ(entries_of(2), "010200030102060003" + hex("array") + "030e0003" + hex("thirteen-char") + "ff02000000");
    EXPECT_EQ(log_out({{"InstanceNumber", "1"}}), failed(126));

    // The logout above was refused, so it is the unmarking that must empty both regions of the
    // target.
    EXPECT_EQ(tree.set(kTarget + "Session1/iSCSIBoot", "False"), succeeded());
    EXPECT_EQ(regions(), factory);
}

// A set is compared with the value shown and sent when they differ, while a get reads the
// firmware's flags again. On this adapter the flash is not read at all.
TEST_F(BootSession, TheMarkFollowsEachSetAndIsReadAnew) {
    sim::Session& session = start_logged_in("vx3");
    // The comparison ignores case: "false" equals the "False" that is shown, so nothing is sent.
    EXPECT_EQ(tree.set(kMark, "false"), succeeded());
    EXPECT_THAT(requests(), IsEmpty());
    EXPECT_EQ(tree.set(kMark, "True"), succeeded());
    // The mark is the bit 0x100. The 0x40 that the session had before must survive both the
    // marking and the unmarking.
    EXPECT_EQ(session.flags, 0x140U);
    EXPECT_EQ(tree.set(kMark, "False"), succeeded());
    EXPECT_EQ(session.flags, 0x40U);
    EXPECT_THAT(requests(1, kReadObject), IsEmpty());

    // 0x440 carries another bit beside 0x40 and must not pass for the mark; 0x140 must. The flags
    // change behind the tree's back, so a remembered value would fail here.
    session.flags = 0x440;
    EXPECT_EQ(tree.get(kMark), "False");
    session.flags = 0x140;
    EXPECT_EQ(tree.get(kMark), "True");
    fail(kIscsi, kSetBootTarget, 1);
    EXPECT_EQ(tree.set(kMark, "False"), failed(258));
}

TEST_F(BootSession, TheMarkIsComparedAsTheGetShowsIt) {
    sim::Session& session = start_logged_in("vx3");
    session.flags |= sim::Session::kBoot;
    vm_flag = true;  // a get answers "N/A", which is never the value set
    EXPECT_EQ(tree.set(kMark, "True"), succeeded());
    // The session has the mark already, yet the request goes out, because "True" is compared with
    // "N/A". The flags sent are still 0x140, so the mark is not toggled or doubled.
    EXPECT_EQ(sent(kSetBootTarget), 1U);
    EXPECT_EQ(last_request(kIscsi, kSetBootTarget).payload.u32(4), 0x140U);
}

TEST_F(BootSession, FlashIsWrittenExactlyForABootLoginOrAReusedBootSession) {
    start_with_target();
    // The login goes through with status 58 although this command fails, and flash must be written
    // all the same.
    fail(kIscsi, kSetConfiguration, 1).once();
    EXPECT_EQ(log_in(kAsBootTarget), succeeded(58));
    EXPECT_THAT(requests(1, kWriteObject), SizeIs(1));

    EXPECT_EQ(log_in(), succeeded());
    // The history is not cleared, so the counts add up: an ordinary login leaves the count at 1,
    // and the reuse of the closed boot session below raises it to 2.
    EXPECT_THAT(requests(1, kWriteObject), SizeIs(1));

    const std::string written = entries_of(3);
    initiator().sessions.front().status = sim::Session::kClosed;
    EXPECT_EQ(log_in(), succeeded());
    EXPECT_THAT(requests(1, kWriteObject), SizeIs(2));
    // The second write replaces the session's entry. Were it appended, the region would hold the
    // target twice.
    EXPECT_EQ(entries_of(3), written);
}

TEST_F(BootSession, AFailedFlashUpdateLeavesTheMarkChangedAndARepeatSendsNothing) {
    sim::Session& session = start_logged_in();
    // Fails the flash write of one set, then repeats the set with the fault gone. The first call
    // has already changed the mark in the firmware, and the get shows it, so the repeat finds
    // nothing to change and sends no request. Its success does not mean that flash was written.
    const auto expect_no_retry = [&](const char* value, int status) {
        fail(1, kWriteObject, 1);
        EXPECT_EQ(tree.set(kMark, value), failed(status)) << value;
        behave();
        EXPECT_EQ(tree.get(kMark), value);
        clear_history();
        EXPECT_EQ(tree.set(kMark, value), succeeded()) << value;
        EXPECT_THAT(requests(), IsEmpty()) << value;
    };
    expect_no_retry("True", 306);
    EXPECT_TRUE(session.is_boot());

    // After the first round the session is marked but flash holds no entry for it. Unmarking and
    // marking again puts the entry there, so the next round has one to erase.
    ASSERT_EQ(tree.set(kMark, "False"), succeeded());
    ASSERT_EQ(tree.set(kMark, "True"), succeeded());
    expect_no_retry("False", 307);
    EXPECT_FALSE(session.is_boot());
}

TEST_F(BootSession, ALogoutWhoseFlashEraseFailedHasTakenTheMarkOffAlreadyButARefusedDeleteKeepsIt) {
    start_with_boot_target();
    fail(1, kWriteObject, 1).once();
    // The two ways to end the session differ when the erase fails with 307: DeleteTarget leaves
    // the mark on, whereas the logout below has taken it off before it reports the failure. The
    // logout after that finds an unmarked session and succeeds.
    EXPECT_EQ(delete_instance(kLhba + "DeleteTarget"), failed(307));
    EXPECT_TRUE(initiator().sessions.front().is_boot());

    fail(1, kWriteObject, 1).once();
    EXPECT_EQ(log_out(), failed(307));
    EXPECT_FALSE(initiator().sessions.front().is_boot());
    EXPECT_EQ(log_out(), succeeded());
}

TEST_F(BootSession, ABootLoginMarksTheClosedSessionThatItReuses) {
    start("zephrin");
    // Adding the target without BootTarget leaves a closed session in the firmware, which the boot
    // login then takes over instead of opening another.
    ASSERT_EQ(add_target(), succeeded());
    EXPECT_EQ(log_in(kAsBootTarget), succeeded());
    EXPECT_TRUE(initiator().sessions.front().is_boot());
    EXPECT_THAT(entries_of(3), HasSubstr(hex(kDisk0)));
}

// The closed session runs with its mark or not at all, as a new boot login's persistent login is made with it.
TEST_F(BootSession, ABootLoginMarksTheClosedSessionBeforeItLogsInAndTakesTheMarkBackWhenTheLoginFails) {
    start("zephrin");
    ASSERT_EQ(add_target(), succeeded());
    // A refused mark must end the call before any login is sent, or the session would run
    // unmarked.
    fail(kIscsi, kSetBootTarget, 1).once();
    EXPECT_EQ(log_in(kAsBootTarget), failed(258));
    EXPECT_EQ(sent(kLogin), 0U);

    fail(kIscsi, kLogin, 1);
    EXPECT_EQ(log_in(kAsBootTarget).result, 1);
    EXPECT_FALSE(initiator().sessions.front().is_boot());
    // The three are the refused mark of the first call, then the mark and its removal in the
    // second, whose login failed.
    EXPECT_EQ(sent(kSetBootTarget), 3U);
    EXPECT_EQ(tree.get(kMark), "False");
}

TEST_F(BootSession, AClosedOneIsUnmarkedAndLoggedOutAndOnlyItsOwnEntryGoes) {
    sim::Session& session = start_logged_in();
    ASSERT_EQ(log_in(kAsBootTarget), succeeded());
    const std::string others = entries_of(3);
    // This session gets its flag directly, so flash has no entry for it; the one entry there
    // belongs to the boot login above.
    session.flags |= sim::Session::kBoot;
    for (sim::Session& each : initiator().sessions) each.status = sim::Session::kClosed;

    EXPECT_EQ(log_out(), succeeded());
    // The flags go back to 0x40, so the mark is taken off before the closed session is logged out.
    // Flash still holds the other session's entry, which goes with the second logout.
    EXPECT_EQ(last_request(kIscsi, kSetBootTarget).payload.u32(4), 0x40U);
    EXPECT_EQ(entries_of(3), others);
    EXPECT_EQ(log_out(), succeeded());
    EXPECT_THAT(entries_of(3), Not(HasSubstr(hex(kDisk0))));
}

TEST_F(BootSession, ASetOrGetOnASessionWithoutAHandleSaysThatItFailed) {
    start_logged_in("vx3");
    // Without a handle the firmware cannot be asked about the session. Sets and gets must then
    // report a failure instead of showing an old value, and no mark may be sent.
    drop_handle(kTarget + "Session0");
    EXPECT_EQ(tree.set(kMark, "True"), failed(1));
    EXPECT_EQ(tree.try_get(kMark), failed(1));
    EXPECT_EQ(tree.try_get(kSession + "SessionStatus"), failed(1));
    EXPECT_EQ(tree.try_get(kConnection + "DestinationIPAddress"), failed(1));
    EXPECT_EQ(sent(kSetBootTarget), 0U);
}

// An address change looks for boot sessions first and passes over a mark that cannot be read; a rescan passes over a
// session whose state cannot be read.
TEST_F(BootSession, ASessionThatCannotBeReadLeavesNoStatusBehindTheCallsThatPassItOver) {
    start_logged_in("vx3");
    drop_handle(kTarget + "Session0");
    // The expected outcome holds the status as well as the result, so a status left over from the
    // session that was passed over would fail the comparison.
    EXPECT_EQ(tree.run(kFunction + "Network/TCPIPConfiguration/ConfigureIPAddress",
                       {{"IPAddress", "192.0.2.77"}, {"SubnetMask", "255.255.255.0"}}),
              succeeded());
    EXPECT_EQ(tree.run(kTarget + "ReScanLUNS"), succeeded());
}

// A login looks for a closed session to the portal that it may reuse, and passes over one whose state cannot be read.
TEST_F(BootSession, ALoginThatPassesOverASessionThatCannotBeReadLeavesNoStatus) {
    boot("vx3");
    open_session();
    // Both sessions are opened before the start, so that the tree finds them as Session0 and
    // Session1. The login below asks for the qualifier 9 and so does not name this one.
    open_session().qualifier = 5;
    start();
    drop_handle(kTarget + "Session1");
    EXPECT_EQ(log_in({{"ISIDQualifier", "9"}}), succeeded());
}

/// A set after another action changed the mark must reach the firmware.
TEST_F(BootSession, ABootLoginThatReusesAClosedSessionShowsItsMark) {
    sim::Session& session = start_logged_in();
    session.status = sim::Session::kClosed;
    ASSERT_EQ(log_in(kAsBootTarget), succeeded());
    // If the tree still showed "False" after the boot login, this set would be taken for no change
    // and the firmware would keep the mark.
    EXPECT_EQ(tree.set(kMark, "False"), succeeded());
    EXPECT_FALSE(session.is_boot());
}

TEST_F(BootSession, ALogoutWhoseFlashEraseFailedShowsTheMarkOff) {
    start_with_boot_target();
    fail(1, kWriteObject, 1).once();
    ASSERT_EQ(log_out(), failed(307));
    // The reverse case: the failed logout took the mark off, so the tree must show "False", or
    // this set would send nothing.
    EXPECT_EQ(tree.set(kMark, "True"), succeeded());
    EXPECT_TRUE(initiator().sessions.front().is_boot());
}

TEST_F(BootSession, WhatIsMalformedIsNeverWritten) {
    start_logged_in();
    // Each set finds the mark as a get has just shown it.
    const auto expect_refusal = [&](const char* what) {
        tree.get(kMark);
        EXPECT_EQ(tree.set(kMark, "True"), failed(306)) << what;
        tree.get(kMark);
        EXPECT_EQ(tree.set(kMark, "False"), failed(307)) << what;
        behave();
    };
    // Overwrites one number in the answer to a region read. Offset 0 is the count of bytes read
    // and 4 the sign that the end was reached. The region starts at 8, so offset 12 is the length
    // in its header.
    const auto read_with = [&](std::size_t offset, std::uint32_t value) {
        patch(1, kReadObject, [=](sim::Request& request) { request.answer.put_u32(offset, value); });
    };
    read_with(0, 32869);
    expect_refusal("more read than the buffer holds");
    read_with(4, 0);
    expect_refusal("no end of the object");
    read_with(12, 12);
    expect_refusal("a header longer than the data");
    regions()[3] = region_with({});
    expect_refusal("no entries");
    // The entry claims two bytes of data, 3 + 2 = 5 in all, but the region holds four.
    regions()[3] = region_with({1, 2, 0, 0});
    expect_refusal("an entry past the end");
    // An entry without data takes three bytes, and the single byte left is too short for another
    // head.
    regions()[3] = region_with({1, 0, 0, 0});
    expect_refusal("half a head");

    // This entry's framing is right, 3 + 1 = 4 bytes, so the refusals must come from its missing
    // fields or from the secret whose length is set to 17 below.
    regions()[3] = region_with({3, 1, 0, 0});  // a boot entry without its fields
    sim::Image& options = initiator().sessions.front().options;
    options.put_u8(40, 1);
    options.put_u16(598, 17);
    expect_refusal("a secret longer than its field");
    // Counts over the whole test: not one of the damaged cases may have reached the write.
    EXPECT_THAT(requests(1, kWriteObject), IsEmpty());
}

/// The log's lines since `offset`, each with its level's tag but without its time and process.
std::vector<std::string> log_lines_since(std::size_t offset) {
    std::vector<std::string> lines;
    std::istringstream text(SimulatedMachine::log_text().substr(offset));
    for (std::string line; std::getline(text, line);) {
        // The text wanted starts after a comma and three spaces, hence the 4. Lines without this
        // separator are left out.
        const std::size_t start = line.find(",   ");
        if (start != std::string::npos) lines.push_back(line.substr(start + 4));
    }
    return lines;
}

TEST_F(BootSession, LogsEachStepThatFailsUnderTheRoutineThatItServes) {
    start_logged_in();
    // The level must be raised first, as the lines expected below include informational ones
    // beside the errors.
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    // The cases share one host and run in order, each starting from what the one before left. A
    // case without `absent` gets an empty list and so checks just the lines that must appear.
    const struct {
        const char* what;
        std::function<void()> provoke;
        std::vector<std::string> lines;
        std::vector<std::string> absent = {};
    } cases[] = {
        {"a change of address, which a boot session would refuse",
         [&] { tree.run(kFunction + "Network/TCPIPConfiguration/DHCPDisable"); },
         {"INFO:iscsi_boot = False"}},
        {"a logout whose persistent login stays",
         [&] {
             // The logout reports 127, but the session itself is gone, which is why the next case
             // finds a target without sessions.
             fail(kIscsi, kDeletePersistent, 1).once();
             EXPECT_EQ(log_out(), failed(127));
         },
         {"ERROR:do_Logout:delete_persistent failed"}},
        {"new credentials for a target without sessions",
         [&] {
             sim::write_file(kTargetFile, "");
             EXPECT_EQ(one_way_chap(kTargetOptions, "you", "twelve-chars"), succeeded());
         },
         {"INFO:VOKA_update_session_authentication:There are no session to update the authentication details."}},
        {"a boot login that flash refuses",
         [&] {
             // The region is 16 + 4 = 20 bytes, the length the log must name, and its boot entry
             // is 3 + 1 = 4 bytes long. The login itself works; what fails is the flash write
             // after it.
             regions()[3] = region_with({3, 1, 0, 0});
             fail(1, kWriteObject, 1).once();
             EXPECT_EQ(log_in(kAsBootTarget), failed(306));
         },
         {"do_Login:Total target portal count = 1", "VOKA_read_iscsi_region: actual_read_length = 20 and eof = 1",
          "VOKA_remove_boot_tlv:boot tlv detected continuing to next tlv and boot_length = 4",
          "ERROR:VOKA_add_boottarget_tlv: Could not write iscsi region",
          "ERROR:do_Login: Login succeeded but adding tlv to iSCSI region has failed with status = 1"}},
        {"a boot login to an empty region",
         [&] {
             regions()[3] = region_with({});
             EXPECT_EQ(log_in(kAsBootTarget), failed(306));
         },
         {"ERROR:VOKA_add_boottarget_tlv: The Length from iSCSI Region header is zero, means there are no TLV's "
          "present."}},
        {"a region that reads as nothing",
         [&] {
             // With both the count and the end mark at 0, the read counts as having returned
             // nothing. The log must then not complain of a missing end, which is the message for
             // the next case, where bytes did arrive.
             patch(1, kReadObject, [](sim::Request& request) {
                 request.answer.put_u32(0, 0);
                 request.answer.put_u32(4, 0);
             });
             EXPECT_EQ(log_in(kAsBootTarget), failed(306));
         },
         {"VOKA_read_iscsi_region: actual_read_length = 0 and eof = 0",
          "ERROR:VOKA_add_boottarget_tlv: Could not read iscsi region"},
         {"ERROR:VOKA_read_iscsi_region: eof not reached"}},
        {"a region read that ends early",
         [&] {
             patch(1, kReadObject, [](sim::Request& request) { request.answer.put_u32(4, 0); });
             EXPECT_EQ(log_in(kAsBootTarget), failed(306));
         },
         {"ERROR:VOKA_read_iscsi_region: eof not reached"}},
        {"a closed boot session that keeps its mark",
         [&] {
             // The boot logins of the cases above failed at flash, after their sessions had been
             // marked, so there is a marked session to close here.
             for (sim::Session& each : initiator().sessions) each.status = sim::Session::kClosed;
             fail(kIscsi, kSetBootTarget, 1).once();
             EXPECT_EQ(log_out(), failed(116));
         },
         {"ERROR:do_Logout:Failed to set iSCSIBoot property to False."}},
    };
    for (const auto& each : cases) {
        // Taken just before the step, so that lines of earlier cases cannot satisfy this one.
        const std::size_t offset = log_text().size();
        each.provoke();
        const std::vector<std::string> written = log_lines_since(offset);
        // A superset is enough: the step may log other lines, and the order is not checked.
        EXPECT_THAT(written, testing::IsSupersetOf(each.lines)) << each.what;
        for (const std::string& line : each.absent) EXPECT_THAT(written, Not(testing::Contains(line))) << each.what;
        behave();
    }
}

// For sessions that run through open-iscsi, the mark also decides who owns the session. Setting it
// moves the session to the firmware, and taking it off logs the firmware out and gives the session
// back to open-iscsi. The tests therefore watch the firmware's sessions, open-iscsi's records and
// sessions, flash and the saved file together.
class SoftwareBootSession : public BootSession {
protected:
    /// Session0 and Session1 run through open-iscsi; `mark` is then set.
    void start_and_mark(const std::string& mark) {
        start("open-iscsi");
        // The simulated target must offer the second portal before anything logs in to it.
        disk0().portals.push_back({"192.0.2.11"});
        ASSERT_EQ(add_target(), succeeded());
        ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
        ASSERT_EQ(log_in(), succeeded());
        ASSERT_EQ(log_in({{"IPAddress", "192.0.2.11"}}), succeeded());
        ASSERT_EQ(tree.set(mark, "True"), succeeded());
    }
    void start_and_mark_the_second() { start_and_mark(kSecondMark); }
    static inline const std::string kSecondMark = kTarget + "Session1/iSCSIBoot";

    /// Open-iscsi's node records, each with all its settings.
    static std::string open_iscsi_records() {
        std::string text;
        for (const sim::OpenIscsi::NodeRecord& node : host().state<sim::OpenIscsi>().nodes)
            text += node.target_name + ' ' + node.iface + '\n' + sim::record_listing(node);
        return text;
    }
    /// The firmware refuses to take the mark off, or open-iscsi to make anew the record that it has once the mark has
    /// gone: the session stays the firmware's boot session, and the saved files, the flash and open-iscsi's records
    /// are as they were.
    void expect_refused_unmark_to_change_nothing(const std::string& mark, bool remake_refused = false) {
        const std::string saved = sim::read_file(kTargetFile);
        const auto flash = regions();
        const std::string records = open_iscsi_records();
        const std::size_t boot_sessions = std::ranges::count_if(initiator().sessions, &sim::Session::is_boot);
        if (remake_refused) {
            fail_tool("iscsiadm -m node -T * -p * -I * -o new", 6);
        } else {
            fail(kIscsi, kSetBootTarget, 1);
        }
        EXPECT_EQ(tree.set(mark, "False"), failed(remake_refused ? 1 : 258));
        // The fault is lifted before the checks, so that the gets below read the real state.
        behave();
        EXPECT_EQ(std::ranges::count_if(initiator().sessions, &sim::Session::is_boot), boot_sessions);
        EXPECT_EQ(tree.get(mark), "True");
        EXPECT_EQ(sim::read_file(kTargetFile), saved);
        EXPECT_EQ(regions(), flash);
        EXPECT_EQ(open_iscsi_records(), records);
    }
};

TEST_F(SoftwareBootSession, ChangesHandsWithItsMark) {
    start_and_mark_the_second();
    ASSERT_THAT(initiator().sessions, SizeIs(1));
    EXPECT_TRUE(initiator().sessions.front().is_boot());
    EXPECT_EQ(initiator().sessions.front().portal.address, "192.0.2.11");
    // The list is built again from both sides, and each session must keep its number although
    // Session1 now belongs to the firmware.
    refresh_target();
    EXPECT_THAT(sessions(), ElementsAre(0, 1));
    EXPECT_EQ(tree.get(kMark), "False");
    EXPECT_EQ(tree.get(kSecondMark), "True");

    // Unmarking ends the firmware's session and removes its flash entry, yet Session1 stays open,
    // since open-iscsi runs it from here on.
    EXPECT_EQ(tree.set(kSecondMark, "False"), succeeded());
    EXPECT_THAT(initiator().sessions, IsEmpty());
    EXPECT_THAT(entries_of(3), Not(HasSubstr(hex(kDisk0))));
    EXPECT_EQ(tree.get(kSecondMark), "False");
    EXPECT_EQ(tree.get(kTarget + "Session1/SessionStatus"), "Open");
}

TEST_F(SoftwareBootSession, MarkingOneLeavesAnotherToBeMarkedStill) {
    start_and_mark_the_second();
    EXPECT_EQ(tree.set(kMark, "True"), succeeded());
    ASSERT_THAT(initiator().sessions, SizeIs(2));
    for (const sim::Session& session : initiator().sessions) EXPECT_TRUE(session.is_boot());
}

TEST_F(SoftwareBootSession, UnmarkingOneLeavesAnotherBootSessionToBeUnmarkedStill) {
    start_and_mark(kMark);
    ASSERT_EQ(tree.set(kSecondMark, "True"), succeeded());
    // Shown as closed, neither is logged in through open-iscsi again.
    for (const char* session : {"Session0", "Session1"}) {
        // Changes just the value that the tree shows; the firmware's sessions stay as they are.
        static_cast<Node*>(node_at(kTarget + session + "/SessionStatus"))->set_value("Closed");
    }
    EXPECT_EQ(tree.set(kSecondMark, "False"), succeeded());
    EXPECT_EQ(tree.set(kMark, "False"), succeeded());
    EXPECT_THAT(initiator().sessions, IsEmpty());
}

TEST_F(SoftwareBootSession, AFailedFlashUpdateKeepsTheSessionWithTheFirmware) {
    start_and_mark_the_second();
    fail(1, kWriteObject, 1).once();
    // The mark goes before flash is written, so the failure comes between the two. The session has
    // not been handed over: the firmware keeps it unmarked, and a repeat finds the mark off
    // already and sends nothing.
    EXPECT_EQ(tree.set(kSecondMark, "False"), failed(307));
    EXPECT_EQ(tree.get(kSecondMark), "False");
    clear_history();
    EXPECT_EQ(tree.set(kSecondMark, "False"), succeeded());
    EXPECT_THAT(requests(), IsEmpty());
    ASSERT_THAT(initiator().sessions, SizeIs(1));
    EXPECT_FALSE(initiator().sessions.front().is_boot());
}

TEST_F(SoftwareBootSession, AKilledUnmarkLeavesItsTargetWithTheFirmwareOrWithOpenIscsi) {
    // Where the client that unmarks a boot session is killed, and the next start then shows.
    const struct {
        const char* moment;
        std::function<void()> arm;
    } kills[] = {
        {"as the record is made", kill_at_tool("iscsiadm -m node -T * -p * -I * -o new")},
        {"as the mark goes", kill_at_command(kIscsi, kSetBootTarget, false)},
        {"once the mark is gone", kill_at_command(kIscsi, kSetBootTarget, true)},
        {"once the boot entry is gone", kill_at_command(1, kWriteObject, true)},
        {"once the firmware has logged out", kill_at_command(kIscsi, kLogout, true)},
        {"once the persistent login is gone", kill_at_command(kIscsi, kDeletePersistent, true)},
        {"as open-iscsi logs in", kill_at_tool("iscsiadm -m node -I * -T * -p * -l")},
    };
    // Open-iscsi takes over the firmware's boot session at every start, with no record of its target.
    boot("open-iscsi");
    for (const auto& [moment, arm] : kills) {
        SCOPED_TRACE(moment);
        // Each moment starts from the same state, one boot session in the firmware and nothing in
        // open-iscsi, whatever the kill before it left behind.
        initiator().sessions.clear();
        sim::OpenIscsi& open_iscsi = host().state<sim::OpenIscsi>();
        open_iscsi.nodes.clear();
        open_iscsi.sessions.clear();
        open_session().flags |= sim::Session::kBoot;
        restart();
        ASSERT_EQ(tree.get(kMark), "True");

        // Past the adapter's lock, which a killed process would keep.
        Node& session = *internal_get_node_path("ROOT/" + kTarget + "Session0", Kind::group);
        kill_while(arm, [&] { internal_set_property(session, "iSCSIBoot", "False"); });
        restart();
        // Exactly one: the target may be neither lost nor listed twice. The record is made before
        // the firmware lets go, so at each moment one of the two sides still knows the target.
        EXPECT_THAT(tree.instances(kLhba + "Target"), SizeIs(1));
    }
}

TEST_F(SoftwareBootSession, AnUnmarkWhoseRecordOpenIscsiRefusesLeavesTheSessionWithTheFirmware) {
    boot("open-iscsi");
    open_session().flags |= sim::Session::kBoot;
    start();
    const std::string saved = sim::read_file(kTargetFile);
    const auto flash = regions();
    fail_tool("iscsiadm -m node -T * -p * -I * -o new", 6);
    // The session has no record in open-iscsi yet, so making one is the first step. Its refusal
    // must stop the unmark before the firmware, flash or saved file is touched.
    EXPECT_EQ(tree.set(kMark, "False"), failed(1));
    ASSERT_THAT(initiator().sessions, SizeIs(1));
    EXPECT_TRUE(initiator().sessions.front().is_boot());
    EXPECT_TRUE(initiator().sessions.front().is_persistent());
    EXPECT_EQ(sim::read_file(kTargetFile), saved);
    EXPECT_EQ(regions(), flash);
}

TEST_F(SoftwareBootSession, AnUnmarkThatTheFirmwareRefusesTakesAwayTheRecordThatItMade) {
    boot("open-iscsi");
    open_session().flags |= sim::Session::kBoot;
    start();
    // No record exists before the unmark, so the one it makes for the hand-over must be deleted
    // again when the firmware refuses, or the comparison of records fails.
    expect_refused_unmark_to_change_nothing(kMark);
}

TEST_F(SoftwareBootSession, AnUnmarkThatTheFirmwareRefusesKeepsTheRecordThatWasThere) {
    start_and_mark_the_second();
    // A setting written straight into the records. If the unmark dropped a record or replaced it
    // with a fresh one, this value would be lost and the comparison would show it.
    for (auto& node : host().state<sim::OpenIscsi>().nodes) node.settings["node.session.auth.authmethod"] = "CHAP";
    expect_refused_unmark_to_change_nothing(kSecondMark);
}

TEST_F(SoftwareBootSession, AnUnmarkWhoseRecordOpenIscsiRefusesToMakeAnewPutsTheMarkBack) {
    start_and_mark_the_second();
    expect_refused_unmark_to_change_nothing(kSecondMark, true);
}

TEST_F(SoftwareBootSession, AMarkWhoseRecordOpenIscsiRefusesLeavesTheSessionWithOpenIscsi) {
    start("open-iscsi");
    ASSERT_EQ(add_target(), succeeded());
    ASSERT_EQ(log_in(), succeeded());
    // Armed after the login, so that the marking alone meets the refusal. The session must stay in
    // open-iscsi, and none may be left in the firmware.
    fail_tool("iscsiadm -m node -T * -p * -I * -o new", 6);
    EXPECT_EQ(tree.set(kMark, "True"), failed(1));
    EXPECT_THAT(host().state<sim::OpenIscsi>().sessions, SizeIs(1));
    EXPECT_THAT(initiator().sessions, IsEmpty());
}

// A logout that open-iscsi refuses, alone or as a mark hands the session to the firmware, leaves every setting of
// open-iscsi's records as it was: the session runs on, and open-iscsi logs in to it again when it starts.
TEST_F(SoftwareBootSession, ALogoutThatOpenIscsiRefusesLeavesItsRecordsAsTheyWere) {
    const auto startup_refused = [] { fail_tool("iscsiadm -m node -T * -I * -o update -n node.startup -v manual"); };
    const auto logout_refused = [] { fail_tool("iscsiadm -m node -I * -T * -p * -u"); };
    // Each case names the tool call that is refused and the change that runs into it. The last one
    // is a plain logout, without a mark.
    const struct {
        const char* name;
        std::function<void()> refuse;
        std::function<Outcome()> change;
    } cases[] = {
        {"mark, startup refused", startup_refused, [&] { return tree.set(kMark, "True"); }},
        {"mark, logout refused", logout_refused, [&] { return tree.set(kMark, "True"); }},
        {"logout refused", logout_refused, [&] { return log_out(); }},
    };
    start("open-iscsi");
    disk0().portals.push_back({"192.0.2.11"});
    ASSERT_EQ(add_target(), succeeded());
    ASSERT_EQ(tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}}), succeeded());
    ASSERT_EQ(log_in(), succeeded());
    // A record that open-iscsi made anew would lose what only it holds.
    for (auto& node : host().state<sim::OpenIscsi>().nodes) node.settings["node.session.iscsi.InitialR2T"] = "Yes";
    // The two records now differ in node.startup, so restoring one common value to both would be
    // noticed.
    host().state<sim::OpenIscsi>().nodes.back().settings["node.startup"] = "onboot";
    const std::string records = open_iscsi_records();
    for (const auto& [name, refuse, change] : cases) {
        refuse();
        EXPECT_EQ(change(), failed(1)) << name;
        behave();
        EXPECT_EQ(open_iscsi_records(), records) << name;
        // Two records but one session, because just the first portal was logged in. It must have
        // survived each refusal.
        EXPECT_THAT(host().state<sim::OpenIscsi>().sessions, SizeIs(1)) << name;
        EXPECT_THAT(initiator().sessions, IsEmpty()) << name;
    }
}

TEST_F(SoftwareBootSession, AClosedOneThatOpenIscsiDoesNotHoldIsLoggedOutOfTheFirmware) {
    boot("open-iscsi");
    // Added without being opened, so the tree shows it as closed, which the assertion below
    // confirms before the logout. Open-iscsi has no session of its own here, so the logout has to
    // reach the firmware.
    initiator().add_session(kDisk0).flags |= sim::Session::kBoot;
    start();
    ASSERT_EQ(tree.get(kSession + "SessionStatus"), "Closed");
    EXPECT_EQ(log_out(), succeeded());
    EXPECT_THAT(sessions(), IsEmpty());
    EXPECT_THAT(initiator().sessions, IsEmpty());
}

TEST_F(SoftwareBootSession, ASessionShownAsNotPersistentKeepsItsPersistentLogin) {
    start_and_mark_the_second();
    const std::string saved = sim::read_file(kTargetFile);
    // The unmark goes by the shown Persistent value: with "False" it sends no delete of the
    // persistent login and leaves the saved file alone.
    static_cast<Node*>(node_at(kTarget + "Session1/Persistent"))->set_value("False");
    clear_history();
    EXPECT_EQ(tree.set(kSecondMark, "False"), succeeded());
    EXPECT_EQ(sent(kDeletePersistent), 0U);
    EXPECT_EQ(sim::read_file(kTargetFile), saved);
}

TEST_F(SoftwareBootSession, ThreeFailedLogoutsFailTheChange) {
    start_and_mark_the_second();
    // The fault has no once(), so each attempt fails. The third failure ends the change with 116.
    fail(kIscsi, kLogout, 1);
    EXPECT_EQ(tree.set(kSecondMark, "False"), failed(116));
    EXPECT_EQ(sent(kLogout), 3U);
}

/// Both sessions are the firmware's boot sessions, each with open-iscsi's beside it; open-iscsi lists the one with
/// 192.0.2.11 first.
class TwoSoftwareBootSessions : public SoftwareBootSession {
protected:
    void SetUp() override {
        SoftwareBootSession::SetUp();
        start_and_mark(kMark);
        ASSERT_EQ(tree.set(kSecondMark, "True"), succeeded());
        ASSERT_EQ(tree.get(kTarget + "Session0/Connection0/DestinationIPAddress"), "192.0.2.10");
        ASSERT_THAT(open_iscsi_portals(), ElementsAre("192.0.2.11", "192.0.2.10"));
    }
    static std::vector<std::string> open_iscsi_portals() {
        std::vector<std::string> portals;
        for (const auto& session : host().state<sim::OpenIscsi>().sessions)
            portals.push_back(session.node.portal.address);
        return portals;
    }
};

TEST_F(TwoSoftwareBootSessions, AreHandedBackToOpenIscsiOneAfterTheOther) {
    EXPECT_EQ(tree.set(kSecondMark, "False"), succeeded());
    EXPECT_EQ(tree.set(kMark, "False"), succeeded());
    EXPECT_THAT(initiator().sessions, IsEmpty());
    // The order in open-iscsi depends on who logged in last, so it is left open; what counts is
    // that each portal is there once.
    EXPECT_THAT(open_iscsi_portals(), testing::UnorderedElementsAre("192.0.2.10", "192.0.2.11"));
    EXPECT_THAT(sessions(), SizeIs(2));
}

TEST_F(TwoSoftwareBootSessions, AClosedOneEndsWithOpenIscsisSessionBesideIt) {
    // Its connection lost, as open-iscsi's beside it.
    for (sim::Session& each : initiator().sessions) {
        // The connection is marked as lost in the firmware, in open-iscsi and in the shown status,
        // so that all three agree before the logout.
        if (each.portal.address == "192.0.2.10") each.status = sim::Session::kClosed;
    }
    for (auto& each : host().state<sim::OpenIscsi>().sessions) {
        if (each.node.portal.address == "192.0.2.10") each.logged_in = false;
    }
    static_cast<Node*>(node_at(kSession + "SessionStatus"))->set_value("Closed");
    EXPECT_EQ(log_out({{"InstanceNumber", "0"}}), succeeded());
    EXPECT_THAT(open_iscsi_portals(), ElementsAre("192.0.2.11"));
    ASSERT_THAT(initiator().sessions, SizeIs(1));
    EXPECT_EQ(initiator().sessions.front().portal.address, "192.0.2.11");
}

TEST_F(SoftwareBootSession, ARefreshKeepsEveryBootSessionOfTheFirmware) {
    // Session0 becomes the firmware's; Session1, still open-iscsi's, has no handle.
    start_and_mark(kMark);
    // The firmware then lists a second boot session, which matches neither.
    open_session(kDisk0, {"192.0.2.11"}).flags |= sim::Session::kBoot;
    refresh_target();

    std::vector<u32> shown;
    // Collects the firmware handle behind each session shown. The match is one to one, so a boot
    // session missing from the tree, one shown twice, or a shown session without the right handle
    // fails the test.
    for (const int n : sessions()) {
        shown.push_back(static_cast<Node*>(node_at(kTarget + "Session" + std::to_string(n)))->handle().session_handle);
    }
    std::vector<u32> listed;
    for (const sim::Session& session : initiator().sessions) listed.push_back(session.handle);
    EXPECT_THAT(shown, testing::UnorderedElementsAreArray(listed));
}

}  // namespace
}  // namespace voka::test
