#include "service/update/driver_flash.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/log.hpp"
#include "base/text.hpp"
#include "host/file.hpp"
#include "host/network.hpp"
#include "host/tool.hpp"
#include "service/output_file.hpp"

namespace voka {
namespace {

/// The routine that the log names for every step of a flash through the driver.
constexpr char kRoutine[] = "VOKA_firmware_download";

constexpr char kFirmwareDirectory[] = "/lib/firmware/";
constexpr mode_t kDirectoryMode = 0755;

/// ethtool's exit status when the request reached the driver, and that refused.
constexpr int kDriverRefused = 255;

/// The refusals that tell the administrator what to do, by the text of the driver's errno.
constexpr struct {
    std::string_view text;
    Status status;
} kRefusals[] = {
    {"Resource temporarily unavailable", VOKA_STATUS_INT_REBOOT_REQ},
    {"Required key not available", VOKA_STATUS_DIGITAL_SIGNATURE_MISSING},
    {"Key was rejected by service", VOKA_STATUS_INVALID_DIGITAL_SIGNATURE},
};

/// The driver flashes only through an interface that is up.
class Interface {
public:
    explicit Interface(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    bool bring_up() {
        if (InterfaceConfig::of(name_).up) return true;
        brought_up_ = run_tool({"ifconfig", name_, "up"}).ok();
        return brought_up_;
    }

    void restore() const {
        if (brought_up_) run_tool({"ifconfig", name_, "down"});
    }

private:
    std::string name_;
    bool brought_up_ = false;
};

/// Gives the kernel's firmware loader time for a whole flash, for as long as it lives.
class PatientLoader {
public:
    PatientLoader() {
        if (saved_) write_attribute(path_, "360\n");
    }
    PatientLoader(const PatientLoader&) = delete;
    PatientLoader& operator=(const PatientLoader&) = delete;
    ~PatientLoader() {
        if (saved_) write_attribute(path_, *saved_);
    }

private:
    const std::string path_ = "/sys/class/firmware/timeout";
    const std::optional<std::string> saved_ = read_file(path_);
};

/// The driver loads the image by the name after the last '/'. A name without any directory is refused: it would be
/// looked up in whatever directory the hosting process happens to run in.
std::optional<std::string> get_flash_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return path.substr(slash + 1);
}

bool is_same_file(const std::string& one, const std::string& other) {
    struct stat first {};
    struct stat second {};
    return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool is_replaceable(const std::string& path) {
    struct stat file {};
    return lstat(path.c_str(), &file) != 0 || S_ISREG(file.st_mode) || S_ISLNK(file.st_mode);
}

/// The loader must never find half an image, so the copy gets its name only when it is whole.
bool replace_file(const std::string& destination, ByteView image) {
    const std::string temporary = format("%s.voka_flash.%d", kFirmwareDirectory, getpid());
    auto copy = OutputFile::create(temporary);
    if (copy && copy->write(image) && copy->finish() && std::rename(temporary.c_str(), destination.c_str()) == 0) {
        return true;
    }
    log_error("%s:Failed to write %s: %s\n", kRoutine, destination.c_str(), std::strerror(errno));
    VOKA_delete_file(temporary);
    return false;
}

enum class Road { ethtool, sysfs };

/// Puts the image where the driver looks for it, and returns the name to give the driver.
std::optional<std::string> stage_image(const std::string& path, ByteView image, Road road) {
    // The driver would end the name at a line feed, and load some other file.
    const auto flash_name = get_flash_name(path);
    const std::string name = flash_name.value_or("");
    if (!flash_name || has_control_character(name)) {
        if (road == Road::ethtool) log_error("%s:Failed to get the name of the flash file\n", kRoutine);
        if (road == Road::sysfs) log_error("%s: Failed to get the name of the flash file\n", kRoutine);
        return std::nullopt;
    }
    if (access(kFirmwareDirectory, R_OK) != 0) {
        log_debug("%s:/lib/firmware directory doesn't exist. VOKA creating /lib/firmware directory.\n", kRoutine);
        mkdir(kFirmwareDirectory, kDirectoryMode);
    }

    const std::string destination = kFirmwareDirectory + name;
    if (is_same_file(path, destination)) return name;
    if (!is_replaceable(destination)) {
        log_error("%s:%s is not a file.\n", kRoutine, destination.c_str());
        return std::nullopt;
    }
    return replace_file(destination, image) ? std::optional(name) : std::nullopt;
}

/// Older versions list the option as "ethtool -f", newer ones as "ethtool [ FLAGS ] -f|--flash".
bool ethtool_can_flash() {
    const ToolResult help = query_tool({"ethtool", "-h"});
    const std::string text = help.output + help.errors;
    return contains(text, "ethtool -f") || contains(text, " -f|--flash");
}

/// A driver that refused and said nothing may have left the flash half written, so that is no success.
Status report_refusal(std::string_view errors) {
    const std::string_view line = split(errors, '\n').front();
    log_debug("%s:buf = %s\n", kRoutine, printable(line).c_str());
    for (const auto& refusal : kRefusals) {
        if (contains(line, refusal.text)) return record(refusal.status);
    }
    return fail(VOKA_STATUS_FAILED_FLASH);
}

Status flash_with_ethtool(const Interface& interface, const std::string& path, ByteView image) {
    const auto name = stage_image(path, image, Road::ethtool);
    if (!name) return fail(VOKA_STATUS_FAILED_FLASH);

    const ToolResult flash = run_tool({"ethtool", "-f", interface.name(), *name});
    log_info("%s:status = %d ret_status = %d\n", kRoutine, flash.ok() ? kSuccess : kFailed, flash.exit_status);
    if (!flash.ok() && flash.exit_status != kDriverRefused) return fail(VOKA_STATUS_FAILED_FLASH);
    interface.restore();
    return flash.ok() ? kSuccess : report_refusal(flash.errors);
}

Status start_sysfs_flash(const std::string& attribute, const std::string& name) {
    const PatientLoader loader;
    const Status status = write_attribute(attribute, name + '\n');
    forget_queries();
    return status;
}

Status flash_with_sysfs(const Interface& interface, const std::string& path, ByteView image) {
    const std::string attribute = "/sys/class/net/" + interface.name() + "/flash_fw";
    if (access(attribute.c_str(), F_OK) != 0) return fail(VOKA_STATUS_FAILED_FLASH);

    const auto name = stage_image(path, image, Road::sysfs);
    if (!name || start_sysfs_flash(attribute, *name) != kSuccess) return fail(VOKA_STATUS_FAILED_FLASH);
    interface.restore();
    return kSuccess;
}

}  // namespace

Status VOKA_firmware_download(const std::string& interface, const std::string& path, ByteView image) {
    Interface flashing(interface);
    if (!flashing.bring_up()) {
        // The file has passed every check by now: the client must learn that nothing was flashed.
        log_error("%s: There is no such interface to bring up.\n", kRoutine);
        return fail(VOKA_STATUS_FAILED_FLASH);
    }
    return ethtool_can_flash() ? flash_with_ethtool(flashing, path, image) : flash_with_sysfs(flashing, path, image);
}

}  // namespace voka
