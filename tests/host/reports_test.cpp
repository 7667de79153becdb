// What the host's tools print, in old versions and in new ones.

#include <gmock/gmock.h>
#include <linux/ethtool.h>

#include <algorithm>
#include <cstring>

#include "host/distribution.hpp"
#include "host/drivers.hpp"
#include "host/ethtool.hpp"
#include "host/express_link.hpp"
#include "host/network.hpp"
#include "host/virtual_functions.hpp"

namespace voka {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;

TEST(Reports, TheDriverTellsItsNameAndBothFirmwareVersions) {
    // Copies the texts without a terminator of their own. Short ones end at the zeros of the
    // cleared structure; one that fills its field has no end mark.
    const auto answer = [](std::string_view driver, std::string_view version, std::string_view firmware,
                           std::string_view bus_info) {
        ethtool_drvinfo info{};
        std::memcpy(info.driver, driver.data(), std::min(driver.size(), sizeof info.driver));
        std::memcpy(info.version, version.data(), std::min(version.size(), sizeof info.version));
        std::memcpy(info.fw_version, firmware.data(), std::min(firmware.size(), sizeof info.fw_version));
        std::memcpy(info.bus_info, bus_info.data(), std::min(bus_info.size(), sizeof info.bus_info));
        return DriverInfo::parse(info);
    };
    // The version ends at the space, the bracketed part becomes the version on flash, and the bus
    // address is read as hexadecimal: 0a is bus 10.
    EXPECT_THAT(answer("rvnic", "12.0 (beta)", "11.4.1 [12.0.2]", "0001:0a:00.3"),
                FieldsAre("rvnic", "12.0", "11.4.1", "12.0.2", "0001:0a:00.3", PciAddress{1, 10, 0, 3}));
    // Without brackets there is no version on flash, and an address without a domain belongs to
    // domain 0.
    EXPECT_THAT(answer("", "", "11.4.1", "04:00.1"),
                FieldsAre("", "", "11.4.1", "", "04:00.1", PciAddress{0, 4, 0, 1}));
    EXPECT_EQ(answer("veth", "1.0", "", "").address, std::nullopt);
    // A driver that fills a field to its end leaves no terminator: the next field is not part of it.
    EXPECT_THAT(answer(std::string(32, 'd'), "1.0", "", ""), FieldsAre(std::string(32, 'd'), "1.0", "", "", "", _));
}

TEST(Reports, EthtoolTellsTheLink) {
    EXPECT_THAT(LinkSettings::parse("Settings for eth0:\n\tSpeed: 10000Mb/s\n\tPHYAD: 1\n\tLink detected: yes\n"),
                FieldsAre(10000, 1, true));
    // A speed that is no number and an address of -1 both count as not known. The link is down,
    // although a "yes" follows later in the line.
    EXPECT_THAT(LinkSettings::parse("\tSpeed: Unknown!\n\tPHYAD: -1\n\tLink detected: no (yes, really)\n"),
                FieldsAre(std::nullopt, std::nullopt, false));
}

TEST(Reports, IpListsVirtualFunctionsInBothForms) {
    // Three traps stand before the real entries: an interface called vf0, a master called vf, and
    // an alias that reads "vf 9". Only functions 1 and 10 may come out. The first has its address
    // behind MAC, the second behind link/ether, and what a line does not tell stays empty.
    EXPECT_THAT(parse_virtual_functions(
                    "4: vf0: <BROADCAST,UP> mtu 1500 master vf state UP\n"
                    "    link/ether 02:00:00:00:00:01 brd ff:ff:ff:ff:ff:ff\n"
                    "    alias vf 9 of nine\n"
                    "    vf 1 MAC 02:00:00:00:00:02, vlan 7, tx rate 100 (Mbps), link-state disable\n"
                    "    vf 10     link/ether 02:00:00:00:00:03 brd ff:ff:ff:ff:ff:ff, link-state auto, trust off\n"),
                ElementsAre(FieldsAre(1, "02:00:00:00:00:02", "7", "100", "disable"),
                            FieldsAre(10, "02:00:00:00:00:03", "", "", "auto")));
}

TEST(Reports, IfconfigIsUnderstoodInBothFormats) {
    // The older format. The global IPv6 address is expected, although the link-local one is listed
    // first.
    EXPECT_THAT(InterfaceConfig::parse("eth0      Link encap:Ethernet  HWaddr 02:AB:00:00:00:01  \n"
                                       "          inet addr:10.0.0.2  Bcast:10.0.0.255  Mask:255.255.255.0\n"
                                       "          inet6 addr: fe80::1/64 Scope:Link\n"
                                       "          inet6 addr: fd00::2/64 Scope:Global\n"
                                       "          UP BROADCAST RUNNING MULTICAST  MTU:9000  Metric:1\n"),
                FieldsAre(true, 9000, "02:AB:00:00:00:01", "10.0.0.2", "255.255.255.0", "fd00::2/64"));
    // The newer format, with an interface named like the label of the hardware address. Its flags
    // hold neither UP nor RUNNING, so the first field is false, and a link-local address is given
    // when there is no other.
    EXPECT_THAT(InterfaceConfig::parse("ether: flags=4098<BROADCAST,MULTICAST>  mtu 1500\n"
                                       "        inet6 fe80::1  prefixlen 64  scopeid 0x20<link>\n"
                                       "        ether 02:ab:00:00:00:01  txqueuelen 1000  (Ethernet)\n"),
                FieldsAre(false, 1500, "02:ab:00:00:00:01", "", "", "fe80::1"));
    EXPECT_THAT(InterfaceConfig::parse(""), FieldsAre(false, 0, "", "", "", ""));
}

TEST(Reports, AGatewayBelongsToItsOwnInterface) {
    const char* routes =
        "Destination     Gateway         Genmask         Flags Metric Ref    Use Iface\n"
        "0.0.0.0         192.0.2.1       0.0.0.0         UG    0      0        0 eth10\n"
        "10.0.0.0        0.0.0.0         255.0.0.0       U     0      0        0 eth1\n"
        "172.16.0.0      10.0.0.0        255.255.0.0     UG    0      0        0 eth1\n"
        "172.17.0.0      10.0.0.9        255.255.0.0     UG    0      0        0 eth1\n";
    EXPECT_EQ(parse_gateway(routes, "eth1"), "10.0.0.0        ");
    EXPECT_EQ(parse_gateway(routes, "eth"), "");

    const char* ipv6_routes =
        "default via fd10::1 dev eth10\nfd01::/64 dev eth1 proto kernel\nfd02::/64 via fd01::1 dev eth1\n";
    // The default route belongs to eth10 and the first route of eth1 has no "via", which leaves
    // fd01::1.
    EXPECT_EQ(parse_ipv6_gateway(ipv6_routes, "eth1"), "fd01::1");
    EXPECT_EQ(parse_ipv6_gateway(ipv6_routes, "eth"), "");
}

TEST(Reports, AnAliasIsNotTakenForItsInterface) {
    // The counter may follow the colon without a space. Cutting at the last colon fits all lines:
    // eth0:12345678 gives eth0, and eth0:1: gives the alias eth0:1. The two heading lines hold no
    // colon and give no name.
    EXPECT_THAT(parse_interface_names("Inter-| Receive\n face |bytes\n    lo: 1 2\n  eth0:12345678 2\neth0:1: 0 0\n"),
                ElementsAre("lo", "eth0", "eth0:1"));
}

TEST(Reports, TheBootProtocolIsTheOneInForce) {
    // Quotes and upper case make no difference, and a line that is commented out does not count.
    // The "dhcp" in a comment behind the value, or in the next line after an empty value, must not
    // be taken for the protocol. A value that is set but not known gives other, not none.
    const std::pair<const char*, BootProtocol> cases[] = {
        {"DEVICE=eth0\nBOOTPROTO=\"dhcp\"\n", BootProtocol::dhcp},
        {"#BOOTPROTO=dhcp\nBOOTPROTO='STATIC'", BootProtocol::fixed},
        {"BOOTPROTO=none   # was dhcp\n", BootProtocol::none},
        {"DEVICE=dhcp0\n", BootProtocol::none},
        {"BOOTPROTO=\nDEVICE=dhcp0\n", BootProtocol::none},
        {"BOOTPROTO=ibft\n", BootProtocol::other},
    };
    for (const auto& [ifcfg, protocol] : cases) EXPECT_EQ(parse_boot_protocol(ifcfg), protocol) << ifcfg;
}

TEST(Reports, AModuleIsLoadedOnlyUnderItsWholeName) {
    // Only the first column names loaded modules: rvnic is merely the start of rvnic_test, and
    // de2diziv appears only as a user of libiscsi.
    const char* modules = "Module  Size  Used by\nrvnic_test  1  0\nlibiscsi  2  1 de2diziv\nri2rov  3  0\n";
    EXPECT_TRUE(lists_module(modules, "ri2rov"));
    EXPECT_FALSE(lists_module(modules, "rvnic"));
    EXPECT_FALSE(lists_module(modules, "de2diziv"));
    EXPECT_THAT(ModuleInfo::parse("filename: /external/x.ko\nsupported: yes\ndescription: Driver version 4.6 final\n"),
                FieldsAre(false, "4.6"));
}

TEST(Reports, LspciTellsTheNegotiatedLinkAndNotThePossibleOne) {
    // LnkCap tells what the port could do and LnkSta2 has no speed or width, so LnkSta alone
    // counts, without its "(downgraded)" remarks.
    EXPECT_THAT(ExpressLink::parse("\t\tLnkCap:\tPort #0, Speed 8GT/s, Width x8\n"
                                   "\t\tLnkSta:\tSpeed 5GT/s (downgraded), Width x4 (downgraded)\n"
                                   "\t\tLnkSta2: Current De-emphasis Level: -6dB\n"),
                FieldsAre("5GT/s", "x4"));
    // In this form both lines begin with "Link:", and the word "Supported" marks the one to pass
    // over.
    EXPECT_THAT(ExpressLink::parse("\t\tLink: Supported Speed 5Gb/s, Width x16\n\t\tLink: Speed 2.5Gb/s, Width x8\n"),
                FieldsAre("2.5Gb/s", "x8"));
}

TEST(Reports, TheFirstMatchingReleaseNamesTheDistribution) {
    const std::pair<const char*, int> cases[] = {
        {"3.10.0-123.el7", 17},       {"3.10.0+0", 18}, {"2.6.32.12-0.7.1.xs5.6", 9},
        {"2.6.32.12-0.7-default", 4}, {"6.1.0-9", -1},
    };
    for (const auto& [release, code] : cases) EXPECT_EQ(distribution_of(release), code) << release;
}

}  // namespace
}  // namespace voka
