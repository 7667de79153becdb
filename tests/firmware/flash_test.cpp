/*
 * Writes images of chosen sizes to simulated flash and checks how they are cut into commands, how
 * a refusal ends the write and when component details reach the caller. write() fills the shared
 * image and clears the request history. chunks() reads that history back and compares the joined
 * data with the image, so it must follow the write that it judges.
 */
#include "firmware/flash.hpp"

#include <gmock/gmock.h>

#include "firmware/fixture.hpp"

namespace voka::test {
namespace {

class Flash : public Firmware {
protected:
    /// Operation, length and offset.
    using Chunks = std::vector<std::tuple<u32, u32, u32>>;

    void SetUp() override { boot("vx3"); }

    int write(std::size_t size, ChunkOffsets offsets = ChunkOffsets::fixed, u32 component = 9) {
        image.resize(size);
        // 251 does not divide the chunk size, so swapped or repeated chunks spoil the comparison:
        // the second chunk starts with 32768 % 251 = 138, not 0.
        for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<u8>(i % 251);
        clear_history();
        return ioctl_upgrade_flash(nic(), component, 0x100, image, offsets);
    }

    /// The chunks of the last write, which must add up to the image.
    Chunks chunks() {
        Chunks seen;
        std::string data;
        for (const sim::Request& request : requests(1, 7)) {
            // The payload keeps its full size even for a chunk of one byte. The length at byte 8
            // tells how much of the data from byte 16 on counts.
            EXPECT_EQ(request.payload.size(), 32788U);
            EXPECT_EQ(request.payload.u32(4), 9U);
            seen.emplace_back(request.payload.u32(0), request.payload.u32(8), request.payload.u32(12));
            data += request.payload.string().substr(16, request.payload.u32(8));
        }
        EXPECT_TRUE(data == sim::Image(image).string());
        return seen;
    }

    sim::Bytes image;
};

TEST_F(Flash, OnlyTheLastChunkStartsTheWrite) {
    accept(flashrom_write);
    EXPECT_EQ(write(0), 0);
    EXPECT_EQ(chunks(), Chunks{});
    EXPECT_EQ(write(32768), 0);
    EXPECT_EQ(chunks(), (Chunks{{1, 32768, 0x100}}));
    EXPECT_EQ(write(32769), 0);
    EXPECT_EQ(chunks(), (Chunks{{2, 32768, 0x100}, {1, 1, 0x100}}));
    // 65540 is 2 * 32768 + 4, and advancing offsets grow by 0x8000 a chunk: 0x100, 0x8100,
    // 0x10100.
    EXPECT_EQ(write(65540, ChunkOffsets::advancing), 0);
    EXPECT_EQ(chunks(), (Chunks{{2, 32768, 0x100}, {2, 32768, 0x8100}, {1, 4, 0x10100}}));
}

TEST_F(Flash, ARefusalEndsTheWriteAtItsChunk) {
    const struct {
        unsigned status, additional, component;
        int result;
    } cases[] = {{23, 86, 9, 336}, {23, 87, 9, 337}, {23, 0, 9, 23}, {66, 0, 9, 66}, {1, 77, 9, 1}, {1, 77, 23, 0}};
    for (const auto& refusal : cases) {
        behave();
        replace(1, 7, [&, seen = 0](sim::Request& request) mutable {
            if (++seen == 2) request.fail(refusal.status, refusal.additional);
        });
        // 100000 bytes need four chunks, three of 32768 and one of 1696. Two requests therefore
        // show that nothing follows the refused second chunk, even for component 23, where the
        // result is 0.
        EXPECT_EQ(write(100'000, ChunkOffsets::fixed, refusal.component), refusal.result);
        EXPECT_EQ(requests().size(), 2U);
    }
}

TEST_F(Flash, WithoutAnAnswerNothingSucceeds) {
    // Set without once(), the failure meets both calls below, which report it with different
    // values.
    fail_driver_call(EIO);
    FLASHROM_DETAILS_PARAMS details{};
    EXPECT_EQ(write(10), VOKA_STATUS_ARM_TIMEOUT);
    EXPECT_EQ(ioctl_get_flash_component_details(nic(), details), 1);
}

TEST_F(Flash, ComponentDetailsComeBackOnlyWithSuccess) {
    unsigned status = 66;
    replace(1, 6, [&](sim::Request& request) {
        // The byte is in the answer under both statuses, so a zero in the buffer after 66 shows
        // that the details were withheld.
        request.answer.put_u8(16, 0xAB);
        request.fail(status);
    });
    FLASHROM_DETAILS_PARAMS details{};
    EXPECT_EQ(ioctl_get_flash_component_details(nic(), details), 66);
    EXPECT_EQ(details.data_buffer[0], 0);
    status = 0;
    EXPECT_EQ(ioctl_get_flash_component_details(nic(), details), 0);
    EXPECT_EQ(details.data_buffer[0], 0xAB);
}

}  // namespace
}  // namespace voka::test
