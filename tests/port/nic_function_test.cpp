// A NIC function's vNIC, virtual functions and CIM view.

#include <gmock/gmock.h>

#include "sim/firmware/link.hpp"
#include "sim/firmware/vnic.hpp"
#include "sim/machine/process.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Reads and sets the properties of NIC functions through the tree on a simulated host, then checks
// the values, the status codes and the firmware commands or tool runs behind them. A test starts a
// named model, changes the simulator's state or scripts a failure, and reads again through the
// tree. The vNIC tests use function 1 in its NIC and iSCSI groups, the virtual function tests use
// function 0 and its second child, and the CIM tests use function 1 with scripted `ifconfig`
// output. Scripted failures stay in force until `behave()` unless they are limited with `once()`.
class Vnic : public SimulatedHost {
protected:
    // The order of the names is the order that the `ElementsAre` lists below rely on: enabled,
    // name, VLAN, minimum, maximum.
    std::vector<std::string> values(const std::string& group) {
        std::vector<std::string> found;
        for (const char* name : {"vNICEnabled", "vNICName", "OuterVLANID", "MinBandwidth", "MaxBandwidth"}) {
            found.push_back(tree.get(group + name));
        }
        return found;
    }

    const std::string nic = "Tarvex0/NICPhysicalHBA1/vNIC/";
    const std::string iscsi = "Tarvex0/iSCSIPhysicalHBA1/Network/NICConfiguration/vNIC/";
};

TEST_F(Vnic, OnlyAnEnabledOneHasValues) {
    start("vx3");
    EXPECT_THAT(values(nic), ElementsAre("False", "", "", "", ""));
    // Five properties cost five commands while the vNIC is off, so nothing beyond one command per
    // property is spent on a disabled one.
    EXPECT_THAT(requests(), testing::SizeIs(5));

    // Both personalities are enabled, but the name is changed on the NIC function alone; the iSCSI
    // function must go on showing its own, `vnic3`.
    adapter().nic(1).state<sim::Vnic>().enabled = adapter().iscsi(1).state<sim::Vnic>().enabled = true;
    adapter().nic(1).state<sim::Vnic>().name = "twelve-chars";
    EXPECT_THAT(values(nic), ElementsAre("true", "twelve-chars", "101", "250", "1000"));
    EXPECT_THAT(values(iscsi), ElementsAre("true", "vnic3", "101", "250", "1000"));

    // Two commands stand behind these values, and each has its own status: a failure of 64 is told
    // as 185, one of 120 as 186. An invalid opcode from 120 is no failure at all but reads as a
    // disabled vNIC.
    fail(1, 64, sim::kFailed);
    EXPECT_EQ(tree.try_get(nic + "MinBandwidth"), failed(185));
    fail(1, 120, sim::kFailed, sim::kInvalidOpcode);
    EXPECT_THAT(values(nic), ElementsAre("False", "", "", "", ""));

    behave();
    fail(1, 120, sim::kFailed);
    EXPECT_EQ(tree.try_get(nic + "MinBandwidth"), failed(186));
    EXPECT_EQ(tree.try_get(iscsi + "vNICName"), failed(186));
    // The same refusal that makes the iSCSI name fail with 186 leaves the bandwidth merely empty.
    EXPECT_EQ(tree.get(iscsi + "MinBandwidth"), "");
}

TEST_F(Vnic, AnIscsiFunctionWhoseStateCannotBeReadShowsNoneAndSucceeds) {
    start("vx3");
    adapter().iscsi(1).state<sim::Vnic>().enabled = true;
    // The second read of each property, after `behave()`, shows that the empty text came from the
    // refused command and not from a missing value.
    for (const char* name : {"OuterVLANID", "MinBandwidth", "MaxBandwidth"}) {
        fail(1, 120, sim::kFailed);
        const Outcome read = tree.try_get(iscsi + name);
        EXPECT_EQ(read, succeeded()) << name;
        EXPECT_EQ(read.value, "") << name;
        behave();
        EXPECT_NE(tree.get(iscsi + name), "") << name;
    }
}

// The lack of a vNIC is reported as status 259 on the NIC function, whereas the iSCSI function of
// the same adapter simply reads as disabled.
TEST_F(Vnic, APellionsNicFunctionsHaveNone) {
    start("pellion");
    EXPECT_EQ(tree.try_get(nic + "vNICEnabled"), failed(259));
    EXPECT_EQ(tree.try_get(nic + "MaxBandwidth"), failed(259));
    EXPECT_EQ(tree.get(iscsi + "vNICEnabled"), "False");
}

class VirtualFunctions : public SimulatedHost {
protected:
    // Index 1 here is the virtual function that the tree calls `NICLogicalHBA1` and that `ip`
    // addresses as `vf 1`, so state set through this shows in reads below `second`.
    static sim::VirtualFunction& in_driver() { return adapter().nic(0).virtual_functions.at(1); }

    const std::string nic = "Tarvex0/NICPhysicalHBA0";
    const std::string second = nic + "/NICLogicalHBA1/";
};

TEST_F(VirtualFunctions, ARefreshFollowsTheHost) {
    start("zephrin");
    adapter().nic(0).set_virtual_functions(12);
    // With twelve functions the last index is 11. Giving it a VLAN of its own shows that a
    // two-digit instance is matched to the right function, while function 1 keeps 0.
    adapter().nic(0).virtual_functions[11].vlan = 11;
    tree.refresh(nic);
    EXPECT_THAT(tree.instances(nic + "/NICLogicalHBA"), testing::SizeIs(12));
    EXPECT_EQ(tree.get(nic + "/NICLogicalHBA11/VLANID"), "11");
    EXPECT_EQ(tree.get(second + "VLANID"), "0");

    // The host drops its functions before the tree hears of it: the old instances remain and read
    // as empty until the next refresh removes them.
    adapter().nic(0).set_virtual_functions(0);
    EXPECT_EQ(tree.get(second + "MACAddress"), "");
    EXPECT_EQ(tree.get(second + "TxRate"), "");
    tree.refresh(nic);
    EXPECT_THAT(tree.instances(nic + "/NICLogicalHBA"), IsEmpty());
}

TEST_F(VirtualFunctions, SettingsGoThroughIpInItsOwnNotation) {
    start("zephrin");
    EXPECT_EQ(tree.set(second + "MACAddress", "02-AA-00-00-00-01"), succeeded());
    // A rate is sent together with the VLAN in force, here 0 and later 16, while a VLAN is sent
    // without a rate. Hexadecimal input goes out in decimal: 0x10 as 16, 0x100 as 256.
    EXPECT_EQ(tree.set(second + "TxRate", "500"), succeeded());
    EXPECT_EQ(tree.set(second + "VLANID", "0x10"), succeeded());
    EXPECT_EQ(tree.set(second + "TxRate", "0x100"), succeeded());
    EXPECT_THAT(tool_runs("ip link set ..."),
                ElementsAre("ip link set eth0 vf 1 mac 02:aa:00:00:00:01", "ip link set eth0 vf 1 vlan 0 rate 500",
                            "ip link set eth0 vf 1 vlan 16", "ip link set eth0 vf 1 vlan 16 rate 256"));
    EXPECT_EQ(tree.get(second + "MACAddress"), "02:aa:00:00:00:01");
    EXPECT_EQ(tree.get(second + "VLANID"), "16");
    EXPECT_EQ(tree.get(second + "TxRate"), "256");
}

TEST_F(VirtualFunctions, FailuresAreReportedAndLoseNoVlan) {
    start("zephrin");
    // The last octet, `0x`, is not a pair of hexadecimal digits, so the address is refused before
    // `ip` is run.
    EXPECT_EQ(tree.set(second + "MACAddress", "02-aa-00-00-00-0x"), failed(17));
    EXPECT_EQ(tree.set(second + "VLANID", "4095").result, 1);
    // Setting a rate needs the present VLAN, which comes from `ip link show`. If that cannot be
    // read, the set fails instead of sending a rate that might overwrite the VLAN.
    fail_tool("ip link show ...").once();
    EXPECT_EQ(tree.set(second + "TxRate", "500"), failed(1));
    EXPECT_THAT(tool_runs("ip link set ..."), IsEmpty());

    fail_tool("ip link set ...", 2, "RTNETLINK answers: Operation not supported\n");
    EXPECT_EQ(tree.set(second + "MACAddress", "02-aa-00-00-00-01"), failed(261));
    EXPECT_EQ(tree.set(second + "VLANID", "5"), failed(261));
    EXPECT_EQ(tree.set(second + "TxRate", "500"), failed(261));
    EXPECT_THAT(log_text(), HasSubstr("ERROR:handle_niclogicalhba_txrate:ip failed with status 2: RTNETLINK answers: "
                                      "Operation not supported\n"));
}

TEST_F(VirtualFunctions, LinkAndRateFollowThePortUnlessTheyAreSet) {
    start("zephrin");
    // `auto` follows the port, while `disable` and `enable` override it for the link. The rate
    // needs both: with `enable` on a port that is down, the link is Up but the rate is 0.
    const struct {
        const char* state;
        bool port_up;
        const char* link;
        const char* rate;
    } cases[] = {{"auto", true, "Up", "10000"},
                 {"disable", true, "Down", "0"},
                 {"auto", false, "Down", "0"},
                 {"enable", false, "Up", "0"}};
    for (const auto& one : cases) {
        in_driver().link_state = one.state;
        adapter().port(0).link_up = one.port_up;
        EXPECT_EQ(tree.get(second + "LinkStatus"), one.link) << one.state;
        EXPECT_EQ(tree.get(second + "TxRate"), one.rate) << one.state;
        // The parent function's own link follows the port in each case, whatever the virtual
        // function is set to.
        EXPECT_EQ(tree.get(nic + "/LogicalLinkStatus"), one.port_up ? "Up" : "Down");
    }
}

TEST_F(VirtualFunctions, OtherChipsTellNoLinkAndARateIsAlwaysInMegabits) {
    // The functions are created between boot and start, so they are there when the tree is first
    // built and no refresh is needed.
    boot("vx3").adapter().nic(0).set_virtual_functions(2);
    start();
    // On this model the setting is not reflected: the link still reads Up.
    in_driver().link_state = "disable";
    adapter().nic(0).state<sim::LogicalLink>().limit_mbps = 2500;
    EXPECT_EQ(tree.get(second + "LinkStatus"), "Up");
    // The same 2500 Mbit/s appears as `2.5Gb` for the function and as a bare 2500 for its virtual
    // function.
    ASSERT_EQ(tree.get(nic + "/PortSpeed"), "2.5Gb");
    EXPECT_EQ(tree.get(second + "TxRate"), "2500");
}

class CimView : public SimulatedHost {
protected:
    std::string get(const std::string& name) { return tree.get("Tarvex0/NICPhysicalHBA1/CIM/" + name); }

    std::vector<std::string> addresses() {
        return {get("IPProtocolIfType"), get("IPProtocolEndPointName"), get("IPv4Address"), get("IPv6Address")};
    }

    // The header line stays the same from call to call, so a test varies just the `inet` and
    // `inet6` lines.
    void interface_has(const std::string& lines) {
        behave();
        tool_prints("ifconfig eth1", "eth1: flags=4163<UP,BROADCAST,RUNNING,MULTICAST>  mtu 1500\n" + lines);
    }
};

TEST_F(CimView, TheEndPointIsNamedAfterTheAddressesThatThereAre) {
    start("vx3");
    const std::string ipv4 = "        inet 10.1.0.2  netmask 255.255.0.0  broadcast 10.1.255.255\n";
    const std::string ipv6 = "        inet6 2001:db8::2  prefixlen 64  scopeid 0x0<global>\n";
    EXPECT_THAT(addresses(), ElementsAre("N/A", "0.0.0.0", "0.0.0.0", "0000:0000:0000:0000"));
    interface_has(ipv4);
    EXPECT_THAT(addresses(), ElementsAre("IPv4", "10.1.0.2", "10.1.0.2", "0000:0000:0000:0000"));
    interface_has(ipv6);
    EXPECT_THAT(addresses(), ElementsAre("IPv6", "2001:db8::2", "0.0.0.0", "2001:db8::2"));
    interface_has(ipv4 + ipv6);
    // With both kinds present the end point takes the IPv6 address as its name, though each
    // address still shows in its own property.
    EXPECT_THAT(addresses(), ElementsAre("IPv4/v6", "2001:db8::2", "10.1.0.2", "2001:db8::2"));
}

TEST_F(CimView, ShowsWhatTheHostConfigured) {
    start("vx3");
    EXPECT_EQ(get("AddressOrigin"), "Not Configured");
    sim::run_program({"ip", "address", "add", "10.1.0.2/16", "dev", "eth1"});
    sim::run_program({"ip", "route", "add", "default", "via", "10.1.0.1"});
    EXPECT_EQ(get("SubnetMask"), "255.255.0.0");
    EXPECT_THAT(get("GateWay"), testing::StartsWith("10.1.0.1"));
    // Forgetting the runs made so far lets the next check show that the origin takes a single
    // `ifconfig` run.
    clear_history();
    EXPECT_EQ(get("AddressOrigin"), "STATIC");
    EXPECT_THAT(tool_runs(), ElementsAre("ifconfig eth1"));
}

}  // namespace
}  // namespace voka::test
