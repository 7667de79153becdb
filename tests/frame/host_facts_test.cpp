// The readers of host facts, against the machine's own ifconfig, ip, route and lspci.

#include "frame/host_facts.hpp"

#include <gmock/gmock.h>

#include "base/log.hpp"
#include "host/distribution.hpp"
#include "host/ethtool.hpp"
#include "host/tool.hpp"
#include "support/simulated_host.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

struct HostFacts : SimulatedHost {
    static Function function(const std::string& name = "NICPhysicalHBA1") {
        // Answers of earlier queries are remembered, so they are dropped here. A test that changes
        // the machine calls function() again to see the change.
        forget_queries();
        return *Function::serving(*internal_get_node_path("ROOT/Tarvex0/" + name, Kind::group));
    }

    static std::vector<std::string> cim_facts() {
        const Function nic = function();
        Node& cim = subgroup(*nic.group, "CIM");
        for (const auto read :
             {VOKA_get_nic_iftype, VOKA_get_nic_subnetmask, VOKA_get_nic_gateway, VOKA_get_nic_ipv6gateway}) {
            EXPECT_EQ(read(nic, cim), kSuccess);
        }
        // The address reader is told the interface type that the loop above cached, so the loop
        // has to run first.
        return {cached(cim, "IPProtocolIfType"), VOKA_get_nic_ipaddress(nic, cached(cim, "IPProtocolIfType")),
                cached(cim, "SubnetMask"), cached(cim, "GateWay"), cached(cim, "IPv6GateWay")};
    }
};

TEST_F(HostFacts, FollowTheInterfacesAddressesAndRoutes) {
    const char* no_ipv6 = "0000:0000:0000:0000:0000:0000:0000:0000";
    start("vx3");
    // Without addrgenmode none the kernel could give eth1 a link-local IPv6 address by itself, and
    // the type would not be "N/A".
    sim::configure_network("link set dev eth1 addrgenmode none\naddress flush dev eth1\n");
    EXPECT_THAT(cim_facts(), ElementsAre("N/A", "0.0.0.0", "0.0.0.0", "0.0.0.0", no_ipv6));

    sim::configure_network("address add 192.0.2.2/25 dev eth1\nroute add default via 192.0.2.1\n");
    // The prefix /25 becomes 255.255.255.128. The gateway keeps the padding of its column in the
    // routing table, 16 characters in all.
    EXPECT_THAT(cim_facts(), ElementsAre("IPv4", "192.0.2.2", "255.255.255.128", "192.0.2.1       ", no_ipv6));

    sim::configure_network(
        "address add fe80::2/64 dev eth1 nodad\naddress add fd00::2/64 dev eth1 nodad\nroute add fd09::/64 via "
        "fd00::1\n");
    // Of the two IPv6 addresses the link-local fe80::2 is passed over. The gateway is found
    // although its route leads to fd09::/64 and is no default route.
    EXPECT_THAT(cim_facts(), ElementsAre("IPv4/v6", "fd00::2", "255.255.255.128", "192.0.2.1       ", "fd00::1"));
}

TEST_F(HostFacts, AChangedMacAddressIsReadBackAndARefusedOneFails) {
    start("vx3");
    const Function nic = function();
    sim::configure_network("link set dev eth1 mtu 9000\n");
    VOKA_get_nic_mtusize(nic);
    EXPECT_EQ(cached(*nic.group, "MTUSize"), "9000");

    EXPECT_EQ(VOKA_set_nic_macaddress(nic, "02-00-00-AB-00-07"), kSuccess);
    // A text that is no MAC address fails and leaves the cached value as the first call set it.
    EXPECT_EQ(VOKA_set_nic_macaddress(nic, "zz; ifconfig eth1 down"), kFailed);
    EXPECT_EQ(cached(*nic.group, "MACAddress"), "02-00-00-AB-00-07");
    VOKA_get_nic_macaddress(nic);
    // The lower-case letters show that the address was read from the interface, since the cached
    // one had capitals.
    EXPECT_EQ(cached(*nic.group, "MACAddress"), "02-00-00-ab-00-07");
}

TEST_F(HostFacts, TheAddressOriginComesFromTheFirstIfcfgFileThereIs) {
    start("vx3");
    Node& cim = subgroup(*function().group, "CIM");
    // The calls share one node, so a value from an earlier step stays until a reader replaces it.
    const auto origin = [&cim](const char* ipv4) {
        VOKA_get_address_origin(cim, "eth1", "02-AB", ipv4);
        return cached(cim, "AddressOrigin");
    };
    EXPECT_EQ(origin("0.0.0.0"), "Not Configured");
    EXPECT_EQ(origin("192.0.2.2"), "STATIC");
    sim::write_file("/etc/sysconfig/network/ifcfg-eth-id-02-ab", "BOOTPROTO=dhcp\n");
    EXPECT_EQ(origin("0.0.0.0"), "DHCP");
    sim::write_file("/etc/sysconfig/network/ifcfg-eth1", "BOOTPROTO=ibft\n");
    EXPECT_EQ(origin("0.0.0.0"), "DHCP") << "an unknown protocol changes nothing";
    // Each file written in this test goes before the ones already there, and this one in
    // network-scripts comes first of all.
    sim::write_file("/etc/sysconfig/network-scripts/ifcfg-eth1", "BOOTPROTO=static\n");
    EXPECT_EQ(origin("0.0.0.0"), "STATIC");
}

TEST_F(HostFacts, TheVersionOnFlashIsTheBracketedOneOrElseTheActiveOne) {
    start("vx3");
    for (const auto& [printed, on_flash] : {std::pair{"1.1 [2.2]", "2.2"}, {"1.1", "1.1"}}) {
        behave();
        // The report is patched before function() is called, because that call drops the
        // remembered one and lets the readers ask again.
        patch_driver_report("eth1", [printed](sim::DriverReport& report) { report.firmware = printed; });
        const Function nic = function();
        VOKA_get_activefirmware_version(nic);
        get_onflash_version(nic);
        EXPECT_EQ(cached(*nic.adapter, "ActiveFirmwareVersion"), "1.1");
        EXPECT_EQ(cached(*nic.adapter, "FirmwareVersionOnFlash"), on_flash);
    }

    behave();
    // With no report both readers fail, and the properties keep the 1.1 that the last turn of the
    // loop left in them.
    fail_driver_report("eth1");
    const Function nic = function();
    EXPECT_EQ(VOKA_get_activefirmware_version(nic), kFailed);
    EXPECT_EQ(get_onflash_version(nic), kFailed);
    EXPECT_EQ(cached(*nic.adapter, "ActiveFirmwareVersion"), "1.1");
    EXPECT_EQ(cached(*nic.adapter, "FirmwareVersionOnFlash"), "1.1");

    // Without a bracketed version, the adapter's own active version is copied, as its property shows it.
    behave();
    patch_driver_report("eth1", [](sim::DriverReport& report) { report.firmware = "7.7"; });
    set_prop_val(*nic.adapter, "ActiveFirmwareVersion", "6.6");
    // function() is called anew so that the 7.7 is really asked for. The older nic serves only to
    // reach the same adapter node.
    EXPECT_EQ(get_onflash_version(function()), kSuccess);
    EXPECT_EQ(cached(*nic.adapter, "FirmwareVersionOnFlash"), "6.6");
}

TEST_F(HostFacts, TheExpressLinkIsFoundForFunctionsOfBothKindsInAnyDomain) {
    // A domain other than 0 has to be part of the address given to lspci, or the device is not
    // found. It is set before publish() so that the whole host agrees on it.
    boot("vx3").adapter().pci_domain = 3;
    publish();
    start();
    EXPECT_THAT(VOKA_get_pci_express_data(function()), FieldsAre("8GT/s", "x8"));
    EXPECT_THAT(VOKA_get_pci_express_data(function("iSCSIPhysicalHBA0")), FieldsAre("8GT/s", "x8"));
}

TEST_F(HostFacts, AToolThatDidNotEndWellHasToldNothing) {
    // A shell reports a tool ended by signal 9 as 128 + 9 = 137.
    constexpr int kKilled = 128 + 9;
    struct Case {
        const char* tool;
        std::string printed;  // each ends in a line cut short, as a tool that was killed there leaves it
        std::function<std::string()> read;
        std::string whole;  // what the reader makes of the same text from a tool that ended well
        std::string nothing;
    };
    const auto cim = [] { return &subgroup(*function().group, "CIM"); };
    // The cut texts still parse, which is the danger: "mtu 90" may be the start of 9000 and "x1"
    // that of x16. Only the exit status tells that they are incomplete.
    const Case cases[] = {
        {"ifconfig *", "eth1: flags=4163<UP,BROADCAST,RUNNING,MULTICAST>  mtu 90",
         [] {
             const Function nic = function();
             VOKA_get_nic_mtusize(nic);
             return cached(*nic.group, "MTUSize");
         },
         "90", "0"},
        {"route -n",
         "Kernel IP routing table\nDestination     Gateway         Genmask         Flags Metric Ref    Use Iface\n"
         "0.0.0.0         192.0.2.99      0.0.0.0         UG    0      0        0 eth1",
         [&] {
             // cim() also goes through function(), so the remembered routing table is dropped
             // before the reader runs.
             VOKA_get_nic_gateway(function(), *cim());
             return cached(*cim(), "GateWay");
         },
         "192.0.2.99      ", "0.0.0.0"},
        {"ip -6 route show", "default via fd00::99 dev eth1",
         [&] {
             VOKA_get_nic_ipv6gateway(function(), *cim());
             return cached(*cim(), "IPv6GateWay");
         },
         "fd00::99", "0000:0000:0000:0000:0000:0000:0000:0000"},
        {"ethtool -S *", "NIC statistics:\n     link_down_reason: 1",
         [] {
             // driver_statistic() takes an interface name and no Function, so the remembered
             // answers have to be dropped by hand.
             forget_queries();
             return driver_statistic("eth1", "link_down_reason").value_or("none");
         },
         "1", "none"},
        {"lspci -s * -vvv", "\t\tLnkSta:\tSpeed 8GT/s, Width x1",
         [] { return VOKA_get_pci_express_data(function()).width; }, "x1", ""},
    };

    start("vx3");
    for (const Case& cut : cases) {
        // Success comes first and leaves the whole value in the tree. The failing runs must then
        // replace it, as with the MTU, which goes from 90 back to 0, and not merely leave it
        // alone.
        for (const int exit_status : {0, kKilled, 1}) {
            behave();
            replace_tool(cut.tool, [&](sim::ToolRun& run) {
                run.output = cut.printed;
                run.exit_status = exit_status;
            });
            EXPECT_EQ(cut.read(), exit_status == 0 ? cut.whole : cut.nothing) << cut.tool << " exits " << exit_status;
        }
    }
}

TEST_F(HostFacts, TheLogShowsWhatEachReaderAskedAndFound) {
    boot("vx3");
    sim::write_file("/etc/opt/voka/libvoka.conf", "VOKALogLevel 6\n");
    // A release that is in no list makes find_os_distribution() log both the text that it read and
    // that it was not found.
    sim::write_file(sim::kKernelReleaseFile, "9.9.9-unlisted");
    start();
    open_log();  // as a public call does
    const Function nic = function();
    Node& cim = subgroup(*nic.group, "CIM");
    VOKA_get_nic_mtusize(nic);
    VOKA_get_nic_macaddress(nic);
    VOKA_get_nic_ipaddress(nic, "IPv4");
    VOKA_get_nic_iftype(nic, cim);
    VOKA_get_nic_gateway(nic, cim);
    VOKA_get_nic_ipv6gateway(nic, cim);
    find_os_distribution();
    // The reader logs the matching line as it stands in the file, quotation marks included, and
    // not the lines around it.
    sim::write_file("/etc/sysconfig/network-scripts/ifcfg-eth1", "NAME=eth1\nBOOTPROTO=\"dhcp\"\nONBOOT=yes\n");
    VOKA_get_address_origin(cim, "eth1", "", "0.0.0.0");

    const std::string mac = sim::mac_text(adapter().nic(1).mac);
    // The lengths of 0 belong to an eth1 without addresses. The MAC address is expected twice,
    // first as the tool prints it and then with dashes.
    const std::vector<std::string> expected = {
        "cmd is ifconfig eth1",
        "VOKA_get_nic_macaddress:cmd = ifconfig eth1",
        "VOKA_get_nic_macaddress:MACAddress = " + mac,
        "VOKA_get_nic_macaddress:MAC = " + sim::mac_text(adapter().nic(1).mac, '-'),
        "VOKA_get_nic_ipaddress:if_type = IPv4",
        "VOKA_get_nic_ipaddress:ifname = eth1",
        "VOKA_get_nic_ipaddress:strlen(str) = 0 str = ",
        "VOKA_get_nic_iftype:strlen(ipv4) = 0 strlen(ipv6) = 0",
        "VOKA_get_nic_gateway:cmd = route -n",
        "cmd is ip -6 route show",
        "INFO:find_os_distribution: str = 9.9.9-unlisted",
        "INFO:find_os_distribution: 9.9.9-unlisted not found",
        "VOKA_get_address_origin:str = BOOTPROTO=\"dhcp\"",
    };
    const auto log = log_entries();
    // Contains() compares whole entries but allows others between them, in whatever order they
    // come.
    for (const std::string& entry : expected) EXPECT_THAT(log, testing::Contains(entry));
}

}  // namespace
}  // namespace voka::test
