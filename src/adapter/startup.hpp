// What is read of each adapter's configuration when the tree is built. A reader reports its own failures.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

Status VOKA_list_available_profiles(Node& adapter);
Status VOKA_get_active_profiles(Node& adapter);
Status VOKA_get_configured_profiles(Node& adapter);
/// Also creates the LinkConfig instances.
Status VOKA_get_link_reconfig_details(Node& adapter);
/// Also creates the static and dynamic configuration groups.
Status VOKA_get_ncsi_attributes(Node& adapter);
Status VOKA_update_oem_props(Node& adapter);
Status VOKA_update_available_personalities(Node& adapter);
Status VOKA_update_current_personality(Node& adapter);
Status VOKA_update_cntr_additional_attribs(Node& adapter);

}  // namespace voka
