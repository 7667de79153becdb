#include "sim/firmware/ncsi.hpp"

#include <gmock/gmock.h>

#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::IsEmpty;

class Ncsi : public SimulatedHost {
protected:
    static sim::Ncsi& firmware() { return adapter().state<sim::Ncsi>(); }

    const std::string fixed = "Tarvex0/NCSI/NCSIStaticConfiguration0/";
    const std::string dynamic = "Tarvex0/NCSI/NCSIDynamicConfiguration0/";
};

TEST_F(Ncsi, OnlyAVx2ShowsMoreThanItsSupport) {
    start("full");
    const struct {
        std::string group;
        const char* version;
        const char* handshake;
        std::size_t configurations;
    } cases[] = {
        {"Tarvex0/NCSI", "N/A", "N/A", 0},
        {"Tarvex1/NCSI", "1.0.1", "N/A", 0},
        {"Tarvex2/NCSI", "1.0.11.2-7", "Success", 2},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(tree.get(one.group + "/NCSIVersion"), one.version);
        EXPECT_EQ(tree.get(one.group + "/NCSISupport"), "Supported");
        EXPECT_EQ(tree.get(one.group + "/NCSIVXHandShake"), one.handshake);
        EXPECT_EQ(tree.children(one.group, NODE_TYPE_GROUP).size(), one.configurations);
    }
}

TEST_F(Ncsi, APellionIsNotAsked) {
    start("pellion");
    EXPECT_EQ(tree.get("Tarvex0/NCSI/NCSISupport"), "Not Supported");
    EXPECT_EQ(tree.get("Tarvex0/NCSI/NCSIVXHandShake"), "N/A");
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(Ncsi, EachGroupShowsItsOwnBlockAndUnknownCodesChangeNothing) {
    start("vx2");
    firmware().static_settings.put_u8(4, 1);
    EXPECT_EQ(tree.get(fixed + "PortSwap"), "Yes");
    EXPECT_EQ(tree.get(fixed + "EnableWOLPort0"), "Yes");
    EXPECT_EQ(tree.get(fixed + "EnableWOLPort1"), "No");
    EXPECT_EQ(tree.get(fixed + "MgmtVLANId"), "0");
    EXPECT_EQ(tree.get(dynamic + "MgmtVLANId"), "100");
    EXPECT_EQ(tree.get(dynamic + "Port1MAC"), "02:bc:00:00:04:01");

    firmware().handshake = 2;
    firmware().static_settings.put_u8(4, 2);
    EXPECT_EQ(tree.get("Tarvex0/NCSI/NCSIVXHandShake"), "Success");
    EXPECT_EQ(tree.get(fixed + "PortSwap"), "Yes");
}

TEST_F(Ncsi, ASetChangesOnlyItsOwnBytes) {
    start("vx2");
    firmware().dynamic_settings.fill(5, 27, 0xa4);
    const struct {
        const char* name;
        const char* value;
        std::size_t offset;
        sim::Bytes bytes;
    } cases[] = {
        {"Port0MAC", "0A-0b-0c-0d-0e-0f", 5, {10, 11, 12, 13, 14, 15}},
        {"Port1MAC", "01:02:03:04:05:06", 12, {1, 2, 3, 4, 5, 6}},
        {"EnableWOLPort0", "no", 11, {0}},
        {"EnableWOLPort1", "Yes", 18, {0xa5}},
        {"MgmtVLANId", "0x123", 20, {0x23, 0x01}},
    };
    for (const auto& one : cases) {
        sim::Image expected = firmware().dynamic_settings;
        expected.put_bytes(one.offset, one.bytes);
        EXPECT_EQ(tree.set(dynamic + one.name, one.value), succeeded());
        EXPECT_EQ(last_request(1, 87).payload.hex(), expected.hex()) << one.name;
    }
}

TEST_F(Ncsi, RefusalsAndFailures) {
    start("vx2");
    EXPECT_EQ(tree.set(dynamic + "Port0MAC", "01:02:03:04:05:0g"), failed(17));
    fail(1, 86, sim::kFailed, sim::kInvalidOpcode).once();
    EXPECT_EQ(tree.set(dynamic + "MgmtVLANId", "7"), returned(213, 213));
    EXPECT_THAT(requests(1, 87), IsEmpty());
    fail(1, 87, sim::kFailed, sim::kInvalidOpcode);
    EXPECT_EQ(tree.set(dynamic + "MgmtVLANId", "7"), returned(213, 219));

    firmware().state = 0;
    EXPECT_EQ(tree.get("Tarvex0/NCSI/NCSISupport"), "Not Supported");
    EXPECT_EQ(tree.set(dynamic + "MgmtVLANId", "7"), failed(145));

    // Only a start creates the groups.
    restart();
    firmware().state = 1;
    EXPECT_EQ(tree.try_get("Tarvex0/NCSI/NCSISupport"), failed(1));
    EXPECT_EQ(tree.try_get("Tarvex0/NCSI/NCSIVXHandShake"), failed(1));
    EXPECT_THAT(tree.children("Tarvex0/NCSI", NODE_TYPE_GROUP), IsEmpty());
}

}  // namespace
}  // namespace voka::test
