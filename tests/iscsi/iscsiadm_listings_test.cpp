/*
 * Feeds fixed texts in the formats of iscsiadm and of the kernel's SCSI device list to the parsers
 * and checks the records that come out. The texts are built around places where a line could be
 * credited to the wrong owner: a heading that also occurs inside a name, a number that begins a
 * longer number, a block without the line that its neighbour has. Portal values serve as the
 * common form in which addresses from different listings are compared.
 */
#include <gtest/gtest.h>

#include "iscsi/open_iscsi/listings.hpp"

namespace voka::test {
namespace {

TEST(Portal, SpellingsOfOneAddressAreEqual) {
    // The port may be given as text or as a number, and neither letter case nor shortened zeros
    // make a different portal.
    EXPECT_EQ(Portal("fe80::1", "3260"), Portal("FE80:0000:0000:0000:0000:0000:0000:0001", 3260));
    EXPECT_EQ(Portal("::1", 3260).text(), "[0000:0000:0000:0000:0000:0000:0000:0001]:3260");
    // The leading zero is dropped and 010 stays ten; read as octal it would become 8.
    EXPECT_EQ(Portal("192.0.2.010", 860).text(), "192.0.2.10:860");
    EXPECT_NE(Portal("192.0.2.1", 3260), Portal("192.0.2.1", "68796"));  // 3260 in its low 16 bits
    // A host name still makes a Portal, but one without a record.
    EXPECT_FALSE(Portal("storage.example", 3260).record());
}

TEST(IscsiadmListings, RecordsBelongToTheirSectionTargetAndPortal) {
    // 17 characters and 200 more make a name of 217, which has to come through uncut.
    const std::string long_name = "iqn.2000-01.test:" + std::string(200, 'x');
    const auto listing = parse_discovery_listing(
        "SENDTARGETS:\nDiscoveryAddress: 192.0.2.10,3260\n"
        "Target: " +
        long_name +
        "\n\tPortal: [fe80::1]:3260,1\n\t\tIface Name: default\n\t\tIface Name: de2diziv.02:00:00:00:00:01\n"
        "\tPortal: broken\n\t\tIface Name: default\n"
        "iSNS:\nDiscoveryAddress: 2001:db8::5,3205\n"
        "STATIC:\nTarget: iqn.2000-01.test:iSNS:\n\tPortal: 192.0.2.11:860,-1\n\t\tIface Name: default\n"
        "FIRMWARE:\nNo targets found.\n");

    // Two interfaces under fe80::1 and one static entry make three. The interface below the broken
    // portal yields no record and must not be credited to the portal before it.
    ASSERT_EQ(listing.records.size(), 3U);
    EXPECT_EQ(listing.records[1].target_name, long_name);
    EXPECT_EQ(listing.records[1].portal.portal(), Portal("fe80::1", 3260));
    EXPECT_EQ(listing.records[1].iface, "de2diziv.02:00:00:00:00:01");
    EXPECT_EQ(listing.records[2].section, DiscoveryListing::Section::manual);
    // The name ends in the same text as a section heading; taken for one, it would end the static
    // section early.
    EXPECT_EQ(listing.records[2].target_name, "iqn.2000-01.test:iSNS:");
    EXPECT_EQ(listing.records[2].portal.tag, "-1");
    EXPECT_EQ(listing.isns_servers, std::vector{Portal("2001:db8::5", 3205)});
}

TEST(IscsiadmListings, EachSessionHasItsOwnLinesAndEachLunTheDiskBeneathIt) {
    const auto sessions = parse_sessions(R"(iSCSI Transport Class version 2.0-870
version 2.1.8
Target: iqn.2000-01.test:t10 (non-flash)
	Current Portal: [fe80::2]:3261,1
	Persistent Portal: [fe80::1]:3260,1
		**********
		Interface:
		**********
		Iface Name: first
		SID: 12
		iSCSI Connection State: LOGGED IN
		iSCSI Session State: LOGGED_IN
		Internal iscsid Session State: NO CHANGE
		Host Number: 3	State: running
		scsi3 Channel 00 Id 0 Lun: 0
		scsi3 Channel 00 Id 0 Lun: 101
			Attached scsi disk sdba		State: running

		**********
		Interface:
		**********
		Iface Name: second
		SID: 2
		iSCSI Session State: FAILED
)");
    ASSERT_EQ(sessions.size(), 2U);
    // Three lines of the block speak of a state, so the whole key has to match.
    EXPECT_EQ(setting(sessions[0].settings, "iSCSI Session State"), "LOGGED_IN");
    EXPECT_EQ(sessions[0].current_portal.address, "fe80::2");
    ASSERT_EQ(sessions[0].devices.size(), 2U);
    // Lun 0 has no disk line of its own and must not borrow sdba from Lun 101.
    EXPECT_EQ(sessions[0].devices[0].disk, "");
    EXPECT_EQ(sessions[0].devices[1].disk, "sdba");
    EXPECT_EQ(sessions[0].devices[1].address.text(), "3:0:0:101");

    // The second block has no Target or Portal lines: it shares those above the first, with the
    // note in brackets left off.
    EXPECT_EQ(sessions[1].target_name, "iqn.2000-01.test:t10");
    EXPECT_EQ(sessions[1].persistent_portal.portal(), Portal("fe80::1", 3260));
    EXPECT_EQ(sessions[1].sid(), "2");
    EXPECT_TRUE(sessions[1].devices.empty());
}

TEST(IscsiadmListings, EachNodeRecordKeepsItsOwnSettingsInOrder) {
    constexpr char kNodes[] =
        "node.startup = stray\n"
        "# BEGIN RECORD 2.1.8\n"
        "node.name = iqn.2000-01.test:t1\n"
        "node.startup = manual\n"
        "node.session.auth.password = ********\n"
        "node.conn[0].address = 192.0.2.10\n"
        "node.startup = automatic\n"
        "# END RECORD\n"
        "# BEGIN RECORD 2.1.8\n"
        "node.conn[0].address = 192.0.2.11\n"
        "node.session.auth.username = <empty>\n";
    const auto records = parse_node_records(kNodes);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_TRUE(records[0].ended);
    // Five counts both node.startup lines, while the stray one before the first BEGIN belongs to
    // no record.
    EXPECT_EQ(records[0].settings.size(), 5U);
    EXPECT_EQ(records[0].settings[2].first, "node.session.auth.password");
    EXPECT_EQ(records[0].value("node.startup"), "automatic");  // the last one listed
    // A setting that is not listed reads as empty text, whereas a listed <empty> is kept as
    // written.
    EXPECT_EQ(records[0].value("node.tpgt"), "");
    EXPECT_FALSE(records[1].ended);  // a listing cut short
    EXPECT_EQ(records[1].value("node.conn[0].address"), "192.0.2.11");
    EXPECT_EQ(records[1].value("node.session.auth.username"), "<empty>");
}

TEST(IscsiadmListings, NumbersAreMatchedWhole) {
    constexpr char kDevices[] =
        "Attached devices:\n"
        "Host: scsi3 Channel: 00 Id: 00 Lun: 101\n  Vendor: FAR      Model: AWAY             Rev: 1\n"
        "Host: scsi3 Channel: 00 Id: 00 Lun: 11\n  Vendor: NEAR     Model: BY               Rev: 1\n";
    EXPECT_EQ(parse_scsi_identity(kDevices, "3:0:0:11").value().model, "BY");
    // 3:0:0:1 is the beginning of both listed addresses, 3:0:0:101 and 3:0:0:11, and still matches
    // neither.
    EXPECT_FALSE(parse_scsi_identity(kDevices, "3:0:0:1"));

    constexpr char kCounters[] =
        "Stats for session [sid: 12, target: t, portal: 192.0.2.10,3260]\n\tdigest_err: 5\n"
        "Stats for session [sid: 1, target: t, portal: 192.0.2.11,3260]\n\tdigest_err: 6\n"
        "Stats for session [sid: 3, target: t, portal: 192.0.2.12,3260]\n\tdigest_err: 7\n";
    // The block of session 12 comes first and begins with the same digit; a match on the beginning
    // would return 5.
    EXPECT_EQ(parse_session_counters(kCounters, "1").value().at("digest_err"), "6");
    EXPECT_FALSE(parse_session_counters(kCounters, "2"));
}

}  // namespace
}  // namespace voka::test
