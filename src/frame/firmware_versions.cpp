#include "frame/firmware_versions.hpp"

#include "base/names.hpp"
#include "tree/values.hpp"

namespace voka {
namespace {

constexpr Named kFirmwareStatuses[] = {{0, "Working"}, {1, "Degraded"}, {2, "Critical"}, {3, "Failed"}};

}  // namespace

void show_firmware_versions(Node& adapter, const MGMT_HBA_ATTRIBUTES& attributes) {
    set_prop_val(adapter, "ActiveFirmwareVersion", text_of(attributes.firmware_version_string));
    set_prop_val(adapter, "FirmwareVersionOnFlash", text_of(attributes.fw_on_flash_version_string));
    set_prop_val(adapter, "BIOSVersion", text_of(attributes.bios_version_string));
    set_prop_val(adapter, "BootCodeVersion", text_of(attributes.redboot_version_string));
    set_prop_val(adapter, "FirmwareStatus", name_of(kFirmwareStatuses, attributes.hba_status, "Unknown"));
}

}  // namespace voka
