/*
 * Checks that files which the library writes for its caller never go through a link already
 * standing at the output path. A precious file is prepared and a link laid, then a retrieval runs;
 * afterwards the output must be a regular file of its own and the precious one unchanged. One test
 * puts the link there only while the driver's tool is running.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <fstream>

#include "sim/machine/files.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

constexpr char kOutput[] = "/tmp/shared/out";
constexpr char kPrecious[] = "/tmp/precious";
constexpr char kNowhere[] = "/tmp/elsewhere/made";

enum class Link { symbolic, hard, dangling };
constexpr Link kLinks[] = {Link::symbolic, Link::hard, Link::dangling};

/// The library runs as root: a link that someone put where its output goes must not have it write another file.
class OutputLinks : public SimulatedHost {
protected:
    // Rebuilds everything, because a retrieval replaces the link. It returns void, as the ASSERT
    // macros require, and a failed one leaves only this function.
    static void lay(Link link) {
        for (const char* path : {"/tmp/shared", "/tmp/elsewhere", kPrecious}) sim::remove_path(path);
        sim::write_file(kPrecious, "precious");
        ASSERT_EQ(chmod(kPrecious, 0600), 0);
        ASSERT_EQ(mkdir("/tmp/shared", 0777), 0);
        ASSERT_EQ(mkdir("/tmp/elsewhere", 0700), 0);
        switch (link) {
        case Link::symbolic: return sim::make_link(kOutput, kPrecious);
        // Both names share one inode here, so even opening the output without following symbolic
        // links would overwrite the precious contents. The old name has to be removed first.
        case Link::hard: ASSERT_EQ(::link(kPrecious, kOutput), 0); return;
        // The target is missing but its directory exists, so a careless open would create the file
        // there.
        case Link::dangling: return sim::make_link(kOutput, kNowhere);
        }
    }

    void expect_own_file_after(const std::string& action, const TreeClient::Parameters& parameters) {
        for (const Link link : kLinks) {
            const std::string name = action + " " + std::to_string(static_cast<int>(link));
            lay(link);
            EXPECT_EQ(tree.run(action, parameters), succeeded()) << name;
            struct stat file {};
            // lstat looks at the path itself, where stat would follow a remaining symbolic link. A
            // link count of 1 shows that the hard link is gone too.
            EXPECT_TRUE(lstat(kOutput, &file) == 0 && S_ISREG(file.st_mode) && file.st_nlink == 1 && file.st_size > 0)
                << name;
            struct stat precious {};
            // A change of mode applied through the link would show up here even if the contents
            // survived.
            EXPECT_TRUE(stat(kPrecious, &precious) == 0 && (precious.st_mode & 0777) == 0600) << name;
            EXPECT_EQ(sim::read_file(kPrecious), "precious") << name;
            EXPECT_FALSE(sim::file_exists(kNowhere)) << name;
        }
    }
};

TEST_F(OutputLinks, EveryRetrievalPutsAFileOfItsOwnWhereALinkWas) {
    start("full");
    const std::pair<std::string, TreeClient::Parameters> retrievals[] = {
        {"Tarvex0/FATData/RetrieveFATData", {{"FATFileName", kOutput}}},
        {"Tarvex2/FATData/RetrieveFATData", {{"FATFileName", kOutput}}},
        {"Tarvex0/RetrieveTessaraCoreDump", {{"CoreDumpFileName", kOutput}}},
        {"Tarvex0/RetrieveFwCliData", {{"CliOutputFileName", kOutput}, {"FWCliString", "help"}}},
        {"Tarvex0/ExtFATData/RetrieveARMLog", {{"ARMLogFileName", kOutput}, {"SnapshotMode", "RAM"}}},
    };
    for (const auto& [action, parameters] : retrievals) expect_own_file_after(action, parameters);
}

TEST_F(OutputLinks, ALinkPutThereJustBeforeTheDriverWritesIsNotFollowed) {
    start("full");
    lay(Link::symbolic);
    // The output path is free when the retrieval starts, so a check made only at the beginning
    // would find nothing.
    sim::remove_path(kOutput);
    // As ethtool does, the driver's dump follows whatever stands at the path once it runs.
    replace_tool("ethtool -w * data *", [](sim::ToolRun& run) {
        // The fifth word is the path given to the tool. If nothing stood there, the link would be
        // made and "dump" would land in the precious file. The test passes only if the path is
        // already taken, so that symlink fails.
        symlink(kPrecious, run.words[4].c_str());
        std::ofstream(run.words[4], std::ios::binary) << "dump";
    });
    EXPECT_EQ(tree.run("Tarvex2/FATData/RetrieveFATData", {{"FATFileName", kOutput}}), succeeded());
    EXPECT_EQ(sim::read_file(kPrecious), "precious");
    EXPECT_EQ(sim::read_file(kOutput), "dump");
}

TEST_F(OutputLinks, APellionsFatDataIsAddedToNoOtherFile) {
    start("pellion");
    expect_own_file_after("Tarvex0/FATData/RetrieveFATData", {{"FATFileName", kOutput}});
}

}  // namespace
}  // namespace voka::test
