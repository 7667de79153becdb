// DCBX: its three views, and changes to the administrator's.
#include "sim/firmware/dcbx.hpp"

#include "port/port_fixture.hpp"
#include "sim/firmware/firmware_config.hpp"
#include "sim/firmware/profiles.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

using sim::Dcbx;
using testing::IsEmpty;
using testing::SizeIs;

const std::string kDcbx = kPort + "DCBX/";
const std::string kGroups = kDcbx + "PriorityGroups/AdministratorPGSetting/";

struct DcbxTest : PortTest {
    static Dcbx& dcbx() { return port().state<Dcbx>(); }

    Outcome configure(const std::string& group, const char* membership, const char* bandwidth) const {
        return tree.run(kGroups + group + "/ConfigurePGSettings",
                        {{"PriorityMembership", membership}, {"Bandwidth", bandwidth}});
    }
};

TEST_F(DcbxTest, EachGroupShowsItsOwnView) {
    start("zephrin");
    dcbx().peer.put_u32(Dcbx::kPfcState, 0x80000005);
    expect_values(kDcbx + "PFC/", {{"AdministratorPFCSetting/PriorityBitMap", "0x10"},
                                   {"AdministratorPFCSetting/Advertise", "Yes"},
                                   {"PeerPFCSetting/PriorityBitMap", "0x18"},
                                   {"PeerPFCSetting/Advertise", "No"},
                                   {"PeerPFCSetting/Willing", "Yes"},
                                   {"PeerPFCSetting/Error", "Yes"},
                                   {"OperationalPFCSettings/Error", "No"},
                                   {"OperationalPFCSettings/Synced", "Yes"},
                                   {"OperationalPFCSettings/OperationalMode", "True"}});
    expect_values(kDcbx + "PriorityGroups/", {{"AdministratorPGSetting/PG1/Bandwidth", "40"},
                                              {"AdministratorPGSetting/NumPGSupported", "4"},
                                              {"PeerPGSetting/PG2/PriorityMembership", "0x08"},
                                              {"PeerPGSetting/PG15PriorityMemberShip", "0x80"},
                                              {"OperationalPGSettings/PG1/Bandwidth", "50"}});
    expect_values(kDcbx + "QCN/", {{"AdministratorQCNSetting/CNPVBitMap", "0x0"},
                                   {"PeerQCNSetting/Willing", "No"},
                                   {"PeerQCNSetting/ReadyBitMap", "0x28"},
                                   {"OperationalQCNSettings/CNPVBitMap", "0x8"},
                                   {"OperationalQCNSettings/OperationalMode", "True"}});

    ASSERT_EQ(tree.set(kDcbx + "PFC/AdministratorPFCSetting/Enabled", "No"), succeeded());
    expect_values(kDcbx + "PFC/OperationalPFCSettings/", {{"OperationalMode", "False"}, {"PriorityBitMap", "N/A"}});
}

TEST_F(DcbxTest, ASetChangesOnlyItsOwnBytes) {
    struct Case {
        const char *path, *value;
        std::vector<std::pair<std::size_t, unsigned>> bytes;
    };
    const Case cases[] = {
        {"DCBXPortVars/DCBXState", "Disabled", {{0, 0}}},
        {"DCBXPortVars/DCBXState", "enabled", {{0, 0x81}}},
        {"PFC/AdministratorPFCSetting/Willing", "No", {{8, 3}}},
        {"PFC/AdministratorPFCSetting/PriorityBitMap", "0x81", {{64, 1}, {68, 0}, {71, 1}}},
        {"PFC/AdministratorPFCSetting/PriorityBitMap", "385", {{64, 1}, {68, 0}, {71, 1}}},
        {"PriorityGroups/AdministratorPGSetting/Advertise", "no", {{4, 5}}},
        {"PriorityGroups/AdministratorPGSetting/PG15PriorityMemberShip", "021", {{32, 15}, {48, 15}}},
        {"PriorityGroups/AdministratorPGSetting/PG15PriorityMemberShip", "0x101", {{32, 15}}},
        {"ApplicationTLVGroups/AdministratorTLVSetting/Enabled", "No", {{16, 6}}},
        {"ApplicationTLVGroups/AdministratorTLVSetting/ApplicationTLV0/PriorityBitMap",
         "3",
         {{80, 1}, {81, 1}, {84, 0}}},
        {"ApplicationTLVGroups/AdministratorTLVSetting/ApplicationTLV0/PriorityBitMap",
         "0777",
         {{80, 1}, {81, 1}, {82, 1}, {83, 1}, {84, 1}, {85, 1}, {86, 1}, {87, 1}}},
        {"QCN/AdministratorQCNSetting/Advertise", "No", {{12, 5}}},
    };
    start("zephrin");
    sim::Image before = dcbx().administrator;
    before.put_u8(0, 0x80);
    before.put_u8(Dcbx::kPgState + 3, 0x40);
    before.put_u8(Dcbx::kPriorityMap + 1, 0xAA);
    before.put_u8(Dcbx::kCnpv, 0x20);

    for (const Case& one : cases) {
        dcbx().administrator = before;
        ASSERT_EQ(tree.set(kDcbx + one.path, one.value), succeeded()) << one.path;
        sim::Image expected = before;
        for (const auto& [offset, byte] : one.bytes) expected.put_u8(offset, byte);
        EXPECT_EQ(dcbx().administrator.hex(), expected.hex()) << one.path;
        // The text is kept as the client gave it, until the next get reads the firmware's.
        const auto slash = std::string_view(one.path).rfind('/');
        Node& group = *internal_get_node_path("ROOT/" + kDcbx + std::string(one.path, slash), Kind::group);
        EXPECT_EQ(cached(group, one.path + slash + 1), one.value) << one.path;
    }
}

TEST_F(DcbxTest, AWriteLeavesTheWordsThatItDoesNotKnowZero) {
    start("zephrin");
    dcbx().administrator.put_u32(20, 7);
    ASSERT_EQ(tree.set(kGroups + "Willing", "No"), succeeded());
    const sim::Request write = last_request(16, 2);
    EXPECT_EQ(write.version, 0U);
    EXPECT_EQ(write.payload.bytes(0, 4), (sim::Bytes{1, 1, 0, 0}));
    EXPECT_EQ(write.payload.u32(12), 0U);
    EXPECT_EQ(write.payload.u32(20), 0U);
}

// A save made with the read-only properties holds those of every view, and a replay sets them all.
TEST_F(DcbxTest, AReplayedReadOnlyPropertyWritesTheSettingsBackAsTheyWere) {
    start("zephrin");
    const std::string dcbx_path = "ROOT/" + kDcbx;
    std::string saved;
    for (const char* line : {"PFC/PeerPFCSetting/Willing|Yes", "PFC/OperationalPFCSettings/PriorityBitMap|0xff",
                             "PriorityGroups/AdministratorPGSetting/NumPGSupported|8",
                             "ApplicationTLVGroups/AdministratorTLVSetting/ApplicationTLV0/ProtocolID|0x3",
                             "ApplicationTLVGroups/PeerTLVSetting/ApplicationTLV0/PriorityBitMap|0xff",
                             "QCN/PeerQCNSetting/Enabled|No", "QCN/AdministratorQCNSetting/CNPVBitMap|0xff"}) {
        saved += "PROPERTY|" + dcbx_path + line + "\n";
    }
    ASSERT_EQ(dcbx().administrator.u32(Dcbx::kQcnState) & 1U, 1U) << "the administrator enabled QCN";
    const std::string before = dcbx().administrator.hex();

    FILE* stream = fmemopen(saved.data(), saved.size(), "r");
    EXPECT_EQ(outcome_of(restore_hm(stream)), succeeded());
    std::fclose(stream);
    EXPECT_EQ(dcbx().administrator.hex(), before);
    EXPECT_THAT(requests(16, 2), SizeIs(7)) << "each writes the view as it was read";
}

TEST_F(DcbxTest, ABadBitmapOrAFailedReadSendsNoWrite) {
    start("zephrin");
    const std::string bitmap = kDcbx + "PFC/AdministratorPFCSetting/PriorityBitMap";
    EXPECT_EQ(tree.set(bitmap, "12z"), failed(6));
    EXPECT_EQ(tree.set(bitmap, "-1").message, "Invalid Value.");
    fail(16, 1, kRefusal);
    EXPECT_EQ(tree.set(bitmap, "1"), failed(101));
    EXPECT_EQ(tree.set(kDcbx + "QCN/AdministratorQCNSetting/Enabled", "No"), failed(101));
    EXPECT_EQ(configure("PG2", "1", "0"), failed(101));
    EXPECT_THAT(requests(16, 2), IsEmpty());

    behave();
    fail(16, 2, kRefusal);
    EXPECT_EQ(tree.set(bitmap, "1"), failed(102));
    EXPECT_EQ(tree.set(kDcbx + "QCN/AdministratorQCNSetting/Enabled", "No"), failed(102));
    EXPECT_EQ(configure("PG2", "1", "0"), failed(102));
}

TEST_F(DcbxTest, APriorityGivenToAGroupLeavesEveryOther) {
    start("zephrin");
    ASSERT_EQ(configure("PG0", "0x0f", "0x32"), succeeded());
    EXPECT_THAT(requests(16, 1), SizeIs(1));
    ASSERT_EQ(configure("PG1", "0x0c", "50"), succeeded());
    expect_values(kGroups, {{"PG0/PriorityMembership", "0x03"},
                            {"PG0/Bandwidth", "50"},
                            {"PG1/PriorityMembership", "0x0c"},
                            {"PG15PriorityMemberShip", "0xf0"}});
}

TEST_F(DcbxTest, AMembershipAboveTheEightPrioritiesUsesTheirBits) {
    start("zephrin");
    ASSERT_EQ(configure("PG2", "0x104", "0"), succeeded());
    EXPECT_EQ(last_request(16, 2).payload.u8(Dcbx::kPriorityMap + 4 * 2), 2U);
    Node& group = *internal_get_node_path("ROOT/" + kGroups + "PG2", Kind::group);
    EXPECT_EQ(cached(group, "PriorityMembership"), "0x104") << "the client's number, until the next get";
    expect_values(kGroups, {{"PG2/PriorityMembership", "0x04"}, {"PG0/PriorityMembership", "0xeb"}});
}

TEST_F(DcbxTest, TheLimitedGroupsShareAHundredPercent) {
    start("zephrin");
    ASSERT_EQ(tree.get(kGroups + "PG0/PriorityMembership"), "0xef");
    EXPECT_EQ(configure("PG2", "1", "10"), failed(51));
    EXPECT_THAT(requests(16, 2), IsEmpty());
    // What a refused change would have taken from the other groups stays theirs.
    EXPECT_EQ(cached(*internal_get_node_path("ROOT/" + kGroups + "PG0", Kind::group), "PriorityMembership"), "0xef");
    EXPECT_EQ(configure("PG2", "1", "0"), succeeded());
    EXPECT_EQ(configure("PG1", "2", "255"), succeeded());
    EXPECT_EQ(configure("PG2", "1", "40"), succeeded());

    dcbx().administrator.put_u8(Dcbx::kBandwidths + 7, 90);
    EXPECT_EQ(configure("PG3", "0", "255"), succeeded());
}

TEST_F(DcbxTest, PriorityGroupsOperateUnlessSomethingElseSharesTheLink) {
    start("vx3");
    const std::string mode = kDcbx + "PriorityGroups/OperationalPGSettings/OperationalMode";
    EXPECT_EQ(tree.get(mode), "True");
    for (const unsigned qos_mode : {0, 2}) {
        dcbx().qos_mode = qos_mode;
        EXPECT_EQ(tree.get(mode), "N/A");
    }
    dcbx().qos_mode = 1;
    // The next descriptor starts as far on as the length says, even inside this one.
    patch(1, 108, [](sim::Request& read) {
        read.answer.put_u16(0, 2);
        read.answer.put_u16(18, 4);
        read.answer.put_u16(22, 8);
        read.answer.put_u32(24, 0);
    }).once();
    EXPECT_EQ(tree.get(mode), "N/A");
    patch(16, 1, [](sim::Request& read) { read.answer.put_u32(Dcbx::kPgState, 0x40000001); }).once();
    EXPECT_EQ(tree.get(mode), "N/A");
    dcbx().administrator.put_u32(Dcbx::kPgState, 0);
    EXPECT_EQ(tree.get(mode), "False");
    adapter().state<sim::Profiles>().saved.set_mc_type(sim::kXmc);
    EXPECT_EQ(tree.get(mode), "N/A");
}

// A length of 0, or one that leads past the buffer, ends the walk after its descriptor has been read.
TEST_F(DcbxTest, TheDescriptorThatEndsTheOperatingWalkStillCounts) {
    start("vx3");
    const std::string mode = kDcbx + "PriorityGroups/OperationalPGSettings/OperationalMode";
    constexpr unsigned kPastTheBuffer = 2080;
    const struct {
        unsigned length, first_mode, second_mode;
        const char* shown;
    } cases[] = {
        {0, 2, 1, "N/A"},
        {0, 0, 1, "N/A"},
        {0, 1, 2, "True"},
        {kPastTheBuffer, 2, 1, "N/A"},
        {kPastTheBuffer, 1, 0, "True"},
        {8, 1, 2, "N/A"},
    };
    for (const auto& [length, first_mode, second_mode, shown] : cases) {
        patch(1, 108, [&](sim::Request& read) {
            read.answer.put_u16(0, 2);
            read.answer.put_u16(18, length);
            read.answer.put_u32(20, 1 | first_mode << 8);
            read.answer.put_u16(26, 8);
            read.answer.put_u32(28, 1 | second_mode << 8);
        }).once();
        EXPECT_EQ(tree.get(mode), shown) << length << " " << first_mode << " " << second_mode;
    }
}

TEST_F(DcbxTest, OlderChipsHaveNeitherQcnNorGroup15) {
    start("vx3");
    EXPECT_EQ(tree.get(kGroups + "PG15PriorityMemberShip"), "N/A");
    EXPECT_EQ(tree.try_get(kDcbx + "QCN/PeerQCNSetting/Enabled"), failed(326));
    EXPECT_EQ(tree.set(kDcbx + "QCN/AdministratorQCNSetting/Enabled", "Yes"), failed(326));
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(DcbxTest, QcnThatTheFirmwareLacksDoesNotOperate) {
    start("zephrin");
    const std::string operational = kDcbx + "QCN/OperationalQCNSettings/";
    patch(16, 1, [](sim::Request& read) { read.answer.put_u32(Dcbx::kQcnState, 0x40000001); }).once();
    EXPECT_EQ(tree.get(operational + "OperationalMode"), "N/A");

    fail(16, 1, 1, 75).version(1);
    const Outcome unsupported = tree.try_get(operational + "OperationalMode");
    EXPECT_EQ(unsupported, succeeded(101));
    EXPECT_EQ(unsupported.value, "N/A");
    expect_values(operational, {{"Synced", "No"}, {"CNPVBitMap", "0x8"}});
    EXPECT_EQ(tree.try_get(kDcbx + "QCN/AdministratorQCNSetting/Enabled"), returned(213, 101));
}

TEST_F(DcbxTest, AChangeOfModeAsksForAReboot) {
    start("vx3");
    const std::string mode = kDcbx + "DCBXPortVars/DCBXMode";
    EXPECT_EQ(tree.set(mode, "auto-ieee"), succeeded());
    EXPECT_THAT(requests(16, 5), IsEmpty());
    EXPECT_EQ(tree.set(mode, "Auto-CEE"), succeeded(152));
    EXPECT_EQ(last_request(16, 5).payload.hex(), "00020000");
    EXPECT_EQ(tree.get(mode), "Auto-CEE");

    dcbx().mode = 4;
    EXPECT_EQ(tree.get(mode), "Auto-CEE") << "an unknown mode leaves the last one shown";
    fail(16, 5, kRefusal);
    EXPECT_EQ(tree.set(mode, "CIN"), failed(104));
}

struct DcbxOfChip : DcbxTest, testing::WithParamInterface<std::string> {};

TEST_P(DcbxOfChip, HasItsVariablesAndState) {
    start(GetParam());
    dcbx().sequence_number = 0x80000000;
    const std::size_t counters = GetParam() == "pellion" ? 32 : 64;
    patch(16, 3, [counters](sim::Request& read) { read.answer.put_u32(counters, 0x80000000); });
    expect_values(kDcbx + "DCBXPortVars/", {{"OperatingVersion", "1"},
                                            {"MaxVersion", "2"},
                                            {"SequenceNumber", "-2147483648"},
                                            {"AckNumber", "40"},
                                            {"PeerSequenceNumber", "41"},
                                            {"PeerAckNumber", "2147483647"},
                                            {"AppFeatureSequenceNumber", "11"},
                                            {"PGFeatureSequenceNumber", "12"},
                                            {"PFCFeatureSequenceNumber", "13"},
                                            {"DCBXState", "Enabled"}});
    expect_values(kDcbx + "DCBXStatistics/",
                  {{"TxPacketCount", "2147483648"}, {"RxPacketCount", "1190"}, {"NumPacketsDropped", "2"}});

    adapter().state<sim::FirmwareConfig>().function_caps = 0x40;
    EXPECT_EQ(tree.get(kDcbx + "DCBXPortVars/DCBXState"), GetParam() == "pellion" ? "Enabled" : "N/A");
    // A refused read tells nothing, whatever bytes of the record it brought back.
    patch(1, 58, [](sim::Request& read) { read.fail(1); });
    EXPECT_EQ(tree.get(kDcbx + "DCBXPortVars/DCBXState"), "Enabled");
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, DcbxOfChip, testing::Values("zephrin", "pellion"));

}  // namespace
}  // namespace voka::test
