// An iSCSI function's discovery parameters, which the firmware hands out and takes as a whole.
#pragma once

#include "firmware/wire/discovery.hpp"
#include "frame/function.hpp"

namespace voka {

/// The command's status, with the last status 80 after a failure.
Status read_discovery_params(const Function& function, DISCOVERY_PARAMS& parameters);

/// The command's status, with the last status 81 after a failure other than 32. With that one the firmware took the
/// parameters, but cannot reach the server that they name.
Status write_discovery_params(const Function& function, const DISCOVERY_PARAMS& parameters);

}  // namespace voka
