// Carrying the settings of a port's channels over a change of profile.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tree/node.hpp"

namespace voka {

struct ChannelSettings {
    std::string type;
    int bw_min;
    int bw_max;
    int vlan_id;  ///< 0 for none
    bool link_enabled;
};

/// What the channels of a port group last showed. The firmware is not asked: it may hold the new profile already.
std::vector<ChannelSettings> VOKA_save_mc_props(Node& port);

/// Gives the port's channels these settings, in order. Channels beyond them get no bandwidth.
Status VOKA_reset_mc_props(Node& port, std::span<const ChannelSettings> settings);

}  // namespace voka
