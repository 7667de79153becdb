// Asking a portal which targets it offers.
#pragma once

#include "tree/call.hpp"

namespace voka {

/// Brings in the targets that the SendTargetPortal of a DiscoverTargets call offers. They are not saved.
Status discover_targets(const Call& call);

}  // namespace voka
