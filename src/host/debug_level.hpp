// The log level, which a file keeps across starts and between processes.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

/// Adopts the level in the file; without a file, writes one with the current level.
void VOKA_update_loglevel();

PropertyHandler handle_VOKADebugLevel;

}  // namespace voka
