/*
 * Checks that parse_number accepts a text only as a whole, that leading_int reads the number a
 * text begins with, and that both stop at their type's limits.
 */
#include "base/number.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace voka {
namespace {

TEST(Number, MustBeTheWholeText) {
    EXPECT_EQ(parse_number(" -010"), -10);
    EXPECT_EQ(parse_number("010", Base::detect), 8);
    EXPECT_EQ(parse_number("0x1f", Base::hex), 31);
    for (const char* text : {"", " ", "-", "1 ", "1f", "0x10"}) EXPECT_FALSE(parse_number(text)) << text;
    // The octal escape ends after three digits, so the view holds '1', a null and '2', and the
    // null must not end the text early.
    EXPECT_FALSE(parse_number(std::string_view("1\0002", 3)));
}

TEST(Number, SaturatesInsteadOfWrapping) {
    // This is 2^64 + 1 and the next is 2^32 + 1; both would wrap to a plausible 1.
    EXPECT_EQ(parse_number("18446744073709551617"), INT64_MAX);
    EXPECT_EQ(leading_int("4294967297Mb/s"), INT_MAX);
    EXPECT_EQ(leading_int("-4294967297"), INT_MIN);
    EXPECT_EQ(leading_int("N/A"), 0);
}

}  // namespace
}  // namespace voka
