// The library's folder of saved files, as a start finds it.

#include <sys/stat.h>

#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using ConfigDirectory = SimulatedHost;

// A start sets the mode of the saved files that hold secrets, but never of a file that a link there points at.
TEST_F(ConfigDirectory, AStartSetsNoModeThroughALink) {
    boot("full");
    constexpr char kVictim[] = "/tmp/victim";
    sim::write_file(kVictim, "victim line\n");
    ASSERT_EQ(chmod(kVictim, 0644), 0);
    for (const char* name : {"savetgt.txt", "savestp.txt", "intr_logopts.txt"})
        sim::make_link(std::string("/etc/opt/voka/") + name, kVictim);
    ASSERT_EQ(try_start().result, 0);
    struct stat victim {};
    ASSERT_EQ(stat(kVictim, &victim), 0);
    EXPECT_EQ(victim.st_mode & ALLPERMS, 0644U);
    EXPECT_EQ(sim::read_file(kVictim), "victim line\n");
}

}  // namespace
}  // namespace voka::test
