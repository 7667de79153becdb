// Keeping the configured profile in step with the firmware.
#pragma once

#include "tree/node.hpp"

namespace voka {

/// Builds the ports of the adapter's ConfiguredProfile, and its lines in the shared file, anew from the saved profile.
/// Edits that were not saved are lost.
Status rebuild_configured_profile(Node& adapter);

}  // namespace voka
