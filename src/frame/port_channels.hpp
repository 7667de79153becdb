// The Channel groups of a port, one for each function that the saved profile places on it.
#pragma once

#include "firmware/wire/profile.hpp"
#include "tree/node.hpp"

namespace voka {

/// A channel's Type, by the type of its descriptor.
inline constexpr Named kChannelTypes[] = {
    {RESC_DESC_NIC, "NIC"},
    {RESC_DESC_NIC, "NIC+RoCE"},
    {RESC_DESC_ISCSI, "iSCSI"},
    {RESC_DESC_FCOE, "FCOE"},
};

/// Adds the channels of a port group to those that it has. A failed read of the profile records 278.
Status VOKA_get_multi_channels_info(Node& port);

/// Deletes the channels of a port group, and builds them again.
Status rebuild_channels(Node& port);

}  // namespace voka
