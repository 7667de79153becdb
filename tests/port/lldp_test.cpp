// LLDP: both ends' identities, the switches, and the counters.
#include "sim/firmware/lldp.hpp"

#include "port/port_fixture.hpp"

namespace voka::test {
namespace {

using Lldp = PortTest;

const std::string kLocal = kPort + "LLDP/LocalConfiguration/";
const std::string kPeer = kPort + "LLDP/PeerConfiguration/";

// The peer's values are read from the firmware on each get, without a refresh: the changes to ttl
// and link_up made after start() show at once. With the link down, coded values such as
// ChassisType read Unknown and free text such as SystemName is empty.
TEST_F(Lldp, ShowsBothEndsOfTheLink) {
    start("vx3");
    expect_values(kLocal, {{"ChassisId", adapter().serial}, {"SystemCapabilities", "Station"}});
    expect_values(kPeer, {{"ChassisType", "MAC Address"},
                          {"ChassisId", "02:00:5e:00:53:01"},
                          {"PortType", "Interface Name"},
                          {"PortId", "Ethernet1/2"},
                          {"PortDescription", "Server uplink"},
                          {"SystemName", "rack7-switch"},
                          {"SystemDescription", "Top-of-rack switch"},
                          {"SystemCapabilities", "Bridge"},
                          {"TTL", "120"}});
    port().state<sim::Lldp>().peer.ttl = 0x80000000;
    EXPECT_EQ(tree.get(kPeer + "TTL"), "-2147483648");  // shown as a signed number
    port().link_up = false;
    expect_values(kPeer, {{"ChassisType", "Unknown"}, {"SystemCapabilities", "Unknown"}, {"SystemName", ""}});
}

TEST_F(Lldp, ThePeersTextIsBoundedAndCannotForgeLogEntries) {
    start("vx3");
    ASSERT_EQ(tree.set("VOKADebugLevel", "5"), succeeded());
    std::string hostile = "x\nforged";
    // 256 characters is one more than the property returns. The line break stays in the returned
    // value; in the log entry a dot takes its place.
    hostile.resize(256, 'y');
    port().state<sim::Lldp>().peer.chassis_id = hostile;
    EXPECT_EQ(tree.get(kPeer + "ChassisId"), hostile.substr(0, 255));
    EXPECT_THAT(log_text(), testing::HasSubstr("ChassisId = x.forged"));
}

TEST_F(Lldp, ASwitchChangesOneBit) {
    start("vx3");
    // Byte 0 holds two switches, bit 0 for TxState and bit 1 for RxState: from 3, disabling Tx
    // writes 02 and disabling Rx writes 01. The four TLV switches take bytes 1 to 4. Byte 5 goes
    // out as 00 although the sixth entry is 1.
    for (const auto& [name, written] : Values{{"TxState", "0201010101000000"},
                                              {"RxState", "0101010101000000"},
                                              {"PortDescriptionTLV", "0300010101000000"},
                                              {"SystemNameTLV", "0301000101000000"},
                                              {"SystemDescriptionTLV", "0301010001000000"},
                                              {"SystemCapabilitiesTLV", "0301010100000000"}}) {
        port().state<sim::Lldp>().switches = {3, 1, 1, 1, 1, 1};
        ASSERT_EQ(tree.set(kLocal + name, "Disabled"), succeeded());
        EXPECT_EQ(last_request(15, 2).payload.hex(), written) << name;
        EXPECT_EQ(tree.get(kLocal + name), "Disabled");
    }

    // The loop leaves TxState on and SystemCapabilitiesTLV off. Enabling TxState, matched without
    // regard to case, therefore sends no write and cannot meet the refusal, while
    // SystemCapabilitiesTLV has to write and fails with 106.
    fail(15, 2, kRefusal);
    EXPECT_EQ(tree.set(kLocal + "TxState", "enabled"), succeeded());
    EXPECT_EQ(tree.set(kLocal + "SystemCapabilitiesTLV", "Enabled"), failed(106));
    // With reads refused even an unchanged value fails, because the current one is read first.
    fail(15, 1, kRefusal);
    EXPECT_EQ(tree.set(kLocal + "TxState", "Enabled"), failed(105));
}

// A save made with the read-only properties holds them, and a replay sets them all.
TEST_F(Lldp, AReplayedReadOnlyPropertyWritesTheSwitchesBackAsTheyWere) {
    start("vx3");
    port().state<sim::Lldp>().switches = {3, 0, 1, 0, 1, 1};
    std::string saved;
    for (const char* line : {"LocalConfiguration/TTL|7", "PeerConfiguration/ChassisId|forged"}) {
        saved += "PROPERTY|ROOT/" + kPort + "LLDP/" + line + "\n";
    }
    // The stream reads the string's own buffer, so saved must stay alive and unchanged until
    // fclose().
    FILE* stream = fmemopen(saved.data(), saved.size(), "r");
    EXPECT_EQ(outcome_of(restore_hm(stream)), succeeded());
    std::fclose(stream);
    ASSERT_EQ(requests(15, 2).size(), 2U);
    for (const auto& write : requests(15, 2)) EXPECT_EQ(write.payload.hex(), "0300010001000000");
}

// The current value and the switches to write back are two reads: a switch changed between them is kept.
TEST_F(Lldp, ASetReadsTheSwitchesAgainBeforeItWrites) {
    start("vx3");
    ASSERT_EQ(tree.set("VOKADebugLevel", "5"), succeeded());
    port().state<sim::Lldp>().switches = {3, 1, 1, 1, 1, 0};
    // While the first read is answered, entry 1 is switched off. The payload must combine that 0
    // with the cleared Rx bit, 3 becoming 1; building it from the first answer would send 01 in
    // byte 1.
    patch(15, 1, [this](sim::Request&) { port().state<sim::Lldp>().switches[1] = 0; }).once();
    clear_history();
    ASSERT_EQ(tree.set(kLocal + "RxState", "Disabled"), succeeded());
    EXPECT_EQ(requests(15, 1).size(), 2U);
    EXPECT_EQ(last_request(15, 2).payload.hex(), "0100010101000000");

    // Only the second read fails: the one that the set makes itself.
    fail(15, 1, kRefusal).nth(2);
    // RxState is Disabled at this point, so enabling it goes past the comparison with the current
    // value and reaches the second read.
    const std::size_t before = log_text().size();
    EXPECT_EQ(tree.set(kLocal + "RxState", "Enabled"), failed(105));
    EXPECT_THAT(log_text().substr(before),
                testing::HasSubstr(",   INFO:In handle_LLDP_properties, ioctl_get_lldp_params failed.\n"));
    EXPECT_THAT(log_text().substr(before), testing::Not(testing::HasSubstr("ERROR:In handle_LLDP_properties")));
}

// Counters print the full 32-bit range, 0xFFFFFFFF as 4294967295, unlike TTL, which turns negative
// from 0x80000000 on.
TEST_F(Lldp, CountersAreUnsigned) {
    start("vx3");
    patch(15, 3, [](sim::Request& read) { read.answer.put_u32(0, 0xFFFFFFFF); });
    expect_values(kPort + "LLDP/LLDPStatistics/", {{"TxPacketCount", "4294967295"},
                                                   {"RxPacketCount", "2875"},
                                                   {"NumPacketsDropped", "2"},
                                                   {"UnrecognizedTLVs", "3"},
                                                   {"OrganizationalTLVCount", "5750"}});
}

}  // namespace
}  // namespace voka::test
