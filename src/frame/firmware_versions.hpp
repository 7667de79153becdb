// The versions and the status that an adapter's firmware reports of itself.
#pragma once

#include "firmware/wire/controller.hpp"
#include "tree/node.hpp"

namespace voka {

/// Caches ActiveFirmwareVersion, FirmwareVersionOnFlash, BIOSVersion, BootCodeVersion and FirmwareStatus.
void show_firmware_versions(Node& adapter, const MGMT_HBA_ATTRIBUTES& attributes);

}  // namespace voka
