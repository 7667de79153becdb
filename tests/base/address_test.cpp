/*
 * Checks how text becomes IPv4, IPv6, MAC and PCI addresses and iSCSI names, and how some of them
 * are written back. The tests are independent, need no simulated host, and mostly pair a few
 * accepted forms with a list of near misses. Several accepted forms are looser than usual, such as
 * an empty group that counts as zero, and the cases pin down exactly where that is allowed.
 */
#include "base/address.hpp"

#include <gtest/gtest.h>

namespace voka {
namespace {

TEST(Ipv4Text, IsFourGroupsAndNothingElse) {
    // A leading zero does not make a group octal: "010" is 10, not 8.
    EXPECT_EQ(validateIPAddress("192.168.010.1", AddressType::any), (Ipv4{192, 168, 10, 1}));
    // An empty group counts as 0 at the start, but the list below refuses one in the middle or at
    // the end.
    EXPECT_EQ(validateIPAddress(".1.2.3", AddressType::any), (Ipv4{0, 1, 2, 3}));
    // The last text ends in 2^32 + 1, which would pass as 1 if the group wrapped around in 32
    // bits.
    for (const char* text : {"", "1.2.3", "1.2.3.4.5", "1..2.3", "1.2.3.", "1.2.3.256", "1.2.3.4 ", "1.2.3.-4",
                             "1.2.3.0x4", "192.168.100.1001", "1.2.3.4294967297"}) {
        EXPECT_FALSE(validateIPAddress(text, AddressType::any)) << text;
    }
}

TEST(Ipv4Text, MustSuitItsPurpose) {
    const struct {
        AddressType type;
        std::vector<const char*> valid;
        std::vector<const char*> invalid;
    } cases[] = {
        {AddressType::nonzero, {"0.0.0.1", "255.255.255.255"}, {"0.0.0.0"}},
        {AddressType::host, {"0.1.2.3", "10.0.0.0", "224.0.0.1"}, {"0.0.1.2", "127.0.0.1", "255.1.1.1"}},
        {AddressType::strict_host, {"10.0.0.1"}, {"10.0.0.0", "10.0.0.255", "127.0.0.1"}},
        {AddressType::unicast, {"223.0.0.0", "248.0.0.1"}, {"224.0.0.1", "247.0.0.1", "10.0.0.255"}},
        {AddressType::any, {"0.0.0.0"}, {}},
        {AddressType::subnet_mask,
         {"128.0.0.0", "255.255.254.0", "255.255.255.255"},
         {"0.0.0.0", "255.0.255.0", "255.192.128.0", "255.255.253.0"}},
    };
    for (const auto& [type, valid, invalid] : cases) {
        for (const char* text : valid) EXPECT_TRUE(validateIPAddress(text, type)) << text;
        for (const char* text : invalid) EXPECT_FALSE(validateIPAddress(text, type)) << text;
    }
}

TEST(Ipv6Text, IsRewrittenInFull) {
    // The double colon fills up to eight groups: "1:2::3:4" has four, so four zero groups go in
    // the middle. A single colon at the end stands for one last zero group.
    const std::pair<std::string, const char*> cases[] = {
        {"fe80::1", "FE80:0000:0000:0000:0000:0000:0000:0001"},
        {"FE80::", "FE80:0000:0000:0000:0000:0000:0000:0000"},
        {"1:2::3:4", "0001:0002:0000:0000:0000:0000:0003:0004"},
        {"1:2:3::5:6:7:8", "0001:0002:0003:0000:0005:0006:0007:0008"},
        {"1:2:3:4:5:6:7:", "0001:0002:0003:0004:0005:0006:0007:0000"},
    };
    // The pair is copied because the call rewrites its argument in place.
    for (auto [text, full] : cases) {
        EXPECT_EQ(validateIPv6Address(text), kSuccess) << full;
        EXPECT_EQ(text, full);
    }
    // A double colon must stand for at least one group, so it is refused beside eight written
    // ones. It is also refused at the very start.
    for (std::string text : {"", "::1", "1::2::3", "1:::2", "1:2:3", "1:2:3:4:5:6:7:8:9", "1:2:3:4::5:6:7:8",
                             "1:2:3:4:5:6:7:abcde", "1::00001", "fe80::g", "fe80::1%eth0"}) {
        EXPECT_EQ(validateIPv6Address(text), VOKA_STATUS_INVALID_VALUE) << text;
    }
}

TEST(Ipv6Text, ShortFormLeavesOutTheFirstRunOfZerosAndReadsBack) {
    EXPECT_EQ(U8IPv6ToStr({}), "");
    // The first run wins even if a later one is longer: in "1::3:0:0:0:7:0" one zero group is left
    // out and the three after the 3 stay. "0::1" keeps its first zero because the parser refuses a
    // leading double colon.
    for (const char* text :
         {"2001:db8::1", "0::1", "fe80:1::", "1:2:3:4:5:6:7:", "1::3:0:0:0:7:0", "1:2:3:4:5:6:7:8"}) {
        EXPECT_EQ(U8IPv6ToStr(parse_ipv6(text).value()), text);
    }
}

TEST(MacText, IsSixHexadecimalGroups) {
    EXPECT_EQ(validateMACAddress("00-1a:2B-3-44:ff"), (Mac{0x00, 0x1A, 0x2B, 0x03, 0x44, 0xFF}));
    // The empty second group is read as 0, whereas an empty last group is refused below.
    EXPECT_EQ(validateMACAddress("1--3-4-5-6"), (Mac{1, 0, 3, 4, 5, 6}));
    for (const char* text : {"", "00-11-22-33-44", "00-11-22-33-44-", "0-1-2-3-4-5-6", "00-11-22-33-44-55-66",
                             "GG-11-22-33-44-55", "1G-11-22-33-44-55", "100-1-2-3-4-5"}) {
        EXPECT_FALSE(validateMACAddress(text)) << text;
    }
}

TEST(IscsiName, IsLoweredOrRefusedWithAdvice) {
    EXPECT_EQ(validateISCSIName("IQN.2004-01.com.Example:Disk"), "iqn.2004-01.com.example:disk");
    EXPECT_EQ(validateISCSIName(std::string(223, 'a')), std::string(223, 'a'));
    for (const std::string& name : {std::string(), std::string(224, 'a'), std::string("a_b"), std::string("a b")}) {
        // The status is cleared for each name, so that the 30 comes from this call and not from
        // the name before.
        reset_last_status();
        EXPECT_FALSE(validateISCSIName(name)) << name;
        EXPECT_EQ(last_status_code(), 30);
    }
}

TEST(PciAddressText, HasAnOptionalDomain) {
    EXPECT_EQ(PciAddress::parse("04:1f.1"), (PciAddress{0, 4, 0x1F, 1}));
    EXPECT_EQ(PciAddress::parse("10000:A4:00.7").value().text(), "10000:a4:00.7");
    // Device 20 is past the highest, 1f, and bus 100 is past ff, both in hexadecimal.
    for (const char* text : {"", "N/A", "04:00", "00.1", "04:20.0", "100:00.0", "0:0:04:00.1", "04:00.1/.."}) {
        EXPECT_FALSE(PciAddress::parse(text)) << text;
    }
}

}  // namespace
}  // namespace voka
