// The host's chance to let go of a SCSI device before the session that carries it ends.
#pragma once

#include <string_view>

namespace voka {

/// This host keeps nothing open on the adapter's devices, so there is nothing to let go of. Returns 0.
inline int os_prepare_device_for_removal(std::string_view /*vendor*/, std::string_view /*model*/) {
    return 0;
}

}  // namespace voka
