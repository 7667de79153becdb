// Memory runs out at each allocation of a call in turn, or for every block of a given size or more, until the
// call ends.
#include <cstdlib>
#include <new>
#include <optional>

#include "service/dump/firmware_dump.hpp"
#include "service/dump_reader.hpp"
#include "sim/firmware/core_dump.hpp"
#include "support/simulated_host.hpp"
#include "tree/toy_tree.hpp"

namespace {

/// The model has threads of its own, which go on as usual.
thread_local std::optional<int> allocations_left;
/// Blocks of this size or more are refused.
thread_local std::optional<std::size_t> largest_block;

}  // namespace

// This program is linked with --wrap=malloc, and its operator new takes the same way.
// NOLINTBEGIN(bugprone-reserved-identifier, cert-dcl*)
extern "C" void* __real_malloc(std::size_t size);
extern "C" void* __wrap_malloc(std::size_t size) {
    if (largest_block && size >= *largest_block) return nullptr;
    return allocations_left && --*allocations_left < 0 ? nullptr : __real_malloc(size);
}
// NOLINTEND(bugprone-reserved-identifier, cert-dcl*)

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return __wrap_malloc(size);
}
void* operator new(std::size_t size) {
    if (void* block = operator new(size, std::nothrow)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace voka::test {
namespace {

template <class Body>
Outcome with_allocations(int count, const Body& call) {
    allocations_left = count;
    const Status result = call();
    allocations_left.reset();
    return outcome_of(result);
}

using OutOfMemory = toy::ToyTree;
using StartOutOfMemory = SimulatedHost;

// The count is of calls: a failed allocation and a free of null count as well.
TEST(AllocationCount, CountsCallsOfEitherKind) {
    const int before = voka_counter;
    allocations_left = 0;
    EXPECT_EQ(voka_dmalloc(16), nullptr);
    allocations_left.reset();
    EXPECT_EQ(voka_counter, before + 1);
    voka_dfree(nullptr);
    EXPECT_EQ(voka_counter, before);
    voka_dfree(nullptr);
    EXPECT_EQ(voka_counter, before - 1);
    voka_counter = before;
}

TEST_F(OutOfMemory, AConstructorLeavesNothingBehind) {
    const node_tag_t first_free = at("Help").tag() + 1;
    const std::size_t children = shelf().children().size();
    const int blocks = voka_counter;
    char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {"a", {VOKA_PARAM_ABSENT}, "1"};
    std::vector<node_tag_t> new_tags(VOKA_MAX_NEW_TAGS);
    const auto add_box = [&, group = shelf().tag(), action = at("Shelf/AddBox").tag()] {
        params[1][0] = VOKA_PARAM_ABSENT;
        return VOKA_do_action(group, action, params, new_tags.data());
    };

    int count = 0;
    for (Outcome outcome; (outcome = with_allocations(count, add_box)) != succeeded(); ++count) {
        SCOPED_TRACE(count);
        ASSERT_EQ(outcome, returned(16, 16));
        ASSERT_EQ(shelf().children().size(), children);
        EXPECT_EQ(voka_counter, blocks);
        EXPECT_EQ(new_tags[0], 0);
    }
    EXPECT_GT(count, 4) << "the box and each of its three children";
    EXPECT_EQ(at("Shelf/Box0").tag(), first_free);
    EXPECT_EQ(at("Shelf/Box0/Discard").tag(), first_free + 3);
    EXPECT_EQ(at("Shelf/Box0").creation()->priority, 1U);
}

TEST_F(StartOutOfMemory, LeavesNoTreeNoClientAndNoLock) {
    boot("empty");
    int count = 0;
    for (Outcome outcome; (outcome = with_allocations(count, VOKA_init)) != failed(313); ++count) {
        SCOPED_TRACE(count);
        ASSERT_EQ(outcome, returned(16, 16));
        ASSERT_EQ(get_node(VOKA_ROOT_TAG), nullptr);
        EXPECT_EQ(voka_counter, 0);
    }
    EXPECT_GT(count, 4) << "ROOT and its three properties";
    VOKA_exit();
    EXPECT_EQ(get_node(VOKA_ROOT_TAG), nullptr);
}

using DumpOutOfMemory = SimulatedHost;

TEST_F(DumpOutOfMemory, ASegmentCostsOnlyItselfOrItsCompression) {
    start("vx3");
    constexpr u32 kLength = 300001;
    constexpr char kPath[] = "/tmp/core";
    adapter().state<sim::CoreDump>().components[2][0].length = kLength;
    const Segment segment{.component_id = 2, .segment_id = 0, .length = kLength, .storage = Storage::compressed};
    const auto write_dump = [&](std::size_t largest) {
        DumpFile file(OutputFile::create(kPath).value());
        largest_block = largest;
        const Status result =
            VOKA_write_each_segment_data(file, segment, firmware_pieces(mailbox_of(DriverType::nic, 1), "0"));
        largest_block.reset();
        EXPECT_EQ(file.VOKA_record_core_dump({}, "live"), kSuccess);
        return result;
    };
    const int blocks = voka_counter;

    // No room for the segment: it is left out, and the dump says it is incomplete.
    EXPECT_EQ(write_dump(kLength), kFailed);
    EXPECT_TRUE(ReadDump(kPath).segments.empty());
    EXPECT_EQ(ReadDump(kPath).status(), 0xFFFFFFFFU);
    EXPECT_EQ(voka_counter, blocks);

    // Room for the segment but not for its compressed form: it is stored as it came.
    EXPECT_EQ(write_dump(kLength + 1), kSuccess);
    const ReadDump dump(kPath);
    ASSERT_EQ(dump.segments.size(), 1U);
    EXPECT_FALSE(dump.segments[0].compressed());
    EXPECT_EQ(dump.segments[0].data, sim::Image(sim::segment_bytes({2, 0}, 0, kLength)));
    EXPECT_EQ(voka_counter, blocks);
}

}  // namespace
}  // namespace voka::test
