// The multichannel types that an adapter can run.
#pragma once

#include <string_view>

#include "tree/node.hpp"

namespace voka {

/// 0 when `name` is, as written, one of the SupportedMCTypes of the adapter of `node`. Else 1, with the last status 294
/// unless it is the list that could not be read.
Status require_supported_mc_type(Node& node, std::string_view name);

}  // namespace voka
