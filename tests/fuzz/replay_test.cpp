// Feeds each target the files of its folder in cases/: the seeds, and whatever the fuzzer has found.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "fuzz/targets.hpp"
#include "sim/machine/files.hpp"

namespace voka::fuzz {

void PrintTo(const Target& target, std::ostream* stream) {
    *stream << target.name;
}

namespace {

namespace fs = std::filesystem;

using FuzzCases = testing::TestWithParam<Target>;

TEST_P(FuzzCases, DoNoHarmAndTheSeedsAreUnderstood) {
    const Target& target = GetParam();
    const std::set<fs::path> cases(fs::directory_iterator(fs::path(VOKA_FUZZ_CASES) / target.name), {});
    ASSERT_FALSE(cases.empty());
    target.prepare();

    for (const fs::path& path : cases) {
        SCOPED_TRACE(path);
        const std::string content = sim::read_file(path);
        // Without a terminator behind it, so that reading one byte too many shows.
        const bool understood = target.feed(std::vector<u8>(content.begin(), content.end()));
        EXPECT_TRUE(understood || !path.filename().string().starts_with("seed-"));
    }
    EXPECT_FALSE(target.feed(text_bytes("noise\n")));
}

INSTANTIATE_TEST_SUITE_P(, FuzzCases, testing::ValuesIn(kTargets), testing::PrintToStringParamName());

TEST(FuzzHost, TheMachinesFilesCannotBeWritten) {
    const fs::path folder = fs::current_path();
    enter_host();
    EXPECT_NE(access("/var/tmp", W_OK), 0);
    EXPECT_EQ(access(folder.c_str(), W_OK), 0);
    EXPECT_THAT(replayable_lines(), testing::Contains(testing::StartsWith("GROUP||ROOT/Tarvex0|")));
}

}  // namespace
}  // namespace voka::fuzz
