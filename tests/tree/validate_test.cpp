/*
 * Runs voka_validate on texts for each kind of rule and compares the verdict: 0 accepts, 6 is a
 * wrong form or choice, 7 a number out of range, 8 a wrong length. An accepted IPv6 address is
 * also rewritten in place, which the last test checks.
 */
#include "tree/validate.hpp"

#include <gtest/gtest.h>

namespace voka {
namespace {

void expect_verdict(Status verdict, const Rule& rule, std::initializer_list<const char*> texts) {
    for (std::string text : texts) EXPECT_EQ(voka_validate(text, rule), verdict) << '"' << text << '"';
}

TEST(Validation, StringsAndLists) {
    expect_verdict(0, text(3, 4), {"abc", "a  d"});
    expect_verdict(8, text(3, 4), {"", "ab", "abcde"});
    // Choices are split at commas with their spaces kept, so " b" matches where "b" does not, and
    // the trailing comma admits an empty text.
    expect_verdict(0, one_of("True, b,", 0, 0), {"TRUE", " b", ""});
    expect_verdict(6, one_of("True, b", 0, 0), {"Tru", "b", "", "True, b"});
}

TEST(Validation, Integers) {
    // "0144" is octal for 100 and just fits, while "0x65" below is 101 and does not. 4294967296 is
    // 2^32, which would pass as 0 if it wrapped.
    expect_verdict(0, integer(0, 100), {"100", "0x10", "0144", " 5", "+5"});
    expect_verdict(7, integer(0, 100), {"101", "-1", "0x65", "4294967296", "99999999999999999999999"});
    expect_verdict(6, integer(0, 100), {"", " ", "08", "5 ", "0x", "\n5", "five"});
    expect_verdict(7, integer(1, 0), {"0", "1"});
}

TEST(Validation, Ipv4AddressesAndMasks) {
    expect_verdict(0, ip_address(0, 0), {"192.168.1.10", "224.0.0.1", "01.02.03.04"});
    expect_verdict(6, ip_address(0, 0),
                   {"0.0.0.0", "127.0.0.1", "255.1.1.1", "1.2.3", "1.2.3.4.5", "1.2.3.256", "1..2.3", "1.2.3.",
                    "-1.2.3.4", "1.2.3.4 ", "1.2.\n3.4", "0001.002.003.004", "1:"});
    expect_verdict(0, subnet_mask(0, 0), {"255.255.255.0", "255.255.255.255", "128.0.0.0"});
    expect_verdict(6, subnet_mask(0, 0),
                   {"0.0.0.0", "255.0.255.0", "255.255.255.1", "255.255.255.0.0", "255.255..0", "255.255.255.",
                    "255.255.255.0x", "255.255.255.0a", "255.x.0.0"});
}

TEST(Validation, Ipv6AddressesTakeTheirFullForm) {
    const std::pair<std::string, const char*> cases[] = {
        {"fe80::1", "FE80:0000:0000:0000:0000:0000:0000:0001"},
        {"1::", "0001:0000:0000:0000:0000:0000:0000:0000"},
        {"1:2:3:4:5:6::", "0001:0002:0003:0004:0005:0006:0000:0000"},
        {"1:2:3:4:5:6::7", "0001:0002:0003:0004:0005:0006:0000:0007"},
        {"1:2:3:4:5:6:7:", "0001:0002:0003:0004:0005:0006:0007:0000"},
    };
    // Copies each text, because validation overwrites it with the full form.
    for (auto [text, full] : cases) {
        EXPECT_EQ(voka_validate(text, ip_address(0, 0)), 0) << text;
        EXPECT_EQ(text, full);
    }
    // Seven groups with "::" are refused, though a single colon after seven stands for a last zero
    // group. Nor may "::" open an address.
    expect_verdict(6, ip_address(0, 0),
                   {"::1", "::", "1:2:3:4:5:6:7::", "1:2:3:4::5:6:7:8", "1:2:3:4:5:6:7:8:9", "1::2::3", "1:::2",
                    "ABCDE::1", "00001::1", "1:2:3", "1::ffff:1.2.3.4", "g::1"});
}

}  // namespace
}  // namespace voka
