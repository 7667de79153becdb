// From the firmware's refusals to the library's statuses.
#pragma once

#include "base/status.hpp"

namespace voka {

/// The library's status for a firmware status. A refusal that carries advice for the user also records it as the
/// last status. A few refusals count as success.
Status VokaStatusFromIOCTLResponse(unsigned status, unsigned additional_status, unsigned opcode);

}  // namespace voka
