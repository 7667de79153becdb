#include <gmock/gmock.h>

#include "support/simulated_machine.hpp"

namespace voka::test {
namespace {

using testing::HasSubstr;

sim::ProgramResult voka_sim(std::vector<std::string> words) {
    words.insert(words.begin(), VOKA_SIM);
    return sim::run_program(words);
}

TEST(SimProgram, ExitStatusTellsTheCommandsFromItsOwn) {
    const struct {
        std::vector<std::string> words;
        int exit_status;
        const char* output;
    } cases[] = {
        {{"--host", "empty", "--", "sh", "-c", "ls /sys/bus/pci/devices | wc -l; exit 7"}, 7, "0\n"},
        {{"--", "sh", "-c", "kill -9 $$"}, 137, ""},
        {{"--", "no-such-program"}, 127, "no-such-program"},
        {{"--host", "nowhere", "--", "true"}, 125, "choose from: full vx2"},
        {{"--fail", "1:32", "--", "true"}, 125, "not a number"},
        {{"--fail", "1:256=1", "--", "true"}, 125, "not a number"},
        {{"--host", "empty"}, 125, "no command"},
    };
    for (const auto& [words, exit_status, output] : cases) {
        const sim::ProgramResult result = voka_sim(words);
        EXPECT_EQ(result.exit_status, exit_status) << result.output;
        EXPECT_THAT(result.output, HasSubstr(output));
    }
}

TEST(SimProgram, FilesLastAsLongAsTheCommandAndNeverReachTheMachine) {
    for (const std::string folder : {"/etc/opt", "/etc/iscsi", "/var/opt", "/lib/firmware", "/dev/shm"}) {
        const std::string file = folder + "/voka-sim-probe";
        EXPECT_EQ(voka_sim({"--host", "empty", "--", "sh", "-c", "echo kept > $0; cat $0", file}).output, "kept\n");
        EXPECT_FALSE(sim::file_exists(file));
    }
}

TEST(SimProgram, SaysWhatToDoWhereNamespacesAreForbidden) {
    // In a user namespace without a mapping, no further namespace can be made.
    const sim::ProgramResult result = sim::run_program({"unshare", "--user", VOKA_SIM, "--", "true"});
    EXPECT_EQ(result.exit_status, 125);
    EXPECT_THAT(result.output, HasSubstr("sysctl"));
}

using SimProgramOptions = SimulatedMachine;

TEST_F(SimProgramOptions, TraceFailAndGarbleActOnTheCommandsOfAClient) {
    boot("empty");  // for the private /tmp
    // Sends command 1:76 with a payload that begins ab cd, and prints the answer from its status on.
    const auto answer_with = [](std::vector<std::string> words) {
        words.insert(words.end(), {"--", "perl", "-e", R"(
            open(my $device, "+<", "/dev/de2diziv_0") or die;
            for (1 .. 8) {
                my $buffer = pack("C4 V3 a44", 76, 1, 0, 0, 120, 44, 0, "\xab\xcd");
                ioctl($device, 0x4580, $buffer) or die;
                print unpack("x4 H112", $buffer), "\n";
            })"});
        return voka_sim(words).output;
    };
    const std::string plain = answer_with({"--trace", "/tmp/trace"});
    EXPECT_THAT(plain, testing::StartsWith("000000002c"));
    EXPECT_THAT(sim::read_file("/tmp/trace"), testing::StartsWith("1:76 v0 iscsi abcd" + std::string(84, '0') + "\n"));
    EXPECT_THAT(answer_with({"--fail", "1:32=5", "--fail", "1:76=1:30"}), testing::StartsWith("011e00"));
    EXPECT_NE(answer_with({"--garble", "1"}), plain);
}

}  // namespace
}  // namespace voka::test
