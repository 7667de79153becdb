// The initiators' share in building the tree, and in a client's start.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

/// Creates the LogicalHBA group of every iSCSI function, and restores its saved settings.
Status VOKA_set_lhba_prop();

/// Gives every target without a session the adapter's default extended timeout.
Status refresh_eto(Node& logical_hba);

}  // namespace voka
