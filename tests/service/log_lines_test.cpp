/*
 * Provokes failures, and one core dump, on a simulated host and checks that the text each adds to
 * the log names the routine in charge. A table pairs a step with the fragments it must log; the
 * loop runs the step, cuts out what the log gained and searches that. The same text is then
 * searched for helper names that must not appear as speakers. All steps share one host and its
 * adapters, so a step that alters them for its own purpose has to undo that before the next one.
 */
#include <gmock/gmock.h>

#include <functional>

#include "service/images.hpp"
#include "sim/firmware/attributes.hpp"
#include "support/simulated_host.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

// A line as the log holds it after its time and process: the tag of its level, then the text.
constexpr char kError[] = ",   ERROR:";
constexpr char kInfo[] = ",   INFO:";
// Debug text has no level tag, so the routine's name must come right after the separator. A line
// tagged INFO would not match.
constexpr char kDebug[] = ",   ";

struct LogLines : SimulatedHost {
    // The file must be in place before the action runs, because the action is given only its path.
    // The index picks the adapter, so the same bytes can be offered to different chips.
    Outcome upgrade(const std::string& file, unsigned index) {
        sim::write_file("/tmp/new.tfi", file);
        return tree.run("Tarvex" + std::to_string(index) + "/UpgradeFlashROM", {{"TFIFileName", "/tmp/new.tfi"}});
    }

    /// What the log gained while `step` ran.
    static std::string written_by(const std::function<void()>& step) {
        // Relies on the log only growing: the old length marks where the new text begins, and
        // substr would throw if the log had become shorter.
        const std::size_t before = log_text().size();
        step();
        return log_text().substr(before);
    }
};

TEST_F(LogLines, EachStepNamesTheRoutineThatTakesIt) {
    start("full");
    // Set before any step runs, as the cases look for info and debug lines as well as errors.
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    node* const zephrin = get_node(tree.tag("Tarvex0"));
    const std::string zephrin_file = Tfi{}.bytes();
    // Kept as a named local because the steps capture by reference and run later, in the loop.
    const std::string truncated_object = object_file().string().substr(0, 999);

    const struct {
        const char* what;
        std::function<void()> step;
        // Fragments, looked for one by one and in no fixed order. Those without a newline stop
        // before a value that varies, such as the address after "0x".
        std::vector<std::string> lines;
    } cases[] = {
        {"a file of the other chip",
         [&] { upgrade(zephrin_file, 1); },
         {kError + std::string("do_UpgradeFlashROM:Given TFI Type and Adapter Type Mismatched.\n")}},
        {"a file older than the chip",
         [&] {
             // The changed revision is needed for this one upgrade and is put back at once, since
             // later steps use the same adapter.
             adapter().state<sim::ControllerAttributes>().asic_revision = 18;
             upgrade(zephrin_file, 0);
             adapter().state<sim::ControllerAttributes>().asic_revision = 0;
         },
         {kError + std::string("do_UpgradeFlashROM:Given ZPR TFI is not supported on this Adapter.\n")}},
        {"a missing TFI file",
         [&] { VOKA_fw_download(zephrin, 1, "/tmp/missing", 0, 0, 2, 5); },
         {kError + std::string("VOKA_fw_download:Failed to open /tmp/missing\n")}},
        {"an object shorter than its header says",
         [&] {
             sim::write_file("/tmp/new.obj", truncated_object);
             VOKA_pellion_fw_download(zephrin, 1, "/tmp/new.obj", 0, 0, 2);
         },
         {kInfo + std::string("VOKA_pellion_fw_download: filesize = 999\n"),
          kError + std::string("VOKA_pellion_fw_download: Invalid FileSize\n")}},
        {"a core dump",
         [&] {
             tree.run("Tarvex0/RetrieveTessaraCoreDump", {{"CoreDumpFileName", "/tmp/core"}});
         },
         {kDebug + std::string("do_RetrieveTessaraCoreDump:max_components = 4\n"),
          kDebug + std::string("VOKA_get_byte_code_info:dump_type = live\n"),
          kInfo + std::string("cdbc_get_dump:CSR Bar Address 0x"),
          kInfo + std::string("cdbc_get_dump:DB  Bar Address 0x"),
          kInfo + std::string("cdbc_get_dump:PCI Bar Address 0x"),
          kDebug + std::string("VOKA_get_coredump_segment:fun_prop = 0x0\n"),
          kInfo + std::string("VOKA_core_dump_segment_header:size of CORE_DUMP_HEADER = 64\n"),
          kInfo + std::string("VOKA_writing_segment_data:No of line written = "),
          kInfo + std::string("VOKA_record_core_dump:size of RECORD_CORE_DUMP = 1024\n")}},
        {"a loopback whose mode cannot be read",
         [&] {
             // The rule would otherwise outlast this step, so behave() follows the action.
             fail(11, 20, sim::kFailed);
             tree.run("Tarvex0/Diagnostics/EnterLoopBackMode",
                      {{"SourcePortNumber", "1"}, {"DestinationPortNumber", "1"}, {"LoopbackType", "MacLoopBack"}});
             behave();
         },
         {kError + std::string("do_EnterLoopBackMode: ioctl_get_loopbackmode failed with status = ")}},
        {"configuration space that cannot be read",
         [&] {
             // The emptied file is not restored, which is harmless only while this case stays the
             // last one.
             sim::write_file(adapter().nic(1).pci_directory() + "/config", "");
             tree.run("Tarvex0/NICPhysicalHBA1/PCI/DumpNICPCIConfigRegion", {{"RegisterOffset", "0"}, {"Count", "4"}});
         },
         {kError + std::string("get_pci_dump:Empty file.\n")}},
    };
    for (const auto& provoked : cases) {
        const std::string written = written_by(provoked.step);
        for (const std::string& line : provoked.lines) {
            EXPECT_NE(written.find(line), std::string::npos) << provoked.what << ": " << line;
        }
        // Helpers of this library never speak for the routines that the log names.
        for (const char* helper :
             {"read_image_file", "load_tfi", "check_revision", "load_object", "stage_image", "append_segment",
              "write_dump", "examine_chip", "write_row", "request_piece", "current_mode", "MappedResource"}) {
            // The colon limits the match to a name in the speaker's place; a helper's name
            // elsewhere in a message passes.
            EXPECT_EQ(written.find(std::string(helper) + ":"), std::string::npos) << provoked.what << ": " << helper;
        }
    }
}

}  // namespace
}  // namespace voka::test
