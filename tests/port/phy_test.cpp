// The PHY and its 10GBASE-T statistics.
#include "sim/firmware/phy.hpp"

#include "port/base_t.hpp"
#include "port/port_fixture.hpp"

namespace voka::test {
namespace {

using namespace std::chrono_literals;
using testing::IsEmpty;
using testing::SizeIs;
using BaseT = PortTest;

// Checks how the 10GBASE-T statistics of a port are fetched, kept and shown, and what is shown in
// their place when the firmware refuses them or the adapter has none. The tests plant words in the
// simulated PHY, read properties and look at the commands 18/8 that were sent. One answer serves
// later reads of the same port, so changed words need a `restart()` before they are expected to
// show.
const std::string kBaseT = kPort + "BaseT10G/";

// An age counts as fresh from zero up to, but not including, ten seconds; a negative one is stale.
static_assert(is_fresh(0s) && is_fresh(9999ms) && !is_fresh(10s) && !is_fresh(-1s) && !is_fresh(24h * 365 * 60));

TEST_F(BaseT, OneCommandServesAPortsStatisticsForAWhile) {
    start("zephrin");
    auto& words = port().state<sim::Phy>().statistics;
    // The same bits show the signedness of each property: `Temperature` reads them as -5,
    // `LDPCFrameHigh` as 4294967291.
    words[1] = words[12] = 0xFFFFFFFB;
    // This is the upper half of a 64-bit frame counter: 1 * 4294967296 + 9000000 gives 4303967296.
    words[21] = 1;
    expect_values(kBaseT, {{"10GBaseTDiagStatus", "0x3"},
                           {"Temperature", "-5"},
                           {"PairASNR", "0x8a"},
                           {"PairDSNR", "0x8d"},
                           {"TimeSinceLinkLow", "86400"},
                           {"AverageMSEPairC", "23"},
                           {"LDPCFrameHigh", "4294967291"},
                           {"PHYCRC8Low", "3"},
                           {"MDIPLLEventCounter", "2"},
                           {"10GEMIEventCounter", "5"},
                           {"PHYFrameCounter", "4303967296"},
                           {"IsClearCountersSupported", "True"}});
    ASSERT_THAT(requests(18, 8), SizeIs(1));
    EXPECT_EQ(last_request(18, 8).payload.u64(0), 1U);

    // The other port must not be served from the answer kept for this one.
    EXPECT_EQ(tree.get("Tarvex0/PortDiscoveryAndConfiguration0/BaseT10G/Temperature"), "54");
    words[1] = 60;
    restart();
    EXPECT_EQ(tree.get(kBaseT + "Temperature"), "60");
}

TEST_F(BaseT, FallsBackToVersion0AndThenToNothing) {
    start("zephrin");
    port().state<sim::Phy>().statistics[21] = 1;
    // Refusing version 1 alone leaves version 0, whose frame counter lacks the upper half: 9000000
    // although word 21 is still 1.
    fail(18, 8, 66).version(1);
    EXPECT_EQ(tree.get(kBaseT + "PHYFrameCounter"), "9000000");

    fail(18, 8, 66);
    restart();
    expect_values(kBaseT, {{"IsClearCountersSupported", "False"}, {"PHYFrameCounter", "N/A"}, {"PairBSNR", "N/A"}});
    // One command for three reads: a refusal is kept too.
    EXPECT_THAT(requests(18, 8), SizeIs(1));
}

TEST_F(BaseT, IsAbsentFromOlderAdapters) {
    start("full");
    EXPECT_EQ(tree.get(kPort + "PHYType"), "0x11");
    fail(1, 102, kRefusal).once();
    const Outcome refused = tree.try_get(kPort + "PHYType");
    EXPECT_EQ(refused, failed(1));
    EXPECT_EQ(refused.value, "N/A");
    expect_values("Tarvex1/PortDiscoveryAndConfiguration0/BaseT10G/",
                  {{"Temperature", "N/A"}, {"NVPValue", "N/A"}, {"IsClearCountersSupported", "N/A"}});
    clear_history();
    expect_values("Tarvex2/PortDiscoveryAndConfiguration0/BaseT10G/",
                  {{"Temperature", "N/A"}, {"NVPValue", "N/A"}, {"PHYLinkDownReason", "N/A"}});
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(BaseT, TheNvpValueIsSentOnlyWhenItIsANewNumber) {
    start("zephrin");
    const std::string nvp = kBaseT + "NVPValue";
    EXPECT_EQ(tree.set(nvp, "72"), succeeded());
    EXPECT_EQ(tree.set(nvp, "abc"), failed(6));
    EXPECT_EQ(tree.set(nvp, "-1"), failed(6));
    // The current value is read before it is written, so a failed read gives 220 and nothing is
    // sent. Setting 72 above sent nothing either.
    fail(18, 12, kRefusal).once();
    EXPECT_EQ(tree.set(nvp, "70"), failed(220));
    EXPECT_THAT(requests(18, 10), IsEmpty());

    fail(18, 10, kRefusal).once();
    EXPECT_EQ(tree.set(nvp, "70"), failed(221));
    // 0x46 is 70. The refused set must not have left 70 behind as the known value.
    EXPECT_EQ(tree.set(nvp, "0x46"), succeeded());
    EXPECT_EQ(tree.get(nvp), "70");
}

}  // namespace
}  // namespace voka::test
