/*
 * Checks that reads, writes and bit operations on raw bytes stay within their bounds, with offsets
 * and counts large enough to wrap around if they were simply added.
 */
#include "base/bytes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace voka {
namespace {

constexpr std::array<u8, 5> kImage = {1, 2, 3, 4, 5};

TEST(ByteView, NoOffsetOrCountLeadsOutside) {
    const ByteView view(kImage);
    EXPECT_EQ(view.read<le32>(1), 0x05040302U);
    EXPECT_FALSE(view.read<le32>(2));
    // Two bytes are left at offset 3, and the missing upper ones count as zero.
    EXPECT_EQ(view.read_padded<le32>(3), 0x0504U);
    EXPECT_EQ(view.read_padded<le32>(UINT64_MAX), 0U);
    EXPECT_TRUE(view.slice(5, 0));
    EXPECT_FALSE(view.slice(2, UINT64_MAX));
    EXPECT_FALSE(view.slice(UINT64_MAX, 2));
    EXPECT_EQ(view.records<le16>(0, UINT64_MAX), (std::vector<le16>{0x0201, 0x0403}));
    // With a step of 3, records start at 0 and 3; the count of 9 is cut to the two that fit.
    EXPECT_EQ(view.records<le16>(0, 9, 3), (std::vector<le16>{0x0201, 0x0504}));
}

TEST(Image, AStoreThatDoesNotFitChangesNothing) {
    auto image = kImage;
    EXPECT_THROW(store(image, 2, le32(0)), std::out_of_range);
    EXPECT_EQ(image, kImage);
    store(image, 3, be16(0xAABB));
    EXPECT_EQ(to_hex(image, " "), "01 02 03 aa bb");
}

TEST(TextField, IsReadAtFullWidthButAlwaysWrittenTerminated) {
    char field[] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(text_of(field), "abcd");
    set_text(field, "wxyz");
    EXPECT_EQ(text_of(field), "wxy");
    set_text(field, "q");
    EXPECT_EQ(std::string_view(field, 4), std::string_view("q\0\0\0", 4));
}

TEST(BitField, LeavesItsNeighboursAlone) {
    // Only the low 8 bits of 0xFABC are used: BC, moved up by 4.
    EXPECT_EQ(with_bits(0xF0000000, 4, 8, 0xFABC), 0xF0000BC0);
    EXPECT_EQ(with_bits(1, 0, 32, 0xFFFFFFFE), 0xFFFFFFFE);
    EXPECT_EQ(bits(0x12'3456789A, 8, 32), 0x12345678U);
}

}  // namespace
}  // namespace voka
