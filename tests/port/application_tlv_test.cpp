// Application TLVs: adding, changing and deleting entries of the firmware's table, in both versions of its payload.
#include "port/port_fixture.hpp"
#include "sim/firmware/dcbx.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

using sim::Dcbx;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string kViews = kPort + "DCBX/ApplicationTLVGroups/";
const std::string kTlvs = kViews + "AdministratorTLVSetting/";

/// A Zephrin has version 1 of the payload, and a VX3 needs the fall-back.
struct ApplicationTlvs : PortTest, testing::WithParamInterface<std::string> {
    ApplicationTlvs() { boot(GetParam()); }

    static unsigned version() { return GetParam() == "zephrin" ? 1 : 0; }
    static sim::Image& table() { return port().state<Dcbx>().administrator; }

    Outcome add(const char* protocol, const char* bitmap = "0x18", const char* oui = "") const {
        return run(kTlvs + "AddApplicationTLV",
                   {{"ProtocolSelector", "0"}, {"ProtocolID", protocol}, {"PriorityBitMap", bitmap}, {"OUI", oui}});
    }
    Outcome remove(const char* number) const {
        return run(kTlvs + "DeleteApplicationTLV", {{"InstanceNumber", number}});
    }
};

TEST_P(ApplicationTlvs, AnAddFillsTheFirstFreeEntry) {
    start();
    table().put_u8(2, 255);
    sim::Image expected = table();
    expected.put_u8(2, 2);
    expected.put_bytes(Dcbx::entry(1), sim::Bytes{0x15, 0x89, 0, 1, 0x21, 0x1B, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0});
    if (version() == 1) expected.put_u8(Dcbx::kCnpv, 0x18);

    ASSERT_EQ(add("0x8915"), succeeded());
    EXPECT_EQ(last_request(16, 2).version, version());
    EXPECT_EQ(table().hex(), expected.hex());
    expect_values(kTlvs + "ApplicationTLV1/",
                  {{"ProtocolSelector", "0"}, {"ProtocolID", "0x8915"}, {"OUI", "0x1b21"}, {"PriorityBitMap", "0x18"}});
}

TEST_P(ApplicationTlvs, ABitmapAboveTheEightPrioritiesUsesTheirBits) {
    start();
    ASSERT_EQ(add("1", "264"), succeeded());
    const sim::Request write = last_request(16, 2);
    EXPECT_EQ(write.payload.bytes(Dcbx::entry(1) + 8, 8), (sim::Bytes{0, 0, 0, 1, 0, 0, 0, 0}));
    if (version() == 1) {
        EXPECT_EQ(write.payload.u8(Dcbx::kCnpv), 0x08U);
    }
    // Until the next get reads the entry, the fall-back leaves the instance with the client's number.
    Node& tlv = *internal_get_node_path("ROOT/" + kTlvs + "ApplicationTLV1", Kind::group);
    EXPECT_EQ(cached(tlv, "PriorityBitMap"), version() == 1 ? "0x08" : "0x108");
    EXPECT_EQ(tree.get(kTlvs + "ApplicationTLV1/PriorityBitMap"), "0x08");
}

TEST_P(ApplicationTlvs, FoundAndAddedOnesRememberHowToAddThemAgain) {
    start();
    ASSERT_EQ(add("0x8915"), succeeded());
    const auto parameters_of = [](const std::string& name) {
        const Creation* creation = internal_get_node_path("ROOT/" + kTlvs + name, Kind::group)->creation();
        return creation != nullptr ? creation->params : Params{};
    };
    EXPECT_EQ(parameters_of("ApplicationTLV0"), (Params{"1", "3260", "16", "6945"}));
    EXPECT_EQ(parameters_of("ApplicationTLV1"), (Params{"0", "0x8915", "0x18", "6945"}));
}

// Only a bitmap that passes its check lets the default OUI into the client's parameters.
TEST_P(ApplicationTlvs, TheDefaultOuiIsWrittenIntoTheClientsParameters) {
    start();
    const struct {
        const char* bitmap;
        VOKA_status_t result, status;
        const char* oui;
    } cases[] = {{"0x18", 0, 0, "6945"}, {"12z", 1, 6, ""}, {"-1", 1, 6, ""}};
    for (const auto& [bitmap, result, status, oui] : cases) {
        char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {"0", "0x8915", {}, {VOKA_PARAM_ABSENT}};
        std::snprintf(params[2], VOKA_VALUE_SIZE, "%s", bitmap);
        EXPECT_EQ(VOKA_do_action(tree.tag(kTlvs.substr(0, kTlvs.size() - 1)), tree.tag(kTlvs + "AddApplicationTLV"),
                                 params, nullptr),
                  result)
            << bitmap;
        VOKA_status_t last = 0;
        char message[VOKA_VALUE_SIZE] = {};
        VOKA_get_last_status(&last, message);
        EXPECT_EQ(last, status) << bitmap;
        EXPECT_STREQ(params[3], oui) << bitmap;
    }
}

TEST_P(ApplicationTlvs, AnInstanceKeepsItsEntryAcrossGaps) {
    Dcbx::put_application(table(), 5, 0, 0x8906, 3);
    Dcbx::put_application(table(), 9, 0, 0x8914, 3);
    start();
    expect_values(kTlvs, {{"ApplicationTLV1/ProtocolID", "0x8906"}, {"ApplicationTLV2/ProtocolID", "0x8914"}});
    ASSERT_EQ(tree.set(kTlvs + "ApplicationTLV2/PriorityBitMap", "0x80"), succeeded());
    EXPECT_EQ(table().u8(Dcbx::entry(9) + 8 + 7), 1);

    sim::Image expected = table();
    expected.put_u8(2, 2);
    expected.put_u8(Dcbx::entry(5) + 3, 0);
    clear_history();
    for (const char* other_text : {"0x1", "01"}) EXPECT_EQ(remove(other_text), failed(20)) << other_text;
    EXPECT_THAT(requests(), IsEmpty());
    ASSERT_EQ(remove("1"), succeeded());
    EXPECT_EQ(table().hex(), expected.hex());
    EXPECT_THAT(tree.instances(kTlvs + "ApplicationTLV"), ElementsAre(0, 2));
    EXPECT_EQ(remove("1"), failed(20));

    ASSERT_EQ(tree.refresh(kViews + "AdministratorTLVSetting"), succeeded());
    ASSERT_EQ(add("7", "1", "0xabcdef"), succeeded());
    expect_values(kTlvs, {{"ApplicationTLV1/ProtocolID", "0x8914"},
                          {"ApplicationTLV2/ProtocolID", "0x07"},
                          {"ApplicationTLV2/OUI", "0xabcdef"}});
}

TEST_P(ApplicationTlvs, ARefusedChangeLeavesTheTreeAndSaysWhy) {
    start();
    EXPECT_EQ(add("1", "1z").message, "PriorityBitMap: Invalid Value.");
    EXPECT_EQ(add("1", "1", "-5").message, "OUI: Invalid Value.");
    EXPECT_EQ(add("65536"), failed(7));
    EXPECT_THAT(requests(), IsEmpty());

    // Without version 1, any step after the read fails as a table that could not be obtained.
    const int written = version() == 1 ? 102 : 101;
    const int full = version() == 1 ? 158 : 101;
    fail(16, 2, kRefusal);
    EXPECT_EQ(add("1"), failed(written));
    EXPECT_EQ(remove("0"), failed(written));
    clear_history();
    for (std::size_t entry = 1; entry < 15; ++entry) Dcbx::put_application(table(), entry, 1, 80, 0);
    EXPECT_EQ(add("1"), failed(full));
    fail(16, 1, kRefusal).version(version());
    EXPECT_EQ(add("1"), failed(101));
    EXPECT_EQ(remove("0"), failed(101));
    // Where the add ends with 1, the delete ends with the failed command's own status.
    fail(16, 1, 4).version(version());
    EXPECT_EQ(add("1"), failed(101));
    EXPECT_EQ(remove("0"), returned(31, 101));
    EXPECT_THAT(requests(16, 2), IsEmpty());
    EXPECT_THAT(tree.instances(kTlvs + "ApplicationTLV"), ElementsAre(0));
}

// A replayed link to an entry's instance makes the tree refuse its delete: the firmware's table may not change first.
TEST_P(ApplicationTlvs, ADeleteOfAnEntryThatALinkStandsForChangesNothingAndSaysWhy) {
    start();
    ASSERT_EQ(restore_saved("SYMLINK|Kept|ROOT|ROOT/" + kTlvs + "ApplicationTLV0\n"), succeeded());
    ASSERT_TRUE(tree.exists("Kept"));
    const std::string before = table().hex();
    clear_history();
    EXPECT_EQ(remove("0"), returned(4, 4));
    EXPECT_THAT(requests(), IsEmpty());
    EXPECT_EQ(table().hex(), before);
    EXPECT_THAT(tree.instances(kTlvs + "ApplicationTLV"), ElementsAre(0));
}

TEST_P(ApplicationTlvs, ARefreshShowsWhatThePeerNowSends) {
    start();
    Dcbx::put_application(port().state<Dcbx>().peer, 14, 1, 860, 5);
    for (const std::string view : {"PeerTLVSetting", "OperationalTLVSettings"}) {
        fail(16, 1, kRefusal).once();
        EXPECT_EQ(tree.refresh(kViews + view), succeeded(101));
        EXPECT_THAT(tree.instances(kViews + view + "/ApplicationTLV"), ElementsAre(0, 1));
        EXPECT_EQ(tree.refresh(kViews + view), succeeded());
        expect_values(kViews + view + "/ApplicationTLV2/", {{"ProtocolID", "0x35c"}, {"PriorityBitMap", "0x20"}});
    }
}

// An instance that a link stands for cannot go: a refresh shows its entry anew on it, makes no second one, and says
// why the instance stays once its entry has gone.
TEST_P(ApplicationTlvs, ARefreshKeepsTheInstanceThatALinkStandsForWithoutASecondOne) {
    start();
    ASSERT_EQ(restore_saved("SYMLINK|Kept|ROOT|ROOT/" + kTlvs + "ApplicationTLV0\n"), succeeded());
    Dcbx::put_application(table(), 0, 1, 3260, 2);
    Dcbx::put_application(table(), 3, 1, 860, 5);
    EXPECT_EQ(tree.refresh(kTlvs.substr(0, kTlvs.size() - 1)), succeeded());
    EXPECT_THAT(tree.instances(kTlvs + "ApplicationTLV"), ElementsAre(0, 1));
    expect_values(kTlvs + "ApplicationTLV0/", {{"ProtocolID", "0xcbc"}});
    expect_values(kTlvs + "ApplicationTLV1/", {{"ProtocolID", "0x35c"}});

    table().put_bytes(Dcbx::entry(0), sim::Bytes(16, 0));
    EXPECT_EQ(tree.refresh(kTlvs.substr(0, kTlvs.size() - 1)), succeeded(4));
    EXPECT_THAT(tree.instances(kTlvs + "ApplicationTLV"), ElementsAre(0, 1));
    expect_values(kTlvs + "ApplicationTLV1/", {{"ProtocolID", "0x35c"}});
}

INSTANTIATE_TEST_SUITE_P(BothVersions, ApplicationTlvs, testing::Values("zephrin", "vx3"));

}  // namespace
}  // namespace voka::test
