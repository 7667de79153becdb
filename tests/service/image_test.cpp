#include "service/update/image.hpp"

#include <gtest/gtest.h>

#include "service/images.hpp"

namespace voka::test {
namespace {

TEST(FirmwareImage, AFileServesTheRevisionsOfItsClass) {
    const struct {
        char generation;
        unsigned asic_support;
        std::vector<unsigned> served, refused;
    } cases[] = {
        {'3', 0, {0, 15}, {16, 17}}, {'3', 32, {15}, {16}},     {'3', 16, {15, 16}, {17}}, {'3', 17, {0, 16, 255}, {}},
        {'4', 16, {0, 16}, {17}},    {'4', 17, {17}, {18, 32}}, {'4', 32, {32}, {33}},     {'4', 5, {0}, {1, 5}},
    };
    for (const auto& file : cases) {
        const std::string bytes = Tfi{file.generation, file.asic_support}.bytes();
        const TfiType type = VOKA_get_tfi_type(text_bytes(bytes), Chip::zephrin);
        SCOPED_TRACE(testing::Message() << file.generation << ' ' << file.asic_support);
        EXPECT_EQ(type.chip, file.generation == '3' ? Chip::vx3 : Chip::zephrin);
        for (const unsigned revision : file.served) EXPECT_TRUE(type.serves_revision(revision)) << revision;
        for (const unsigned revision : file.refused) EXPECT_FALSE(type.serves_revision(revision)) << revision;
    }
}

TEST(FirmwareImage, TheDirectoryIsAlignedAndWhole) {
    const auto is_found = [](std::size_t offset, std::size_t cut) {
        const std::string file = Tfi{.entries = {{160, 0, 32}}, .area_size = 0, .directory_offset = offset}.bytes();
        return tfi_contents(text_bytes(file).first(file.size() - cut), Chip::zephrin).has_value();
    };
    EXPECT_TRUE(is_found(0, 0));
    EXPECT_TRUE(is_found(96, 0));
    EXPECT_FALSE(is_found(96, 1));
    EXPECT_FALSE(is_found(48, 0));
}

TEST(FirmwareImage, NoTruncationGoesUnnoticed) {
    const std::string tfi = Tfi{.entries = {{160, 2400, 64}, {1, 2464, 36, 5}}, .area_size = 2500}.bytes();
    const std::string object = object_file(300).string();
    ASSERT_TRUE(tfi_contents(text_bytes(tfi), Chip::zephrin) && process_obj_file(text_bytes(object)));
    for (std::size_t size = 0; size < tfi.size(); ++size) {
        EXPECT_FALSE(tfi_contents(text_bytes(tfi).first(size), Chip::zephrin)) << size;
    }
    for (std::size_t size = 0; size < object.size(); ++size) {
        EXPECT_FALSE(process_obj_file(text_bytes(object).first(size))) << size;
    }
}

TEST(FirmwareImage, AVx2FileMayStateLessThanItsLengthOrBeAChunk) {
    const auto is_whole = [](const std::string& file) { return is_whole_vx2_file(text_bytes(file)); };
    const sim::Image file(vx2_tfi());
    EXPECT_TRUE(is_whole(with_word(file, 56, 0)));
    EXPECT_TRUE(is_whole(with_word(file, 56, file.size() - 96)));
    // Then only what follows the directory can be flashed.
    const std::size_t directory_end = 96 + 0x40000 + 2256;
    EXPECT_FALSE(is_whole(with_word(sim::Image(file.string().substr(0, directory_end)), 56, 0)));
    EXPECT_TRUE(is_whole(with_word(sim::Image(file.string().substr(0, directory_end + 1)), 56, 0)));

    const sim::Image part(with_word(file, 56, 2 * file.size()));
    EXPECT_FALSE(is_whole(with_word(part, 64, 1)));
    EXPECT_TRUE(is_whole(with_word(part, 64, 2)));
}

TEST(FirmwareImage, AnObjectHeaderNeedsHalfItsMagicInEitherByteOrder) {
    sim::Image big_endian = object_file(0x200);
    big_endian.put_bytes(0, sim::Bytes{0, 0, 2, 0, 0xFE, 0xAA, 0, 1, 0xF7, 1, 0, 0});
    const std::pair<std::string, bool> cases[] = {
        {object_file(184).string(), true},
        {big_endian.string(), true},
        {with_word(object_file(), 4, 0xFEAA7777), true},
        {with_word(object_file(), 4, 0x77770001), true},
        {with_word(object_file(), 4, 0x77777777), false},
        {with_word(object_file(), 8, 0xF6010000), false},
        {object_file().string() + "x", false},
    };
    for (const auto& [file, valid] : cases)
        EXPECT_EQ(process_obj_file(text_bytes(file)), valid) << to_hex(text_bytes(file).first(12));
}

}  // namespace
}  // namespace voka::test
