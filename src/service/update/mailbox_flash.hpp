// Flashing without the driver's help, through mailbox commands. Only the hosting process does this: backend_api.h
// describes the results. A file is checked whole before the first write.
#pragma once

#include <optional>
#include <string>

#include "frame/function.hpp"

namespace voka {

/// Writes the components of a TFI file into the flash of a VX3 or a Zephrin.
Status download_tfi(Node& adapter, const Mailbox& mailbox, const std::string& path, Chip chip);

/// Writes an object file as the firmware of a Pellion.
Status download_object(const Mailbox& mailbox, const std::string& path);

/// Whether the boot loader of a VX2 differs from the one in a TFI file. False when the file has none.
bool redboot_differs(const Mailbox& mailbox, const std::string& path);

/// Checks the TFI file of a VX2, and reads what it has for a part of the flash.
std::optional<Buffer> read_vx2_region(const std::string& path, u32 start, u32 size);

}  // namespace voka
