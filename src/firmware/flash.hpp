// The flash ROM commands whose callers need the firmware's own status, unmapped.
#pragma once

#include "firmware/mailbox.hpp"
#include "firmware/wire/flash.hpp"

namespace voka {

/// 0, with the answer in `params`; 1 when the firmware gave no answer; else the firmware's status.
int ioctl_get_flash_component_details(const Mailbox& mailbox, FLASHROM_DETAILS_PARAMS& params);

/// What the chunks of an image carry as their offset.
enum class ChunkOffsets {
    fixed,      ///< all the same: the firmware knows where the component belongs
    advancing,  ///< each its own place in the flash
};

/// Writes `image` as the component `op_type`, chunk by chunk, and stops at the first refusal. Returns 0; 1 or 295
/// without an answer; 336 or 337 for an invalid or missing signature; else the firmware's status.
int ioctl_upgrade_flash(const Mailbox& mailbox, u32 op_type, u32 offset, ByteView image, ChunkOffsets offsets);

}  // namespace voka
