/*
 * Runs the example programs as a user would, from a shell on a simulated host, and checks their
 * exit status and printed text. Each test passes a host name and a command line to on_host(),
 * which starts the simulator with a shell inside it. Programs that have to see each other's
 * changes therefore stand in one command line. The host chosen decides what there is to find:
 * "empty" gives the error of a missing adapter, "full" shows several adapters.
 */
#include <gmock/gmock.h>

#include "sim/machine/process.hpp"

namespace voka::test {
namespace {

using testing::HasSubstr;

/// Runs shell commands on one simulated host.
sim::ProgramResult on_host(const std::string& host, const std::string& commands) {
    const std::string programs = VOKA_PROGRAMS;
    // After `sh -c SCRIPT`, the next word becomes $0, which is how the script gets the programs'
    // folder for its PATH. -e ends the script at the first command that fails, so a later success
    // cannot hide it.
    return sim::run_program(
        {programs + "/voka-sim", "--host", host, "--", "sh", "-ec", "PATH=$PATH:$0; " + commands, programs});
}

TEST(Examples, PrintTreeShowsGroupsValuesAndActions) {
    const auto [exit_status, output] = on_host("full", "print_tree");
    EXPECT_EQ(exit_status, 0);
    EXPECT_THAT(output, testing::StartsWith("ROOT/\n"));
    // The line ends and spaces pin the depth: two spaces for a child of ROOT, four for what an
    // adapter holds.
    EXPECT_THAT(output, HasSubstr("\n  Tarvex2/\n"));
    EXPECT_THAT(output, HasSubstr("\n    SerialNumber = QM24100002\n"));
    EXPECT_THAT(output, HasSubstr("\n    ResetFactoryDefaults([ProfileId])\n"));
}

TEST(Examples, WhatOneProgramSetsTheNextOneReads) {
    const auto [exit_status, output] = on_host("vx3", "set_property ROOT/VOKADebugLevel 4; print_tree VOKADebugLevel");
    EXPECT_EQ(exit_status, 0);
    // Compares the whole output, so set_property has to be silent on success. The path works with
    // and without ROOT/.
    EXPECT_EQ(output, "VOKADebugLevel = 4\n");
}

TEST(Examples, RunActionPassesParametersByNameAndPrintsANotice) {
    const auto [exit_status, output] =
        on_host("vx3",
                "port=Tarvex0/PortDiscoveryAndConfiguration1;"
                "run_action $port/Beacon BeaconState=Disabled;"
                "run_action $port/Beacon BeaconState=Enabled StatusDuration=5 BeaconDuration=9;"
                "print_tree $port/BeaconState");
    EXPECT_EQ(exit_status, 0);
    // The pattern has to match everything printed, so just one of the two actions leaves a notice.
    // That notice must not make run_action fail, or -e would stop before print_tree.
    EXPECT_THAT(output, testing::MatchesRegex("status [0-9]+: [^\n]*already[^\n]*\nBeaconState = Enabled\n"));
}

TEST(Examples, AFailureIsPrintedAndShowsInTheExitStatus) {
    // Exit status 1 stands for a request that could not be met, 2 for arguments that are wrong in
    // form, such as an unknown name or a missing "=". Parameter names match in any case:
    // profileid=999 reaches ProfileId, and PROFILEID=1 counts as its second value.
    const struct {
        const char* host;
        const char* command;
        int exit_status;
        const char* output;
    } cases[] = {
        {"empty", "print_tree", 1, "status 313: Tessara Adapter Not found."},
        {"vx3", "print_tree Tarvex7/SerialNumber", 1, "cannot find Tarvex7"},
        {"full", "set_property Tarvex0/NICPhysicalHBA0/NICLogicalHBA0 1", 1,
         "NICLogicalHBA0 is a group, not a property"},
        {"vx3", "run_action Tarvex0/PortDiscoveryAndConfiguration0/BeaconState", 1,
         "BeaconState is a property, not an action"},
        {"vx3", "print_tree Tarvex0/SerialNumber/extra", 1, "SerialNumber is a property, not a group"},
        {"vx3", "set_property Tarvex0/SerialNumber X", 1, "status 10: "},
        {"vx3", "run_action Tarvex0/ResetFactoryDefaults ProfileId=999", 1, "status 7: "},
        {"vx3", "run_action Tarvex0/ResetFactoryDefaults profileid=999", 1, "status 7: ProfileId: "},
        {"vx3", "run_action Tarvex0/ResetFactoryDefaults Profile=1", 2,
         "Profile=1: no parameter of this action\nusage: run_action Tarvex0/ResetFactoryDefaults [ProfileId=VALUE]"},
        {"vx3", "run_action Tarvex0/ResetFactoryDefaults ProfileId", 2, "ProfileId: not NAME=VALUE"},
        {"vx3", "run_action Tarvex0/ResetFactoryDefaults ProfileId=1 PROFILEID=1", 2,
         "PROFILEID=1: ProfileId is given twice"},
    };
    for (const auto& [host, command, exit_status, output] : cases) {
        const sim::ProgramResult result = on_host(host, command);
        EXPECT_EQ(result.exit_status, exit_status) << command;
        EXPECT_THAT(result.output, HasSubstr(output));
    }
}

TEST(Examples, TheReadmesClientPrintsTheSerialNumberOrWhyNot) {
    const struct {
        const char* host;
        int exit_status;
        const char* output;
    } cases[] = {
        {"vx3", 0, "QM24100001\n"},
        {"empty", 1, "status 313: Tessara Adapter Not found."},
    };
    for (const auto& [host, exit_status, output] : cases) {
        const sim::ProgramResult result = on_host(host, "readme_client");
        EXPECT_EQ(result.exit_status, exit_status) << host;
        EXPECT_THAT(result.output, testing::StartsWith(output)) << host;
    }
}

TEST(Examples, TheCodeOfTheClientsPageDoesWhatThePageSays) {
    const auto [exit_status, output] = on_host("vx3", "clients_page");
    EXPECT_EQ(exit_status, 0) << output;
    EXPECT_THAT(output, testing::Not(HasSubstr("FAILED")));
    // This is the last step of clients_page, so finding it shows that the program went through to
    // its end.
    EXPECT_THAT(output, HasSubstr("ok: a missing file replays nothing\n"));
}

}  // namespace
}  // namespace voka::test
