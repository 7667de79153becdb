// The port groups that a start builds, their channels, and the way from them to the firmware.
#include "port/port_fixture.hpp"
#include "sim/firmware/phy.hpp"
#include "sim/firmware/profiles.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using PortDiscovery = PortTest;

// kPort ends in a slash, so names are appended to it directly. It leads to the group whose
// PortNumber is 1; the host's other port is read through PortDiscoveryAndConfiguration0.
const std::string kChannels = kPort + "ChannelManagement/";

struct PortsOfChip : PortTest, testing::WithParamInterface<std::string> {};

// PortNumber counts from 0 and PortName from 1, so number 1 goes with name "2". The eight priority
// groups per view are required even on the hosts without channels.
TEST_P(PortsOfChip, HaveTheirNamesPriorityGroupsAndChannels) {
    start(GetParam());
    EXPECT_THAT(tree.instances("Tarvex0/PortDiscoveryAndConfiguration"), ElementsAre(0, 1));
    expect_values(kPort, {{"PortNumber", "1"}, {"PortName", "2"}, {"PhysicalLinkStatus", "Up"}});
    // Comparing two truth values checks both directions: vx2 must show N/A, and a host other than
    // vx2 must show something else.
    EXPECT_EQ(tree.get(kPort + "ANSpeedsSupported") == "N/A", GetParam() == "vx2");
    for (const char* view : {"AdministratorPGSetting", "PeerPGSetting", "OperationalPGSettings"}) {
        EXPECT_THAT(tree.instances(kPort + "DCBX/PriorityGroups/" + view + "/PG"), SizeIs(8));
    }
    const bool has_channels = GetParam() != "vx2" && GetParam() != "pellion" && GetParam() != "ryn";
    EXPECT_EQ(tree.exists(kChannels + "Channel0"), has_channels);
}

INSTANTIATE_TEST_SUITE_P(Every, PortsOfChip, testing::Values("vx2", "vx3", "pellion", "zephrin", "ryn", "inbox"));

// Moving the functions to port 1 leaves port 0 without a group. The one group left is instance 0
// yet reports PortNumber 1, so the instance number in a path must not be taken for the port
// number.
TEST_F(PortDiscovery, GroupsAreNumberedInOrderOfCreation) {
    for (sim::Function& function : boot("vx3").adapter().functions) function.port_number = 1;
    publish();
    start();
    EXPECT_THAT(tree.instances("Tarvex0/PortDiscoveryAndConfiguration"), ElementsAre(0));
    expect_values("Tarvex0/PortDiscoveryAndConfiguration0/", {{"PortNumber", "1"}, {"PortName", "2"}});
}

TEST_F(PortDiscovery, ThePhyNamesTheInterfaceAndItsSpeeds) {
    struct Case {
        unsigned interface_type, extended, auto_speeds, fixed_speeds;
        const char *interface, *negotiated, *forced;
    };
    boot("vx3");
    // The speed masks are read bit by bit: 0x0A has bits 1 and 3 set and gives 100Mb and 10Gb,
    // 0x31 has bits 0, 4 and 5 set and gives 10Mb, 20Gb and 40Gb. An empty mask shows "0", but
    // 0x40, whose one bit has no name, gives an empty text. The last case, with extended_details
    // 0, shows N/A although both masks have bits set.
    for (const Case& one :
         {Case{10, 0xFEEC, 0x0A, 0x31, "QSFP_TYPE", "100Mb,10Gb", "10Mb,20Gb,40Gb"},
          Case{13, 0xFEEC, 0, 0x40, "Not Supported", "0", ""}, Case{14, 0, 0x0C, 0x0C, "N/A", "N/A", "N/A"}}) {
        auto& phy = port().state<sim::Phy>();
        phy.interface_type = one.interface_type;
        phy.extended_details = one.extended;
        phy.auto_speeds = one.auto_speeds;
        phy.fixed_speeds = one.fixed_speeds;
        // These properties are filled at start, so each case needs a start of its own after the
        // state is set, and a stop before the next.
        start();
        expect_values(kPort, {{"InterfaceType", one.interface},
                              {"ANSpeedsSupported", one.negotiated},
                              {"ForceSpeedsSupported", one.forced}});
        stop();
    }
}

// The interface type and the speed lists each read the PHY details, so a failure of the second read costs only the
// speed lists, with a status of its own.
TEST_F(PortDiscovery, TheInterfaceTypeAndTheSpeedListsReadThePhyEach) {
    boot("vx3");
    auto& phy = port().state<sim::Phy>();
    phy.interface_type = 10;
    phy.extended_details = 0xFEEC;
    // A working read would list this mask as 100Mb,10Gb, so the "0" expected below can come only
    // from the failed read.
    phy.auto_speeds = 0x0A;
    // The reads run port by port, interface type first, so the fourth is the speed-list read of
    // port 1, the port that kPort shows.
    fail(1, 102, kRefusal).nth(4);
    const Outcome started = try_start();
    EXPECT_EQ(requests(1, 102).size(), 4U) << "two reads for each of the two ports";
    expect_values(kPort, {{"InterfaceType", "QSFP_TYPE"}, {"ANSpeedsSupported", "0"}, {"ForceSpeedsSupported", "0"}});
    EXPECT_EQ(started, succeeded(228));
}

TEST_F(PortDiscovery, AFailedReadCostsOnlyWhatFollowsOnItsPort) {
    boot("zephrin");
    fail(1, 102, kRefusal);
    // Port 1's read with 1 in its first payload byte is refused. That port has the administrator's
    // TLVs by then; the peer's TLVs and the channels would come later and are left out. Port 0
    // does not match the filter and gets its four channels.
    fail(16, 1, kRefusal).where([](const sim::Request& read) {
        return read.port_number == 1 && read.payload.u8(0) == 1;
    });
    start();
    expect_values(kPort, {{"InterfaceType", "N/A"}, {"ANSpeedsSupported", "0"}});
    EXPECT_TRUE(tree.exists(kPort + "DCBX/ApplicationTLVGroups/AdministratorTLVSetting/ApplicationTLV0"));
    EXPECT_FALSE(tree.exists(kPort + "DCBX/ApplicationTLVGroups/PeerTLVSetting/ApplicationTLV0"));
    EXPECT_THAT(tree.instances(kChannels + "Channel"), IsEmpty());
    EXPECT_THAT(tree.instances("Tarvex0/PortDiscoveryAndConfiguration0/ChannelManagement/Channel"), SizeIs(4));
}

// Function 5 is disabled and gets no channel. The rest are numbered without a gap, so function 7
// becomes Channel2. Function 3 is left as it was and shows as iSCSI.
TEST_F(PortDiscovery, ChannelsFollowTheSavedProfile) {
    start("zephrin");
    // A reference, not a copy: the edits below must reach the simulated firmware's own state,
    // which the refresh then reads.
    sim::Layout& saved = adapter().state<sim::Profiles>().saved;
    saved.find(1)->protocol = sim::kRoceRole;
    saved.find(5)->enabled = false;
    saved.find(7)->protocol = sim::kFcoeRole;

    ASSERT_EQ(tree.refresh(kPort + "ChannelManagement"), succeeded());
    EXPECT_THAT(tree.instances(kChannels + "Channel"), ElementsAre(0, 1, 2));
    expect_values(kChannels, {{"Channel0/FunctionNumber", "0x1"},
                              {"Channel0/Type", "NIC+RoCE"},
                              {"Channel0/MACAddress", sim::mac_text(saved.find(1)->mac, '-')},
                              {"Channel1/Type", "iSCSI"},
                              {"Channel1/MACAddress", sim::mac_text(saved.find(3)->mac, '-')},
                              {"Channel2/FunctionNumber", "0x7"},
                              {"Channel2/Type", "FCOE"},
                              {"Channel2/MACAddress", sim::mac_text(saved.find(7)->mac, '-')}});
}

TEST_F(PortDiscovery, ABadProfileLeavesNoChannels) {
    start("zephrin");
    // The malformed answer is given once; the refresh succeeds and removes the channels made at
    // start. A refused read, tried next, also lets the refresh succeed but adds status 278.
    patch(1, 164, [](sim::Request& read) { read.answer.put_bytes(0, sim::Bytes{0xFF, 0xFF, 0, 0, 0x50, 0}); }).once();
    EXPECT_EQ(tree.refresh(kPort + "ChannelManagement"), succeeded());
    EXPECT_THAT(tree.instances(kChannels + "Channel"), IsEmpty());

    fail(1, 164, kRefusal);
    EXPECT_EQ(tree.refresh(kPort + "ChannelManagement"), succeeded(278));
}

// The second adapter's iSCSI functions are the host's third and fourth, and the NIC functions of those numbers are
// the first adapter's.
TEST_F(PortDiscovery, APortsCommandsReachItsOwnAdapter) {
    boot("full").adapter(1).chip = sim::Chip::zephrin;
    // The reason is set on the second adapter's port, so reading "5" through Tarvex1 shows that
    // the command reached that adapter.
    adapter(1).port(1).link_down_reason = 5;
    publish();
    start();
    const std::string second = "Tarvex1/PortDiscoveryAndConfiguration1/";

    expect_values(second, {{"BaseT10G/PHYLinkDownReason", "5"}, {"PhysicalLinkStatus", "Up"}});
    EXPECT_EQ(last_request(1, 5).route, sim::Route::iscsi);
    EXPECT_EQ(tree.set(second + "TxFlowControl", "Disabled"), succeeded());
    // The value is dropped; the read is there for the 1/108 command it sends, which is checked
    // below.
    tree.get(second + "DCBX/PriorityGroups/OperationalPGSettings/OperationalMode");
    for (const sim::Request& request : requests()) EXPECT_EQ(request.adapter().index, 1U) << request.opcode;
    EXPECT_EQ(&last_request(1, 205).function(), &adapter(1).nic(1));
    EXPECT_EQ(&last_request(1, 108).function(), &adapter(1).nic(1));
}

TEST_F(PortDiscovery, APortWithoutANicFunctionBorrowsNone) {
    // Port 1 keeps its group through its other functions but has no NIC function left. Commands
    // 205 and 108 must then not be sent at all, rather than go through a NIC function of port 0.
    for (sim::Function* nic : boot("zephrin").adapter().functions_of(sim::Protocol::nic)) nic->port_number = 0;
    publish();
    start();
    EXPECT_EQ(tree.try_get(kPort + "TxFlowControl"), failed(149));
    const Outcome reason = tree.try_get(kPort + "BaseT10G/PHYLinkDownReason");
    EXPECT_EQ(reason, succeeded());
    EXPECT_EQ(reason.value, "N/A");
    tree.get(kPort + "DCBX/PriorityGroups/OperationalPGSettings/Synced");
    EXPECT_THAT(requests(1, 205), IsEmpty());
    EXPECT_THAT(requests(1, 108), IsEmpty());
}

TEST_F(PortDiscovery, AVirtualFunctionSeesLittleAndChangesNothing) {
    start("vm");
    for (const char* name :
         {"PortState", "BeaconState", "TXThrottle", "Mode", "BaseT10G/NVPValue", "LLDP/PeerConfiguration/TTL",
          "LLDP/LLDPStatistics/TxPacketCount", "DCBX/DCBXPortVars/DCBXState", "DCBX/DCBXPortVars/DCBXMode",
          "DCBX/DCBXStatistics/TxPacketCount", "DCBX/PFC/PeerPFCSetting/Enabled",
          "DCBX/PriorityGroups/PeerPGSetting/PG0/Bandwidth", "DCBX/PriorityGroups/PeerPGSetting/PG15PriorityMemberShip",
          "DCBX/ApplicationTLVGroups/PeerTLVSetting/Enabled"}) {
        const Outcome outcome = tree.try_get(kPort + name);
        EXPECT_EQ(outcome, failed(256)) << name;
        EXPECT_EQ(outcome.value, "N/A") << name;
    }
    for (const auto& [name, value] :
         Values{{"TxFlowControl", "Enabled"},
                {"PortState", "Disabled"},
                {"BaseT10G/NVPValue", "70"},
                {"LLDP/LocalConfiguration/TxState", "Disabled"},
                {"DCBX/DCBXPortVars/DCBXMode", "CEE"},
                {"DCBX/QCN/AdministratorQCNSetting/Enabled", "No"},
                {"DCBX/ApplicationTLVGroups/AdministratorTLVSetting/ApplicationTLV0/PriorityBitMap", "1"}}) {
        EXPECT_EQ(tree.set(kPort + name, value), failed(256)) << name;
    }
    EXPECT_EQ(tree.run(kPort + "SetPortSpeed", {{"Mode", "Default"}}), failed(256));
    EXPECT_EQ(tree.run(kPort + "Beacon", {{"BeaconState", "Disabled"}}), failed(256));
    EXPECT_EQ(tree.refresh(kPort + "DCBX/ApplicationTLVGroups/PeerTLVSetting"), succeeded());
    // Still empty after the gets, sets, actions and the refresh above: they are answered before a
    // command is sent. The check stands ahead of the reads below and says nothing about their
    // requests.
    EXPECT_THAT(requests(), IsEmpty());

    expect_values(kPort, {{"TxFlowControl", "Enabled"},
                          {"DCBX/QCN/PeerQCNSetting/CNPVBitMap", "0x8"},
                          {"DCBX/ApplicationTLVGroups/PeerTLVSetting/ApplicationTLV1/ProtocolID", "0x8906"}});
}

TEST_F(PortDiscovery, EachFailedReadHasItsStatus) {
    // returned(5, 93) expects the library's 5 passed on together with the code 93, while
    // failed(72) names a single code. FCoELinkSpeed is listed twice because it needs two commands:
    // it gives 93 when 1/5 is refused and 278 when 1/164 is.
    struct Case {
        const char* name;
        unsigned subsystem, opcode;
        Outcome outcome;
    };
    start("zephrin");
    // The library's status for this refusal is 5, which some handlers return as it is.
    for (const Case& one :
         {Case{"PhysicalLinkStatus", 1, 5, returned(5, 93)}, Case{"PHYType", 1, 102, returned(5, 5)},
          Case{"PortState", 1, 71, failed(72)}, Case{"BeaconState", 1, 70, failed(120)},
          Case{"FCoEWWPN", 1, 121, returned(5, 192)}, Case{"FCoELinkSpeed", 1, 5, returned(5, 93)},
          Case{"FCoELinkSpeed", 1, 164, failed(278)}, Case{"Mode", 1, 134, failed(230)},
          Case{"RxFlowControl", 1, 205, failed(5)}, Case{"BaseT10G/Temperature", 18, 8, failed(215)},
          Case{"BaseT10G/NVPValue", 18, 12, failed(220)}, Case{"LLDP/PeerConfiguration/TTL", 15, 1, returned(5, 105)},
          Case{"LLDP/LLDPStatistics/TxPacketCount", 15, 3, returned(5, 107)},
          Case{"DCBX/DCBXPortVars/DCBXState", 16, 1, returned(5, 101)},
          Case{"DCBX/DCBXPortVars/DCBXMode", 16, 4, returned(5, 103)},
          Case{"DCBX/DCBXPortVars/AckNumber", 16, 3, returned(5, 108)},
          Case{"DCBX/QCN/OperationalQCNSettings/Synced", 16, 1, returned(5, 101)}}) {
        fail(one.subsystem, one.opcode, 1, 200);
        EXPECT_EQ(tree.try_get(kPort + one.name), one.outcome) << one.name;
        // Lifts the refusal before the next case. Otherwise the second FCoELinkSpeed case would
        // run with 1/5 still refused and could end in 93 instead of 278.
        behave();
    }
}

}  // namespace
}  // namespace voka::test
