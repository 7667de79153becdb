// A port's switches: its state, flow control, throttle and beacon.
#include "frame/flow_control.hpp"
#include "port/port_fixture.hpp"
#include "sim/firmware/link.hpp"
#include "sim/firmware/profiles.hpp"
#include "tree/call.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

struct PortControls : PortTest {
    static sim::LinkSettings& settings() { return port().state<sim::LinkSettings>(); }
    static Node& port_group() {
        return *internal_get_node_path("ROOT/Tarvex0/PortDiscoveryAndConfiguration1", Kind::group);
    }

    Outcome beacon(const char* state, const char* duration = "", const char* status_duration = "") const {
        return run(kPort + "Beacon",
                   {{"BeaconState", state}, {"BeaconDuration", duration}, {"StatusDuration", status_duration}});
    }
};

struct PortState : PortControls, testing::WithParamInterface<std::string> {};

TEST_P(PortState, IsSentOnlyWhenItChanges) {
    start(GetParam());
    const std::string state = kPort + "PortState";
    EXPECT_EQ(tree.set(state, "Enabled"), succeeded());
    EXPECT_EQ(tree.set(state, "disabled"), succeeded());
    ASSERT_THAT(requests(1, 62), SizeIs(1));
    expect_values(kPort, {{"PortState", "Disabled"}, {"PhysicalLinkStatus", "Down"}});
    EXPECT_TRUE(adapter().port(0).link_up);

    fail(1, 62, kRefusal).once();
    EXPECT_EQ(tree.set(state, "Enabled"), failed(73));
    EXPECT_EQ(tree.set(state, "Enabled"), succeeded());
    EXPECT_EQ(tree.get(state), "Enabled");
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, PortState, testing::Values("vx3", "pellion"));

TEST_F(PortControls, OneDirectionOfFlowControlIsSentWithTheOther) {
    start("zephrin");
    settings().tx_flow_control = 0;
    settings().rx_flow_control = 2;
    ASSERT_EQ(tree.set(kPort + "TxFlowControl", "enabled"), succeeded());
    EXPECT_EQ(last_request(1, 205).payload.hex(), "010b000100000000");  // locked and active under NPAR
    expect_values(kPort, {{"TxFlowControl", "Enabled"}, {"RxFlowControl", "Disabled"}});

    adapter().state<sim::Profiles>().saved.set_mc_type(sim::kXmc);
    restart();
    ASSERT_EQ(tree.set(kPort + "RxFlowControl", "Enabled"), succeeded());
    EXPECT_EQ(last_request(1, 205).payload.hex(), "1108000100000000");
    fail(1, 205, kRefusal).nth(2);
    EXPECT_EQ(tree.set(kPort + "RxFlowControl", "Disabled"), failed(1));
}

TEST_F(PortControls, FlowControlThatCannotBeReadIsNotSent) {
    start("zephrin");
    fail(1, 205, kRefusal).once();
    EXPECT_EQ(tree.set(kPort + "TxFlowControl", "Disabled"), failed(1));
    fail(1, 205, 1, 75).once();  // a status that the library knows is passed on
    EXPECT_EQ(tree.try_get(kPort + "RxFlowControl"), failed(327));
    fail(1, 205, kRefusal).once();
    EXPECT_EQ(VOKA_reset_flow_control_properties(port_group(), "NPAR"), kFailed);
    EXPECT_THAT(requests(1, 205), SizeIs(3));

    fail(1, 205, kRefusal).nth(2);  // the receive direction's own read
    EXPECT_EQ(VOKA_reset_flow_control_properties(port_group(), "NPAR"), kFailed);
    EXPECT_THAT(requests(1, 205), SizeIs(5));
    EXPECT_EQ(last_request(1, 205).payload.hex(), "0000000100000000");  // a read: nothing was written

    EXPECT_EQ(VOKA_reset_flow_control_properties(port_group(), "npar"), kSuccess);
    EXPECT_THAT(requests(1, 205), SizeIs(8));  // each direction read, then the write
    EXPECT_EQ(last_request(1, 205).payload.hex(), "110b000100000000");
}

TEST_F(PortControls, OlderChipsCannotSetFlowControl) {
    start("full");
    const std::string vx3 = "Tarvex1/PortDiscoveryAndConfiguration1/";
    const std::string vx2 = "Tarvex2/PortDiscoveryAndConfiguration1/";
    adapter(1).port(1).state<sim::LinkSettings>().tx_flow_control = 0;
    expect_values(vx3, {{"TxFlowControl", "Disabled"}, {"RxFlowControl", "Enabled"}});
    EXPECT_EQ(tree.set(vx3 + "TxFlowControl", "Enabled"), failed(291));
    EXPECT_EQ(tree.set(vx2 + "TxFlowControl", "Enabled"), succeeded());
    EXPECT_EQ(tree.get(vx2 + "TxFlowControl"), "N/A");
    EXPECT_THAT(requests(1, 205), IsEmpty());
}

// A saved configuration holds "N/A" for whatever was never read, and is replayed without validation.
TEST_F(PortControls, AReplayedPlaceholderSwitchesNothingOff) {
    start("zephrin");
    for (const char* name : {"TxFlowControl", "PortState", "LLDP/LocalConfiguration/TxState",
                             "DCBX/DCBXPortVars/DCBXState", "DCBX/DCBXPortVars/DCBXMode",
                             "DCBX/PFC/AdministratorPFCSetting/Enabled", "DCBX/QCN/AdministratorQCNSetting/Enabled"}) {
        EXPECT_EQ(internal_set_property(port_group(), name, "N/A"), kFailed) << name;
    }
    EXPECT_THAT(requests(16, 2), IsEmpty());
    ASSERT_EQ(beacon("Enabled", "10", "5"), succeeded());
    EXPECT_EQ(voka::run_action(port_group(), "Beacon", {"", "", "N/A"}), kFailed);
    expect_values(kPort, {{"TxFlowControl", "Enabled"}, {"PortState", "Enabled"}, {"BeaconState", "Enabled"}});
}

TEST_F(PortControls, MostAdaptersHaveNoThrottle) {
    start("full");
    EXPECT_EQ(tree.set(kPort + "TXThrottle", "1"), succeeded());
    for (const std::string controller : {"Tarvex1", "Tarvex2"}) {
        EXPECT_EQ(tree.get(controller + "/PortDiscoveryAndConfiguration1/TXThrottle"), "N/A");
        EXPECT_EQ(tree.set(controller + "/PortDiscoveryAndConfiguration1/TXThrottle", "1"), failed(210));
    }
    EXPECT_THAT(requests(1, 132), IsEmpty());
}

TEST_F(PortControls, AVx2WithFcoeHasAThrottle) {
    sim::Adapter& vx2 = boot("vx2").adapter();
    for (sim::Function* iscsi : vx2.functions_of(sim::Protocol::iscsi)) iscsi->present = false;
    vx2.state<sim::Profiles>().change_all([](sim::Layout& layout) {
        for (const unsigned number : {2, 3}) {
            if (layout.find(number) == nullptr) layout.functions.push_back({.number = number, .port = number % 2});
            layout.find(number)->protocol = sim::kFcoeRole;
        }
    });
    publish();
    start();
    const std::string throttle = kPort + "TXThrottle";
    EXPECT_EQ(tree.set(throttle, "2"), succeeded());
    EXPECT_EQ(tree.set(throttle, "3"), failed(6));
    EXPECT_THAT(requests(1, 132), IsEmpty());

    fail(1, 132, kRefusal).once();
    EXPECT_EQ(tree.set(throttle, "1"), failed(209));
    EXPECT_EQ(tree.set(throttle, "1"), succeeded());
    EXPECT_EQ(tree.get(throttle), "1");
    settings().tx_throttle = 0xFFFFFFFF;
    EXPECT_EQ(tree.get(throttle), "-1");  // shown as a signed number
    fail(1, 133, kRefusal);
    EXPECT_EQ(tree.try_get(throttle), failed(208));
}

TEST_F(PortControls, TheBeaconIsSwitchedWithItsDurations) {
    start("vx3");
    EXPECT_EQ(beacon("disabled"), succeeded(244));
    EXPECT_EQ(beacon("Enabled", "10"), failed(134));
    EXPECT_THAT(requests(1, 69), IsEmpty());

    ASSERT_EQ(beacon("Enabled", "0x10", "255"), succeeded());
    EXPECT_EQ(last_request(1, 69).payload.hex(), "010110ff");
    EXPECT_EQ(tree.get(kPort + "BeaconState"), "Enabled");
    EXPECT_EQ(beacon("Enabled", "1", "1"), failed(236));
    fail(1, 69, kRefusal).once();
    EXPECT_EQ(beacon("Disabled"), failed(119));
    fail(1, 69, 66).once();
    EXPECT_EQ(beacon("Disabled"), failed(149));
    ASSERT_EQ(beacon("Disabled"), succeeded());
    EXPECT_EQ(last_request(1, 69).payload.hex(), "01000000");

    fail(1, 70, 66);
    EXPECT_EQ(tree.get(kPort + "BeaconState"), "Not Supported");
    EXPECT_EQ(beacon("Enabled", "1", "1"), failed(150));
}

TEST_F(PortControls, ADisableWritesTheDurationsThatItLacksIntoTheClientsParameters) {
    start("vx3");
    const struct {
        const char* beacon_duration;
        const char* status_duration;
        const char* sent;
    } cases[] = {{"", "", "01000000"}, {"7", "", "01000700"}, {"", "9", "01000009"}};
    for (const auto& [beacon_duration, status_duration, sent] : cases) {
        ASSERT_EQ(beacon("Enabled", "10", "5"), succeeded());
        char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {{VOKA_PARAM_ABSENT}, {VOKA_PARAM_ABSENT}, "Disabled"};
        if (*beacon_duration != '\0') std::snprintf(params[0], VOKA_VALUE_SIZE, "%s", beacon_duration);
        if (*status_duration != '\0') std::snprintf(params[1], VOKA_VALUE_SIZE, "%s", status_duration);
        ASSERT_EQ(
            VOKA_do_action(tree.tag(kPort.substr(0, kPort.size() - 1)), tree.tag(kPort + "Beacon"), params, nullptr),
            0);
        EXPECT_STREQ(params[0], *beacon_duration != '\0' ? beacon_duration : "0");
        EXPECT_STREQ(params[1], *status_duration != '\0' ? status_duration : "0");
        EXPECT_EQ(last_request(1, 69).payload.hex(), sent);
    }
}

}  // namespace
}  // namespace voka::test
