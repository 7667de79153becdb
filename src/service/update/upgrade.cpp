// The firmware update action: the file must fit the adapter before the NIC driver gets to see it.
#include "firmware/wire/firmware_config.hpp"
#include "frame/handler.hpp"
#include "service/handlers.hpp"
#include "service/update/driver_flash.hpp"
#include "service/update/image.hpp"
#include "service/update/image_file.hpp"

namespace voka {
namespace {

/// The action that the log names for every check of the file.
constexpr char kRoutine[] = "do_UpgradeFlashROM";

Status check_revision(const Function& function, const TfiType& type) {
    VX_FW_CFG config{};
    if (const Status status = ioctl_get_fw_config(function, config); status != kSuccess) {
        log_error("%s:fw_config command failed.\n", kRoutine);
        explain_refusal(status, VOKA_STATUS_FAILED);
        return kFailed;
    }
    if (type.serves_revision(bits(config.asic_revision, 0, 8))) return kSuccess;
    if (type.chip == Chip::vx3) log_error("%s:Given VX3 TFI is not supported on this Adapter.\n", kRoutine);
    if (type.chip == Chip::zephrin) log_error("%s:Given ZPR TFI is not supported on this Adapter.\n", kRoutine);
    return fail(VOKA_STATUS_INVALID_FLASH);
}

Status load_tfi(const Function& function, Chip chip, const std::string& path, Buffer& image) {
    if (const Status status = read_image_file(path, image); status != kSuccess) return fail(status);

    const TfiType type = VOKA_get_tfi_type(image, chip);
    if (type.chip == Chip::unrecognised || type.chip != chip) {
        log_error("%s:Given TFI Type and Adapter Type Mismatched.\n", kRoutine);
        return fail(VOKA_STATUS_INVALID_FLASH);
    }
    if (check_revision(function, type) != kSuccess) return kFailed;

    // The driver writes component by component, and would notice a truncated file only halfway through. A file with
    // nothing to write would be reported as flashed.
    const auto holds_all = [&] {
        const auto contents = tfi_contents(image, chip);
        return contents && contents->holds_anything();
    };
    const bool is_whole = chip == Chip::vx2 ? is_whole_vx2_file(image) : holds_all();
    return is_whole ? kSuccess : fail(VOKA_STATUS_INVALID_FILE_FORMAT);
}

Status load_object(const std::string& path, Buffer& image) {
    if (process_pellion_flash(path, image) == kSuccess) return kSuccess;
    log_error("%s:Failed to update Pellion firmware.\n", kRoutine);
    return kFailed;
}

/// A Pellion may have started its new firmware already, and then needs no reboot.
Status compare_versions(Node& adapter) {
    Value active;
    Value on_flash;
    const Status active_status = internal_get_property(adapter, "ActiveFirmwareVersion", active);
    const Status on_flash_status = internal_get_property(adapter, "FirmwareVersionOnFlash", on_flash);
    if (const Status status = active_status != kSuccess ? active_status : on_flash_status; status != kSuccess) {
        log_error("Flash Succeeded but failed to get the Firmware Versions and status = %d\n", status);
        notice(VOKA_STATUS_FAILED_GET_FIRMWARE_VERSION);
    }
    return iequals(active, on_flash) ? kSuccess : notice(VOKA_STATUS_REBOOT_REQUIRED);
}

}  // namespace

Status do_UpgradeFlashROM(Call& call) {
    if (vm_flag) {
        log_error("%s:Failed to Update Firmware on SR-IOV related virtual function.\n", __func__);
        return fail(VOKA_STATUS_FLASH_ON_VM);
    }
    const auto function = Function::about_adapter(call.context);
    if (!function) {
        log_error("%s:VOKA failed to discover NIC/iSCSI nodes.\n", __func__);
        return kFailed;
    }
    const Chip chip = function->chip();
    if (chip == Chip::undetermined) {
        log_error("%s:Failed to get adapter type.\n", __func__);
        return kFailed;
    }

    const std::string& path = call["TFIFileName"];
    Buffer image;
    const Status loaded = chip == Chip::pellion ? load_object(path, image) : load_tfi(*function, chip, path, image);
    if (loaded != kSuccess) return kFailed;

    const auto nic = Function::of_adapter(call.context, DriverType::nic);
    if (!nic) {
        log_error("%s:VOKA failed to get NIC node.\n", __func__);
        return fail(VOKA_STATUS_FAILED);  // only the NIC driver flashes this adapter
    }
    if (const Status status = VOKA_firmware_download(nic->ifname(), path, image); status != kSuccess) return status;
    return chip == Chip::pellion ? compare_versions(call.context) : notice(VOKA_STATUS_REBOOT_REQUIRED);
}

}  // namespace voka
