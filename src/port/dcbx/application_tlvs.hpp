// Application TLVs, which tell the link partner on which priorities a protocol travels.
#pragma once

#include "tree/node.hpp"

namespace voka {

/// Builds the ApplicationTLV instances of a new port group in all three views. Stops with 1 at a failed read.
Status discover_application_tlvs(Node& port);

}  // namespace voka
