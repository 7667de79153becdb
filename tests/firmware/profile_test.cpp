// The walk over a profile's descriptors, whose counts and lengths come from the firmware.
#include "firmware/profile.hpp"

#include <gtest/gtest.h>

namespace voka {
namespace {

struct Listed {
    u8 type;
    u8 length;
};

/// Each descriptor is of the function 0x100 plus its position.
Buffer reply_of(u16 count, const std::vector<Listed>& descriptors, std::size_t size) {
    // The spare 256 bytes let descriptors be written past the wanted size. The resize at the end
    // then cuts the reply off, even in the middle of a descriptor.
    Buffer reply(size + 256);
    // The top bit is set beside the count. A walk that took it as part of the number would find
    // two descriptors in "fewer counted".
    store(reply, 0, le32{0x80000000U | count});
    std::size_t offset = 4;
    u16 number = 0x100;
    for (const auto [type, length] : descriptors) {
        store(reply, offset, DescriptorHeader{type, length});
        // The bits of 0xfc00 lie above the function number, and pf_number() must drop them: 0xfd00
        // reads as 0x100.
        store(reply, offset + 6, le16{static_cast<u16>(0xfc00 | number++)});
        offset += length;
    }
    reply.resize(size);
    return reply;
}

TEST(ProfileWalk, TakesOnlyWholeDescriptorsThatAreCounted) {
    // Two descriptors of 88 bytes after the 4-byte count end at 180, so 179 loses the second. A
    // length of 0 has to end the walk, since it would not move on.
    const struct {
        const char* what;
        u16 count;
        std::vector<Listed> descriptors;
        std::size_t size;
        std::vector<unsigned> found;
    } cases[] = {
        {"none counted", 0, {{0x50, 88}}, 400, {}},
        {"fewer counted", 1, {{0x50, 88}, {0x51, 88}}, 400, {0x100}},
        {"unknown and longer ones", 3, {{0x70, 20}, {0x50, 100}, {0x51, 88}}, 400, {0x101, 0x102}},
        {"a short one", 2, {{0x51, 40}, {0x52, 88}}, 400, {0x101}},
        {"no length", 0xffff, {{0x50, 88}, {0x51, 0}}, 400, {0x100}},
        {"one byte missing", 0xffff, {{0x50, 88}, {0x51, 88}}, 179, {0x100}},
        {"an exact fit", 0xffff, {{0x50, 88}, {0x51, 88}}, 180, {0x100, 0x101}},
        {"no header", 1, {}, 2, {}},
    };
    for (const auto& one : cases) {
        const Profile profile(reply_of(one.count, one.descriptors, one.size));
        std::vector<unsigned> found;
        for (const ResourceDescriptor& descriptor : profile.descriptors()) found.push_back(descriptor.pf_number());
        EXPECT_EQ(found, one.found) << one.what;
    }
}

}  // namespace
}  // namespace voka
