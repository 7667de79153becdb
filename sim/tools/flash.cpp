// The NIC driver's ways to flash firmware and to hand out FAT data. It checks no image: that shows what the library
// lets through. Its sysfs attribute is a plain file, which keeps the name that was written.

#include "sim/firmware/flash.hpp"

#include <filesystem>
#include <system_error>

#include "sim/firmware/logs.hpp"
#include "sim/machine/files.hpp"
#include "sim/model/hooks.hpp"
#include "sim/model/tool.hpp"

namespace voka::sim {
namespace {

// Flashing stores the file's bytes with the adapter behind the named interface and takes the
// adapter's new version text from them. The dump and the register listing are two views of one log
// in the adapter's FatData, one written raw to a file and one printed as hex. The hooks at the end
// create the files that a driver would offer, at boot and when a function is attached.
constexpr int kIoctlFailed = 255;

void flash_file(ToolRun& run) {
    const Function* const function = run.host.find_interface(run.words[2]);
    if (function == nullptr) return run.fail(kIoctlFailed, "Flashing failed: No such device\n");
    const std::string path = "/lib/firmware/" + run.words[3];
    if (!file_exists(path)) return run.fail(kIoctlFailed, "Flashing failed: No such file or directory\n");

    Adapter& adapter = function->adapter;
    const Image file(adapter.state<Flash>().files.emplace_back(read_file(path)));
    // The version text lies at a place that depends on the chip: a pellion file needs at least 152
    // + 32 = 184 bytes, another 72 + 24 = 96. A shorter file is kept as well, but flash_version
    // stays as it was.
    const auto [at, width] = adapter.chip == Chip::pellion ? std::pair(152U, 32U) : std::pair(72U, 24U);
    if (file.size() >= at + width) adapter.flash_version = file.text(at, width);
}

void write_dump(ToolRun& run) {
    const Function* const function = run.host.find_interface(run.words[2]);
    if (function == nullptr) return run.fail(1, "Can not get dump level: No such device\n");
    try {
        // A relative name lands in the directory of the run; an absolute one replaces that
        // directory, as operator/ of std::filesystem does.
        const std::filesystem::path path = std::filesystem::path(run.directory) / run.words[4];
        // Thrown into the handler below, so that a missing directory ends with the same message
        // and status as a system_error from the writing.
        if (!file_exists(path.parent_path())) throw std::system_error(ENOENT, std::generic_category());
        write_file(path, function->adapter.state<FatData>().log);
    } catch (const std::system_error&) {
        run.fail(1, "Can not write all of dump data\n");
    }
}

void show_registers(ToolRun& run) {
    const Function* const function = run.host.find_interface(run.words[2]);
    if (function == nullptr) return run.fail(72, "Cannot get driver information: No such device\n");
    const Image registers(function->adapter.state<FatData>().log);
    run.output = "Offset\t\tValues\n------\t\t------";
    for (std::size_t at = 0; at < registers.size(); ++at) {
        // A row starts at each multiple of 16. A log of 20 bytes gives the rows 0x0000 and 0x0010,
        // the second with four values; an empty one gives the heading alone.
        if (at % 16 == 0) run.output += printed("\n0x%04zx:\t\t", at);
        run.output += printed("%02x ", registers.u8(at));
    }
    run.output += "\n";
}

// Without a NIC driver there is nothing to offer the attribute, and functions of other protocols
// have none.
void add_flash_attribute(Function& function) {
    if (function.protocol == Protocol::nic && function.adapter.host.nic_driver != NicDriver::none)
        write_file("/sys/class/net/" + function.interface + "/flash_fw", "");
}

const Tools kTools{
    {"ethtool -f * *", flash_file},
    {"ethtool -w * data *", write_dump},
    {"ethtool -d *", show_registers},
};

const OnBoot kBoot{{[](Host&) { write_file("/sys/class/firmware/timeout", "60\n"); }}};
const OnAttach kAttach{{add_flash_attribute}};

}  // namespace
}  // namespace voka::sim
