#include <gmock/gmock.h>

#include "sim/machine/machine.hpp"
#include "support/simulated_machine.hpp"
#include "wire.hpp"

namespace voka::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using SimHost = SimulatedMachine;

std::string shell(const std::string& line) {
    return sim::run_program({"sh", "-c", line}).output;
}

TEST_F(SimHost, RealToolsSeeTheAdapter) {
    boot("zephrin");
    EXPECT_THAT(shell("ethtool -i eth1"), AllOf(HasSubstr("driver: rvnic\n"), HasSubstr("bus-info: 0000:04:00.1\n")));
    EXPECT_THAT(shell("ifconfig eth1"), AllOf(HasSubstr("ether 02:7a:11:00:00:a1"), Not(HasSubstr("inet"))));
    EXPECT_EQ(shell("lspci -D -n -d 7a11:0520 | cut -d' ' -f1"), "0000:04:00.2\n0000:04:00.3\n");
    EXPECT_THAT(shell("lspci -s 4:0.0 -vvv"), HasSubstr("LnkSta:\tSpeed 8GT/s, Width x8"));
    EXPECT_EQ(shell("cat /proc/scsi/scsi"), "Attached devices:\n");
}

TEST_F(SimHost, StandInsAnswerFromTheModel) {
    boot("zephrin");
    EXPECT_THAT(shell("lsmod"), AllOf(HasSubstr("\nrvnic "), HasSubstr("\nde2diziv ")));
    EXPECT_THAT(shell("modinfo de2diziv"), HasSubstr("supported:      external"));
    EXPECT_EQ(sim::run_program({"modinfo", "ri2rov"}).exit_status, 1);

    adapter().port(1).link_up = false;
    EXPECT_THAT(shell("ethtool eth1"), AllOf(HasSubstr("PHYAD: 1\n"), HasSubstr("Link detected: no")));

    EXPECT_EQ(shell("ip link set eth0 vf 1 vlan 7"), "");
    EXPECT_THAT(shell("ip link set eth0 vf 2 vlan 7"), HasSubstr("Invalid argument"));
    EXPECT_THAT(shell("ip link show eth0"),
                AllOf(HasSubstr("mtu 1500"), HasSubstr("vf 1     link/ether 02:7a:11:00:02:a0 brd"),
                      HasSubstr(", vlan 7,"), Not(HasSubstr("vf 2"))));
}

TEST_F(SimHost, TheShortCutsPrintWhatTheRealToolsPrint) {
    boot("vx3").adapter().flash_version = "13.0";
    const std::string real = "PATH=/usr/sbin:/sbin:/usr/bin:/bin; ";
    shell("ip link set eth0 down; ip link set eth1 mtu 9000 address 02:00:00:00:00:09");
    // The kernel takes a moment to note a link's state.
    shell(real + "for i in $(seq 100); do ip link show eth1 | grep -q 'state UP' && break; sleep 0.05; done");

    EXPECT_THAT(shell("ethtool -i eth1"), testing::StartsWith(shell(real + "ethtool -i eth1 | head -n 5")));
    for (const char* line : {"ip link show eth0", "ip link show eth1"}) EXPECT_EQ(shell(line), shell(real + line));
}

TEST_F(SimHost, ToolRunsCanBeSeenAndReplaced) {
    boot("vx2");
    fail_tool("route ...", 3, "broken").once();
    tool_prints("ifconfig *", "made up");
    EXPECT_EQ(shell("route -n; echo $?"), "broken3\n");
    EXPECT_THAT(shell("route -n"), HasSubstr("Kernel IP routing table"));
    EXPECT_EQ(shell("ifconfig eth0"), "made up");
    EXPECT_THAT(tool_runs(), ElementsAre("route -n", "route -n", "ifconfig eth0"));
}

TEST_F(SimHost, FunctionsComeAndGoWithoutDisturbingTheOthers) {
    boot("vx3");
    shell("ip address add 192.0.2.5/24 dev eth0");
    adapter().nic(1).present = false;
    adapter().iscsi(0).present = false;
    adapter().add_function(sim::Protocol::nic, 1);
    publish();

    EXPECT_EQ(shell("grep -o 'eth[0-9]*' /proc/net/dev; ls /dev/de2*"), "eth0\neth2\n/dev/de2diziv_1\n");
    EXPECT_EQ(shell("ls /sys/bus/pci/devices"), "0000:04:00.0\n0000:04:00.3\n0000:04:00.4\n");
    EXPECT_THAT(shell("ifconfig eth0"), HasSubstr("192.0.2.5"));
    EXPECT_EQ(over_nic("eth1", command(1, 88, 0)).error, ENODEV);
}

TEST_F(SimHost, TheInboxDriversOfferNoPrivateRequests) {
    boot("inbox");
    EXPECT_THAT(shell("modinfo ri2rov; modinfo de2diziv"), Not(HasSubstr("external")));
    EXPECT_EQ(over_nic("eth0", command(1, 88, 0)).error, EOPNOTSUPP);
    EXPECT_FALSE(sim::file_exists("/dev/de2diziv_0"));
}

TEST_F(SimHost, ARebootRunsTheFlashedFirmwareAndFreesTheSemaphores) {
    boot("vx3").adapter().flash_version = "13.0";
    sim::write_file("/dev/shm/sem.taken", "");
    EXPECT_THAT(shell("ethtool -i eth0"), HasSubstr("firmware-version: 12.0.1261.0 [13.0]\n"));
    sim::reboot();
    EXPECT_THAT(shell("ethtool -i eth0"), HasSubstr("firmware-version: 13.0\n"));
    EXPECT_FALSE(sim::file_exists("/dev/shm/sem.taken"));
}

TEST_F(SimHost, TheLargestHostIsComplete) {
    boot("largest");
    EXPECT_EQ(shell("grep -c eth /proc/net/dev; ls /dev/de2* | wc -l; lspci -n | wc -l"), "128\n32\n160\n");
}

}  // namespace
}  // namespace voka::test
