// What is read of each adapter's logs and diagnostics when the tree is built. A reader reports its own failures.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

Status VOKA_get_all_eventlog(Node& adapter);
Status VOKA_extfat_modules(Node& adapter);
/// Needs the adapter's port groups.
Status VOKA_update_diagnostics_prop(Node& adapter);

}  // namespace voka
