#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sim/firmware/logs.hpp"
#include "sim/machine/namespaces.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

constexpr char kFile[] = "/tmp/fat data.bin";

class FatData : public SimulatedHost {
protected:
    Outcome retrieve(const std::string& path = kFile) {
        return tree.run(group + "RetrieveFATData", {{"FATFileName", path}});
    }
    static std::string& log(unsigned index = 0) { return adapter(index).state<sim::FatData>().log; }

    void expect_unwritable_files_to_be_reported() {
        sim::limit_space("/tmp/small", 16384);
        EXPECT_EQ(retrieve("/tmp/small/fat"), failed(66));
        EXPECT_EQ(retrieve("/tmp/nowhere/fat"), failed(66));
    }

    std::string group = "Tarvex0/FATData/";
};

TEST_F(FatData, TheFileIsTheLogWithoutItsFirstWord) {
    start("zephrin");
    for (const auto& [size, pieces] : {std::pair(64001U, 2U), {64000, 1}, {5, 1}, {4, 1}, {1, 1}}) {
        clear_history();
        log() = sim::log_bytes(size);
        EXPECT_EQ(retrieve(), succeeded());
        EXPECT_TRUE(sim::read_file(kFile) == log().substr(std::min(size, 4U))) << size;
        EXPECT_EQ(requests(1, 68).size(), 2 + pieces);
    }
}

TEST_F(FatData, EachPieceIsLoggedOnceItIsCopied) {
    start("zephrin");
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    log() = sim::log_bytes(64001);
    const std::size_t before = log_text().size();
    EXPECT_EQ(retrieve(), succeeded());
    const std::string written = log_text().substr(before);
    const std::size_t first = written.find("do_RetrieveFATData:buffersize = 1 offset = 64000\n");
    const std::size_t second = written.find("do_RetrieveFATData:buffersize = 0 offset = 64001\n");
    EXPECT_TRUE(first != std::string::npos && second != std::string::npos && first < second) << written;
    EXPECT_EQ(written.find("buffersize = 64001 offset = 0"), std::string::npos);
}

TEST_F(FatData, OnceClearedThereIsNothingToRetrieve) {
    start("vx3");
    EXPECT_EQ(tree.get(group + "FATDataValid"), "Yes");
    fail(1, 68, sim::kFailed);
    EXPECT_EQ(tree.run(group + "ClearFATData"), failed(65));
    EXPECT_EQ(tree.try_get(group + "FATDataValid"), failed(65));
    behave();

    EXPECT_EQ(tree.run(group + "ClearFATData"), succeeded());
    EXPECT_EQ(tree.get(group + "FATDataValid"), "No");
    EXPECT_EQ(retrieve(), succeeded(77));
    EXPECT_FALSE(sim::file_exists(kFile));
}

TEST_F(FatData, AFailedRetrievalLeavesTheOldFile) {
    start("zephrin");
    sim::write_file(kFile, "old");
    fail(1, 68, sim::kFailed).nth(4);
    EXPECT_EQ(retrieve(), failed(65));
    for (const unsigned claimed : {0U, 64001U}) {
        behave();
        patch(1, 68, [&](sim::Request& request) { request.answer.put_u32(4, claimed); });
        EXPECT_EQ(retrieve(), failed(65));
    }
    EXPECT_EQ(sim::read_file(kFile), "old");
    behave();
    expect_unwritable_files_to_be_reported();
}

TEST_F(FatData, APellionsObjectIsAddedToTheFile) {
    start("pellion");
    EXPECT_EQ(retrieve(), succeeded());
    EXPECT_EQ(retrieve(), succeeded());
    EXPECT_TRUE(sim::read_file(kFile) == log() + log());
    EXPECT_EQ(last_request(1, 171).route, sim::Route::nic);
    expect_unwritable_files_to_be_reported();

    // Two size requests come before the first piece.
    for (const auto& [claimed, status] : {std::pair(0U, 271), {32769, 65}}) {
        patch(1, 171, [length = claimed](sim::Request& request) { request.answer.put_u32(0, length); }).nth(3);
        EXPECT_EQ(retrieve(), failed(status));
        behave();
    }
    for (const auto& [command, status] : {std::pair(1, 0), {2, 65}, {3, 65}}) {
        fail(1, 171, sim::kFailed).nth(command);
        EXPECT_EQ(retrieve(), failed(status));
        behave();
    }
}

TEST_F(FatData, WithoutAnIscsiFunctionTheDriverHandsItOut) {
    start("full");
    group = "Tarvex2/FATData/";
    log(2) = sim::log_bytes(70001, 9);
    EXPECT_EQ(retrieve(), succeeded());
    EXPECT_TRUE(sim::read_file(kFile) == log(2));
    EXPECT_THAT(tool_runs("ethtool -d ..."), testing::IsEmpty());
    expect_unwritable_files_to_be_reported();

    // ethtool would wait for a pipe's reader while the adapter is locked. One is there, so that it would not.
    constexpr char kPipe[] = "/tmp/fat.pipe";
    ASSERT_EQ(mkfifo(kPipe, 0600), 0);
    const int reader = open(kPipe, O_RDONLY | O_NONBLOCK);
    log(2) = "short";
    clear_history();
    EXPECT_EQ(retrieve(kPipe), failed(66));
    EXPECT_THAT(tool_runs("ethtool ..."), testing::IsEmpty());
    close(reader);
    log(2) = sim::log_bytes(70001, 9);

    sim::remove_path(kFile);
    fail_tool("ethtool -w ...");
    EXPECT_EQ(retrieve(), succeeded());
    EXPECT_TRUE(sim::read_file(kFile) == log(2));

    tool_prints("ethtool -d ...", "Offset\t\tValues\n------\t\t------\n");
    EXPECT_EQ(retrieve(), failed(65));
    behave();
    fail_tool("ethtool ...");
    EXPECT_EQ(retrieve(), failed(65));
    EXPECT_TRUE(sim::read_file(kFile) == log(2));
}

}  // namespace
}  // namespace voka::test
