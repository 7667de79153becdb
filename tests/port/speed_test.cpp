// The speed at which ports and functions run, and the speed that a port is configured to.
#include "firmware/link_speed.hpp"
#include "port/port_fixture.hpp"
#include "sim/firmware/link.hpp"
#include "sim/firmware/phy.hpp"
#include "sim/firmware/profiles.hpp"
#include "sim/firmware/vnic.hpp"
#include "tree/lookup.hpp"
#include "tree/node.hpp"
#include "tree/tree.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// Checks the speed shown for ports, NIC, iSCSI and FCoE functions, and the action that configures
// a port's speed. The text helpers are tested alone first; the other tests go through the tree to
// a simulated adapter of a given model. For running speeds a test sets limits, profile shares or
// the link state and reads the text. For `SetPortSpeed` it compares the status and the payload of
// command 1/57, with 1/134 as the query for the settings in force. Some tests call the C interface
// directly, because the action also writes into the caller's parameters.
const std::string kNicSpeed = "Tarvex0/NICPhysicalHBA1/PortSpeed";
const std::string kIscsiSpeed = "Tarvex0/iSCSIPhysicalHBA1/Network/NICConfiguration/PortSpeed";

struct Speed : PortTest {
    // `run()` drops empty parameters, so "" here stands for a parameter that the client left out.
    Outcome set_speed(const char* mode, const char* speed, const char* cable_length = "") const {
        return run(kPort + "SetPortSpeed", {{"Mode", mode}, {"Speed", speed}, {"DACCableLength", cable_length}});
    }
};

TEST(SpeedText, TakesTheFittingUnitAndReadsBack) {
    // Each row is a link speed code, a percentage and the text for that share. Code 3 at 100 is
    // 1Gb, so 30 percent gives 300Mb; code 4 gives 2.5Gb at 25 percent and falls to megabits at 5
    // percent, 500Mb. Codes 0 and 9 carry no speed, so even the whole share reads as link down.
    const std::tuple<unsigned, u32, const char*> shares[] = {
        {0, 100, "0 (Link Down)"}, {9, 100, "0 (Link Down)"}, {1, 25, "2.5Mb"}, {1, 100, "10Mb"}, {2, 30, "30Mb"},
        {3, 30, "300Mb"},          {3, 100, "1Gb"},           {4, 5, "500Mb"},  {4, 25, "2.5Gb"}, {5, 50, "10Gb"},
        {6, 33, "8.2Gb"},          {7, 100, "40Gb"},          {8, 7, "7Gb"},
    };
    for (const auto& [code, percent, text] : shares) EXPECT_EQ(speed_text(link_speed_mbps(code), percent), text);

    EXPECT_EQ(speed_mbps("2.5Gb"), 2500U);
    EXPECT_EQ(speed_mbps("100Mb"), 100U);
    EXPECT_EQ(speed_mbps(kLinkDown), 0U);
    // A number parser may accept `nan`, `inf` and a minus sign, so they have to be turned away
    // explicitly. The last text would be 9999999000 Mbit/s, more than 32 bits can hold.
    for (const char* text : {"N/A", "Gb", "-1Gb", "nanGb", "infMb", "9999999Gb"})
        EXPECT_FALSE(speed_mbps(text)) << text;
}

TEST_F(Speed, AFunctionRunsAtItsLimitOrElseThePortsSpeed) {
    start("vx3");
    // The NIC function has a limit of its own, whereas the iSCSI function has none and shows the
    // port's 10Gb.
    adapter().nic(1).state<sim::LogicalLink>().limit_mbps = 2500;
    EXPECT_EQ(tree.get(kNicSpeed), "2.5Gb");
    EXPECT_EQ(tree.get(kIscsiSpeed), "10Gb");

    // A port that is down overrides the limit, which is still 2500.
    port().link_up = false;
    EXPECT_EQ(tree.get(kPort + "PhysicalLinkStatus"), "Down");
    EXPECT_EQ(tree.get(kNicSpeed), "0 (Link Down)");
    port().link_up = true;
    // The function's own link is read before the port's, and its failure is no reason to stop, nor one to report.
    fail(1, 5, kRefusal).once();
    EXPECT_EQ(tree.try_get(kIscsiSpeed), succeeded());
    fail(1, 5, kRefusal).once();
    EXPECT_EQ(tree.try_get(kNicSpeed), succeeded()) << "a link read that the get passes over";
    // Without `once()` the port's own read is refused as well; nothing is left to show and the get
    // fails.
    fail(1, 5, kRefusal);
    EXPECT_EQ(tree.try_get(kIscsiSpeed), failed(93));
}

TEST_F(Speed, AZephrinsFunctionRunsAtTheShareInItsProfile) {
    start("zephrin");
    sim::Layout& running = adapter().state<sim::Profiles>().running;
    running.find(1)->max_bandwidth = 25;
    running.find(3)->max_bandwidth = 0;
    // A limit on the function's link does not count on this model: 25 percent of 10Gb is shown,
    // not 7Gb. A share of 0 reads as link down.
    adapter().nic(1).state<sim::LogicalLink>().limit_mbps = 7000;
    EXPECT_EQ(tree.get(kNicSpeed), "2.5Gb");
    EXPECT_EQ(tree.get(kIscsiSpeed), "0 (Link Down)");

    // The share follows the port: 25 percent of 1000 is 250.
    port().speed_mbps = 1000;
    EXPECT_EQ(tree.get(kNicSpeed), "250Mb");
    fail(1, 164, kRefusal).once();
    const Outcome unknown_cap = tree.try_get(kNicSpeed);
    EXPECT_EQ(unknown_cap, succeeded());
    EXPECT_EQ(unknown_cap.value, "250Mb") << "the speed last shown stays";
    // At 100 Mbit/s the share is not applied; the function shows the whole port, not 25Mb.
    port().speed_mbps = 100;
    EXPECT_EQ(tree.get(kNicSpeed), "100Mb");
}

// An iSCSI function's limit is kept in its initiator's QoS group: without that group the speed cannot be read.
TEST_F(Speed, AnIscsiFunctionWithoutItsQosGroupFailsWithAStatus) {
    start("zephrin");
    const std::string qos = "ROOT/Tarvex0/iSCSIPhysicalHBA1/LogicalHBA0/iSCSIQoS";
    // `kPort`-style paths leave out the root, but this lookup takes the full path from `ROOT`.
    ASSERT_EQ(delete_node(*internal_get_node_path(qos, Kind::group)), kSuccess);
    EXPECT_EQ(tree.try_get(kIscsiSpeed), failed(1));
}

TEST(FcoeSpeedText, FollowsTheUnitsOfItsLinkSpeed) {
    // A share of 0 means the whole link here, so code 3 gives 1Gb, and shares above 100 are
    // multiplied out. For code 3 an amount that is not a whole number of gigabits stays in
    // megabits, 150 percent being 1500Mb and 200 percent 2Gb, whereas code 4 shows 2.5Gb.
    const std::tuple<unsigned, u32, const char*> shares[] = {
        {1, 25, "2.5Mb"}, {1, 100, "10Mb"}, {1, 0, "10Mb"},     {2, 30, "30Mb"},    {2, 1500, "1500Mb"},
        {3, 30, "300Mb"}, {3, 100, "1Gb"},  {3, 150, "1500Mb"}, {3, 200, "2Gb"},    {3, 0, "1Gb"},
        {4, 5, "500Mb"},  {4, 25, "2.5Gb"}, {4, 150, "15Gb"},   {5, 50, "10Gb"},    {6, 33, "8.2Gb"},
        {7, 100, "40Gb"}, {8, 7, "7Gb"},    {8, 0, "100Gb"},    {9, 50, kLinkDown},
    };
    for (const auto& [code, percent, text] : shares)
        EXPECT_EQ(fcoe_speed_text(code, percent), text) << code << " " << percent;
}

TEST_F(Speed, FcoeGetsItsShareOfThePort) {
    // The layouts are changed before `start()`, so the tree is built with function 2 already in
    // the FCoE role.
    boot("zephrin").adapter().state<sim::Profiles>().change_all([](sim::Layout& layout) {
        layout.find(2)->protocol = sim::kFcoeRole;
        layout.find(2)->max_bandwidth = 10;
    });
    start();
    const std::string speed = kPort + "FCoELinkSpeed";
    // Function 2 has a tenth of its port, but this port does not show 1Gb: the share comes into
    // play once function 3 is FCoE too.
    EXPECT_EQ(tree.get(speed), "10Gb");

    auto& profiles = adapter().state<sim::Profiles>();
    profiles.change_all([](sim::Layout& layout) { layout.find(3)->protocol = sim::kFcoeRole; });
    // The two profiles get different shares so that the text tells which one was read: 25 percent
    // from the saved one gives 2.5Gb, 5 percent from the running one gives 500Mb. Setting the mode
    // to `kFpm` moves the read from the first to the second.
    profiles.saved.find(3)->max_bandwidth = 25;
    profiles.running.find(3)->max_bandwidth = 5;
    EXPECT_EQ(tree.get(speed), "2.5Gb");
    profiles.running.set_mc_type(sim::kFpm);
    restart();
    EXPECT_EQ(tree.get(speed), "500Mb");
    // A 1 Gb port shows a share above the whole port in Mbit/s, as it shows one below.
    port().speed_mbps = 1000;
    profiles.running.find(3)->max_bandwidth = 150;
    EXPECT_EQ(tree.get(speed), "1500Mb");

    port().link_up = false;
    EXPECT_EQ(tree.get(speed), "0 (Link Down)");
    // The name is printed from the lowest byte of the word upwards, so the final 0x20 comes first
    // and 0x0A last.
    patch(1, 121, [](sim::Request& read) { read.answer.put_u64(348, 0x0A00000000000020); }).once();
    EXPECT_EQ(tree.get(kPort + "FCoEWWPN"), "20:00:00:00:00:00:00:0a");
    // With a port name of zero the speed is N/A, even though the link is still down and read as
    // such just before.
    patch(1, 121, [](sim::Request& read) { read.answer.put_u64(348, 0); });
    EXPECT_EQ(tree.get(speed), "N/A");
}

// The mode in force tells which profile holds the share; a VX3's configured mode, in the saved one, is not read.
TEST_F(Speed, AVx3ReadsOnlyTheModeInForceForItsFcoeShare) {
    start("vx3");
    clear_history();
    EXPECT_EQ(tree.get(kPort + "FCoELinkSpeed"), "10Gb");
    std::vector<unsigned> profiles;
    // Byte 1 of the request selects the profile to read.
    for (const sim::Request& read : requests(1, 164)) profiles.push_back(read.payload.u8(1));
    EXPECT_THAT(profiles, testing::ElementsAre(2, 0))
        << "the running profile for the mode, the saved one for the share";
}

TEST_F(Speed, EveryConfiguredSpeedHasItsCodeAndReadsBack) {
    auto& phy = boot("zephrin").adapter().port(1).state<sim::Phy>();
    phy.auto_speeds = phy.fixed_speeds = 0x2F;
    start();
    const char* const force = "Force";
    const char* const negotiate = "Auto-Negotiate";
    // The position is the code: the first row is sent as 1 and the twelfth, a forced 100Mb, as
    // 0x0c. A row inserted in the middle would shift the codes expected for those after it.
    const std::pair<const char*, const char*> by_code[] = {
        {force, "10Gb"},
        {force, "1Gb"},
        {negotiate, "10Gb"},
        {negotiate, "1Gb"},
        {negotiate, "100Mb"},
        {negotiate, "10Gb/1Gb"},
        {negotiate, "10Gb/1Gb/100Mb"},
        {negotiate, "1Gb/100Mb"},
        {negotiate, "10Mb"},
        {negotiate, "1Gb/100Mb/10Mb"},
        {negotiate, "100Mb/10Mb"},
        {force, "100Mb"},
        {force, "10Mb"},
        {force, "40Gb"},
        {negotiate, "40Gb"},
    };
    // A speed can be forced when the PHY lists it first or second.
    Node& group = *internal_get_node_path("ROOT/" + kPort.substr(0, kPort.size() - 1), Kind::group);
    unsigned code = 0;
    for (const auto& [mode, speed] : by_code) {
        // The speed under test is put second in the list, behind one that is not being set.
        set_prop_val(group, "ForceSpeedsSupported", std::string("20Gb,") + speed);
        ASSERT_EQ(set_speed(mode, speed, "3"), succeeded()) << mode << speed;
        // The cable length of 3 does not appear in the payload on this model; the five bytes after
        // the code are zero.
        EXPECT_EQ(last_request(1, 57).payload.hex(), sim::printed("0101%02x0000000000", ++code));
        expect_values(kPort, {{"Mode", mode}, {"ConfiguredSpeed", speed}});
    }
    ASSERT_EQ(set_speed("default", "1Gb"), succeeded());
    expect_values(kPort, {{"Mode", "Default"}, {"ConfiguredSpeed", "All Supported Speeds"}});

    // Code 16 lies just past the table above, which ends at 15, and is still shown as a negotiated
    // mode with all speeds.
    port().state<sim::LinkSettings>().speed_code = 16;
    expect_values(kPort, {{"Mode", "Auto-Negotiate"}, {"ConfiguredSpeed", "All Supported Speeds"}});
    fail(1, 134, 1, 30);
    expect_values(kPort, {{"Mode", "N/A"}, {"DACCableLength", "N/A"}});
}

TEST_F(Speed, ASpeedThatCannotWorkIsNotSent) {
    auto& phy = boot("vx3").adapter().port(1).state<sim::Phy>();
    phy.auto_speeds = 0x08;
    phy.fixed_speeds = 0x0E;
    start();
    ASSERT_EQ(tree.get(kPort + "ForceSpeedsSupported"), "100Mb,1Gb,10Gb");
    // Forcing a speed needs a cable length; leaving it out gives 224 before the speed itself is
    // judged.
    EXPECT_EQ(set_speed("Force", "10Gb"), failed(224));
    EXPECT_EQ(set_speed("Force", "", "1"), failed(229));
    EXPECT_EQ(set_speed("Force", "40Gb", "1"), failed(229));
    EXPECT_EQ(set_speed("Force", "10Gb", "1"), failed(229)) << "only the first two can be forced";
    EXPECT_EQ(set_speed("Auto-Negotiate", ""), failed(225));
    EXPECT_EQ(set_speed("Auto-Negotiate", "10Gb/1Gb"), failed(229));

    // An enabled vNIC changes the outcome for forced speeds. 1Gb, which is among the first two in
    // the list, is now refused with 260, and a missing speed gives 225 where it gave 229 before.
    adapter().nic(1).state<sim::Vnic>().enabled = true;
    EXPECT_EQ(set_speed("Force", "1Gb", "1"), failed(260));
    EXPECT_EQ(set_speed("Force", "", "1"), failed(225));
    EXPECT_EQ(set_speed("Force", "10Gb/1Gb", "1"), failed(223));
    EXPECT_THAT(requests(1, 57), IsEmpty());

    adapter().nic(1).state<sim::Vnic>().enabled = false;
    EXPECT_EQ(set_speed("Force", "100mb", "1"), succeeded());
    // Speed names are accepted in lower case. The third byte is the code 0x0c for a forced 100Mb,
    // and the fifth is the cable length 1.
    EXPECT_EQ(last_request(1, 57).payload.hex(), "01010c0001000000");
}

TEST_F(Speed, ACableLengthIsSentOnceAndRefusalsAreTold) {
    start("vx3");
    // The length may be written in hexadecimal but reads back in decimal, 0xa as 10.
    ASSERT_EQ(set_speed("Force", "10Gb", "0xa"), succeeded());
    EXPECT_EQ(tree.get(kPort + "DACCableLength"), "10");
    // The length is compared as the client wrote it.
    clear_history();
    EXPECT_EQ(set_speed("Force", "10Gb", "0xa"), succeeded());
    EXPECT_THAT(requests(1, 57), SizeIs(1));
    // Status 3 from this command is not a refusal: the set succeeds and carries 240 as its status.
    fail(1, 57, 3).once();
    EXPECT_EQ(set_speed("force", "10gb", "10"), succeeded(240));
    EXPECT_EQ(set_speed("Force", "1Gb", "10"), failed(229));
    fail(1, 57, kRefusal);
    EXPECT_EQ(set_speed("Default", ""), failed(222));
}

TEST_F(Speed, TheDefaultModeWritesItsSpeedIntoTheClientsParameters) {
    start("vx3");
    // The parameters go by position: speed, mode, cable length. The last is marked absent, since
    // an empty string would be a value.
    char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {"1Gb", "Default", {VOKA_PARAM_ABSENT}};
    ASSERT_EQ(
        VOKA_do_action(tree.tag(kPort.substr(0, kPort.size() - 1)), tree.tag(kPort + "SetPortSpeed"), params, nullptr),
        0);
    // The client's `1Gb` is replaced in its own buffer, and the code byte sent is zero as well.
    EXPECT_STREQ(params[0], "0");
    EXPECT_EQ(last_request(1, 57).payload.hex(), "0101000000000000");
}

// A virtual function's refusal comes with the first reading of the port's settings, after the speed is written.
TEST_F(Speed, AVirtualFunctionRefusesTheDefaultModeOnceItsSpeedIsWritten) {
    start("vm");
    clear_history();
    char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {"1Gb", "Default", {VOKA_PARAM_ABSENT}};
    EXPECT_EQ(
        VOKA_do_action(tree.tag(kPort.substr(0, kPort.size() - 1)), tree.tag(kPort + "SetPortSpeed"), params, nullptr),
        1);
    // The call fails, yet the buffer has already changed; a client cannot take a failure to mean
    // that its parameters are untouched.
    EXPECT_STREQ(params[0], "0");
    VOKA_status_t status = 0;
    char message[VOKA_VALUE_SIZE] = {};
    VOKA_get_last_status(&status, message);
    EXPECT_EQ(status, 256);
    EXPECT_THAT(requests(), IsEmpty());
}

// Mode, ConfiguredSpeed and DACCableLength are each read as their own gets read them, and each refusal stops the set.
TEST_F(Speed, ASetReadsEachConfiguredSettingWithItsOwnQuery) {
    start("vx3");
    clear_history();
    ASSERT_EQ(set_speed("Force", "10Gb", "1"), succeeded());
    EXPECT_THAT(requests(1, 134), SizeIs(3));
    EXPECT_THAT(requests(1, 57), SizeIs(1));
    // Refusing the first, second and third query in turn shows that the set stops at that point:
    // the number of queries equals the refused one, and nothing is written.
    for (const unsigned refused : {1, 2, 3}) {
        clear_history();
        fail(1, 134, kRefusal).nth(refused);
        EXPECT_EQ(set_speed("Default", ""), failed(230)) << refused;
        EXPECT_THAT(requests(1, 134), SizeIs(refused)) << refused;
        EXPECT_THAT(requests(1, 57), IsEmpty()) << refused;
    }
}

// The firmware's commands name ports 0 to 3 only.
TEST_F(Speed, APortThatNoCommandCanNameIsRefusedBeforeAnythingIsReadOrWritten) {
    start("vx3");
    // Port 4 is the first number out of range. It is forced into the tree, as the adapter itself
    // has no such port.
    static_cast<Node*>(get_node(tree.tag(kPort + "PortNumber")))->set_value("4");
    clear_history();
    char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {"1Gb", "Default", {VOKA_PARAM_ABSENT}};
    EXPECT_EQ(outcome_of(VOKA_do_action(tree.tag(kPort.substr(0, kPort.size() - 1)), tree.tag(kPort + "SetPortSpeed"),
                                        params, nullptr)),
              failed(1));
    // Unlike the virtual function's refusal, this one comes before the speed is overwritten.
    EXPECT_STREQ(params[0], "1Gb");
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(Speed, AVx2HasNoConfiguredSpeed) {
    start("vx2");
    expect_values(kPort, {{"Mode", "N/A"}, {"ConfiguredSpeed", "N/A"}, {"FCoELinkSpeed", "10Gb"}});
    // With no configured speed to show, even the default mode is refused, while the FCoE speed
    // above still reads.
    EXPECT_EQ(set_speed("Default", ""), failed(226));
}

}  // namespace
}  // namespace voka::test
