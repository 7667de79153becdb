/*
 * Exercises the firmware trace settings and the retrieval of the trace log through the management
 * tree. The simulated adapter keeps default and current settings apart, along with a string table
 * and two sets of records; tests change these, act through the tree and compare the outcome.
 * Settings that must exist when the tree is built are put in place between boot and start. In the
 * requests, (1, 125) reads the settings and (1, 126) writes them, while (1, 130), (1, 127) and (1,
 * 128) serve the log in that order.
 */
#include <gmock/gmock.h>

#include "sim/firmware/logs.hpp"
#include "sim/machine/namespaces.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const std::string kGroup = "Tarvex0/ExtFATData/";
constexpr char kFile[] = "/tmp/arm.log";

class Trace : public SimulatedHost {
protected:
    static sim::Tracing& tracing() { return adapter().state<sim::Tracing>(); }
    // Ends in a slash, so a property's name can be added directly. Both numbers are positions in
    // the tree, not the ids that the firmware gives.
    static std::string mode(int module, int number) {
        return kGroup + sim::printed("ExtFATModule%d/ExtFATMode%d/", module, number);
    }
    void start_with(const std::vector<sim::Tracing::Module>& modules) {
        boot("zephrin");
        // Defaults and current settings start out equal, so a later difference comes from the
        // test's own action.
        tracing().defaults = tracing().current = modules;
        start();
    }
    Outcome retrieve(const char* snapshot_mode, const char* path = kFile) {
        return tree.run(kGroup + "RetrieveARMLog", {{"ARMLogFileName", path}, {"SnapshotMode", snapshot_mode}});
    }
};

TEST_F(Trace, TheStartShowsCapabilitiesModulesAndModes) {
    boot("zephrin");
    tracing().supported_modes = 2;
    // The name is changed only in the defaults and the mode only in the current settings; the tree
    // has to show both.
    tracing().defaults[2].name = std::string(32, 'M');
    tracing().current[2].modes[1] = {1, 5, 0x2, 0xABCDEF0123456789};
    start();
    const std::pair<std::string, std::string> shown[] = {
        {kGroup + "MaxLogEntries", "4096"},
        {kGroup + "LogEntrySize", "64"},
        {kGroup + "LoggingType", "asynchronous"},
        {kGroup + "MaxLoggingFunctions", "8"},
        {kGroup + "MaxLoggingPorts", "2"},
        {kGroup + "SupportedModes", "RAM"},
        {kGroup + "NumberOfModules", "3"},
        {kGroup + "ExtFATModule2/ModuleString", std::string(32, 'M')},
        {kGroup + "ExtFATModule2/ModuleId", "16"},
        {mode(2, 0) + "Mode", "UART"},
        {mode(2, 1) + "Mode", "RAM"},
        {mode(2, 1) + "TraceLevel", "5"},
        {mode(2, 1) + "PortMask", "0x2"},
        {mode(2, 1) + "PCIFunctionMask", "0xabcdef0123456789"},
    };
    for (const auto& [path, value] : shown) EXPECT_EQ(tree.get(path), value) << path;
}

TEST_F(Trace, ASetChangesOneFieldOfOneMode) {
    start("zephrin");
    // A copy, not a reference: it gets the same four changes by hand, and comparing everything
    // shows that no other field moved.
    auto expected = tracing().current;
    EXPECT_EQ(tree.set(mode(1, 1) + "TraceLevel", "255"), succeeded());
    EXPECT_EQ(tree.set(mode(2, 0) + "PortMask", "0X1"), succeeded());
    EXPECT_EQ(tree.set(mode(0, 0) + "PCIFunctionMask", "0xA5"), succeeded());
    // Uses the highest and the lowest bit, so both halves of the 64-bit mask have to arrive.
    EXPECT_EQ(tree.set(mode(0, 1) + "PCIFunctionMask", "0x8000000000000001"), succeeded());
    expected[1].modes[1].level = 255;
    expected[2].modes[0].ports = 1;
    expected[0].modes[0].functions = 0xA5;
    expected[0].modes[1].functions = 0x8000000000000001;
    EXPECT_TRUE(tracing().current == expected);

    fail(1, 126, sim::kFailed, sim::kInvalidOpcode);
    EXPECT_EQ(tree.set(mode(0, 0) + "TraceLevel", "0"), returned(VOKA_STATUS_INVALID_OPCODE, 203));
    // The rule for (1, 126) is still in force, yet the status is now 201 instead of 203. A set
    // reads the settings before it writes them back.
    fail(1, 125, sim::kFailed, sim::kInvalidOpcode);
    EXPECT_EQ(tree.set(mode(0, 0) + "TraceLevel", "0"), returned(VOKA_STATUS_INVALID_OPCODE, 201));
    EXPECT_EQ(tree.try_get(mode(0, 0) + "TraceLevel"), returned(VOKA_STATUS_INVALID_OPCODE, 201));
}

TEST_F(Trace, ABadMaskSendsNothing) {
    start("zephrin");
    const std::array<const char*, 3> cases[] = {
        {"PortMask", "003", "hex-decimal"},       {"PortMask", "0x-1", "0-9, a-f"},
        {"PortMask", "0x4", "MaxLoggingPorts"},   {"PCIFunctionMask", "0x1g", "0-9, a-f"},
        {"PCIFunctionMask", "0x0x1", "0-9, a-f"}, {"PCIFunctionMask", "0x100", "MaxLoggingFunctions"},
    };
    // Each message must point to the rule that was broken: the prefix, the digits or the limit.
    // With two ports, for example, 0x4 names a third one.
    for (const auto& [name, value, message] : cases) {
        const Outcome outcome = tree.set(mode(0, 0) + name, value);
        EXPECT_EQ(outcome, failed(6)) << value;
        EXPECT_THAT(outcome.message, HasSubstr(message));
    }
    // Not even the read that begins a set was sent, so the mask is checked first.
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(Trace, AModuleHasOnlyItsOwnModes) {
    // The first module has only mode 1, which still appears as instance 0. The module without a
    // list takes the simulation's default modes.
    start_with({{"ONE", 1, {{1, 4}}}, {"THREE", 2, {{0, 5}, {1, 8}, {2, 16}}}, {"TWO", 3}});
    EXPECT_THAT(tree.instances(kGroup + "ExtFATModule0/ExtFATMode"), ElementsAre(0));
    EXPECT_EQ(tree.get(mode(1, 1) + "TraceLevel"), "8");
    EXPECT_EQ(tree.get(mode(2, 0) + "TraceLevel"), "48");

    // The tree still shows a mode that the firmware has lost.
    tracing().current[1].modes.resize(1);
    // Copied after the mode was removed, so the failed set must leave exactly this state behind.
    auto expected = tracing().current;
    EXPECT_EQ(tree.set(mode(1, 1) + "TraceLevel", "0"), failed(203));
    EXPECT_EQ(tree.run(kGroup + "DisableLoggingOnAllModules"), succeeded());
    for (auto& module : expected) {
        // Disabling means level 255 in each mode; masks stay as they were.
        for (auto& each : module.modes) each.level = 255;
    }
    EXPECT_TRUE(tracing().current == expected);
}

TEST_F(Trace, AnImplausibleModuleEndsTheList) {
    // Five modes are too many to believe. The module itself is still shown, but without modes, and
    // the one after it is not reached.
    start_with({{"GOOD", 1}, {"FIVE", 2, std::vector<sim::Tracing::Mode>(5)}, {"UNSEEN", 3}});
    EXPECT_THAT(tree.instances(kGroup + "ExtFATModule"), ElementsAre(0, 1));
    EXPECT_THAT(tree.instances(kGroup + "ExtFATModule1/ExtFATMode"), IsEmpty());
    EXPECT_EQ(tree.run(kGroup + "SetDefaultLoggingConfiguration"), failed(1));
    // The action gave up without writing a partly read list back.
    EXPECT_TRUE(tracing().current == tracing().defaults);

    patch(1, 125, [](sim::Request& request) {
        request.answer.put_u32(16, 0xFFFFFFFF);
        request.answer.put_u32(56, 0xFFFFFFFF);
    });
    // The tree was built from earlier answers, so the altered ones show only after a restart.
    restart();
    EXPECT_THAT(tree.instances(kGroup + "ExtFATModule"), ElementsAre(0));
}

TEST_F(Trace, TheStartLogsTheModeCountOfAModuleWithoutModesAndTheDefaultsLogNoCapabilities) {
    boot("zephrin");
    tracing().defaults = tracing().current = {{"NONE", 1, {}}, {"UNSEEN", 2}};
    // Has to be written before start(), because the line looked for is logged while the start
    // runs.
    sim::write_file("/etc/opt/voka/libvoka.conf", "VOKALogLevel 6\n");
    start();
    EXPECT_THAT(tree.instances(kGroup + "ExtFATModule"), ElementsAre(0));
    EXPECT_THAT(tree.instances(kGroup + "ExtFATModule0/ExtFATMode"), IsEmpty());
    EXPECT_THAT(log_text(), HasSubstr("VOKA_extfat_modules:mode_count = 0\n"));

    // The start logs too, so only the text added by the action may be searched for what must be
    // absent.
    const std::size_t before = log_text().size();
    tree.run(kGroup + "SetDefaultLoggingConfiguration");
    const std::string written = log_text().substr(before);
    EXPECT_THAT(written, HasSubstr("do_SetDefaultLoggingConfiguration:status of ioctl_get_extfat_capabilites = 0\n"));
    EXPECT_THAT(written, testing::Not(HasSubstr("supported_modes")));
    EXPECT_THAT(written, testing::Not(HasSubstr("num_modules")));
}

TEST_F(Trace, TheActionsChangeTheChosenModesOfAllModules) {
    start("vx3");
    // An empty choice stands for a parameter that is left out. With both left out, both modes
    // change; once one is given, the missing one counts as not chosen. "No" alone therefore
    // changes nothing but still sends a write, while two refusals send none.
    const struct {
        const char* uart;
        const char* ram;
        unsigned uart_level, ram_level, writes;
    } cases[] = {{"", "", 4, 4, 1},       {"Yes", "yes", 4, 4, 1}, {"Yes", "", 4, 32, 1},
                 {"No", "Yes", 48, 4, 1}, {"No", "", 48, 32, 1},   {"No", "No", 48, 32, 0}};
    for (const auto& choice : cases) {
        clear_history();
        TreeClient::Parameters given = {{"TraceLevel", "4"}, {"UARTMode", choice.uart}, {"RAMMode", choice.ram}};
        std::erase_if(given, [](const auto& parameter) { return parameter.second.empty(); });
        EXPECT_EQ(tree.run(kGroup + "EnableLoggingOnAllModules", given), succeeded());
        // One write carries the settings of all modules. It is counted before the defaults are
        // restored, which sends another.
        EXPECT_EQ(requests(1, 126).size(), choice.writes);
        for (const auto& module : tracing().current) {
            EXPECT_EQ(module.modes[0].level, choice.uart_level) << &choice - cases;
            EXPECT_EQ(module.modes[1].level, choice.ram_level) << &choice - cases;
        }
        // Brings the levels back to 48 and 32, on which the next row relies.
        EXPECT_EQ(tree.run(kGroup + "SetDefaultLoggingConfiguration"), succeeded());
        EXPECT_TRUE(tracing().current == tracing().defaults);
    }

    fail(1, 126, sim::kFailed);
    EXPECT_EQ(tree.run(kGroup + "EnableLoggingOnAllModules", {{"TraceLevel", "4"}}), failed(211));
    EXPECT_EQ(tree.run(kGroup + "DisableLoggingOnAllModules"), failed(212));
    EXPECT_EQ(tree.run(kGroup + "SetDefaultLoggingConfiguration").status, 203);
}

TEST_F(Trace, TheLogIsTheStringTableAndThenTheRecords) {
    start("zephrin");
    // One byte more than a single read asks for (62992), so the table takes two reads.
    tracing().string_table = sim::log_bytes(62993);
    tracing().ram_records = sim::log_bytes(64 * 2000, 2);
    tracing().flash_records = sim::log_bytes(64 * 999, 3);
    for (const char* snapshot_mode : {"RAM", "DDR"}) {
        clear_history();
        EXPECT_EQ(retrieve(snapshot_mode), succeeded());
        EXPECT_TRUE(sim::read_file(kFile) == tracing().string_table + tracing().ram_records);
        // Two reads of the table, one request for the state of the RAM log, and three reads of
        // records, as 2000 records at 998 a time make 998 + 998 + 4.
        EXPECT_EQ(requests().size(), 2U + 1 + 3);
    }
    // With an empty table the file must hold the records alone.
    tracing().string_table.clear();
    EXPECT_EQ(retrieve("flash"), succeeded());
    EXPECT_TRUE(sim::read_file(kFile) == tracing().flash_records);
}

TEST_F(Trace, AnAnswerLongerThanAskedIsKeptWhileItFitsItsBuffer) {
    start("zephrin");
    const std::string table = sim::log_bytes(62993);
    const std::string records = sim::log_bytes(64 * 999, 3);
    tracing().string_table = table;
    tracing().ram_records = tracing().flash_records = records;
    // Both logs hold 999 records, which the altered first answer gives in full. RAM then needs no
    // further read, while FLASH asks once more.
    for (const auto& [snapshot_mode, reads] : {std::pair("RAM", 1U), {"FLASH", 2}}) {
        // The firmware gives one byte, or one record, more than it was asked for.
        patch(1, 130, [&](sim::Request& request) {
            // The normal answer already holds 62992 bytes from offset 8; the patch adds the last
            // one and raises the count.
            request.answer.put_u32(0, 62993);
            request.answer.put_u32(4, 0);
            request.answer.put_text(8 + 62992, 1, table.substr(62992));
        }).once();
        patch(1, 128, [&](sim::Request& request) {
            request.answer.put_u32(0, 999);
            request.answer.put_text(4 + 64 * 998, 64, records.substr(64 * 998));
        }).once();
        clear_history();
        EXPECT_EQ(retrieve(snapshot_mode), succeeded());
        EXPECT_TRUE(sim::read_file(kFile) == table + records) << snapshot_mode;
        EXPECT_EQ(requests(1, 128).size(), reads) << snapshot_mode;
    }
}

TEST_F(Trace, WithoutItsStringTableNoOlderLogRemains) {
    start("zephrin");
    // An older log left in place after a failure could be taken for the new one, so it has to be
    // removed.
    sim::write_file(kFile, "old");
    fail(1, 130, sim::kFailed).once();
    EXPECT_EQ(retrieve("FLASH"), failed(207));
    EXPECT_FALSE(sim::file_exists(kFile));
    sim::write_file(kFile, "old");
    // More than the answer holds.
    patch(1, 130, [](sim::Request& request) { request.answer.put_u32(0, 63993); });
    EXPECT_EQ(retrieve("RAM"), failed(207));
    EXPECT_FALSE(sim::file_exists(kFile));
    // The table comes first, and its failure ends the retrieval before the RAM log is even asked
    // about.
    EXPECT_TRUE(requests(1, 127).empty());
}

TEST_F(Trace, AnIncompleteLogIsAFailure) {
    start("zephrin");
    sim::limit_space("/tmp/small", 4096);
    // Gives FLASH records of its own to read, so that both kinds reach the same failures.
    tracing().flash_records = tracing().ram_records;
    for (const char* snapshot_mode : {"RAM", "FLASH"}) {
        EXPECT_EQ(retrieve(snapshot_mode, "/tmp/small/log"), failed(257));
        EXPECT_EQ(retrieve(snapshot_mode, "/tmp/nowhere/log"), failed(257));
        // Limited to one answer; a lasting refusal would hide the effect of the patch that
        // follows.
        fail(1, 128, sim::kFailed).once();
        EXPECT_EQ(retrieve(snapshot_mode), failed(206));
        // One more than the 999 records that an answer has room for.
        patch(1, 128, [](sim::Request& request) { request.answer.put_u32(0, 1000); });
        EXPECT_EQ(retrieve(snapshot_mode), failed(206));
        behave();
    }
    // A wrong figure about the RAM log gives 206, like a failed read of records; a refusal of the
    // same request gives 204.
    patch(1, 127, [](sim::Request& request) { request.answer.put_u32(0, 41); }).once();
    EXPECT_EQ(retrieve("RAM"), failed(206));
    fail(1, 127, sim::kFailed).once();
    EXPECT_EQ(retrieve("RAM"), failed(204));

    tracing().ram_records.clear();
    // Leaves a single record of 64 bytes, which counts as no log, just like the empty RAM records.
    tracing().flash_records.resize(64);
    EXPECT_EQ(retrieve("RAM"), failed(205));
    EXPECT_EQ(retrieve("FLASH"), failed(205));
    // The table is written before the records are read, so it remains in the file although there
    // was nothing to add.
    EXPECT_TRUE(sim::read_file(kFile) == tracing().string_table);
}

}  // namespace
}  // namespace voka::test
