#include "adapter/channel/settings.hpp"

#include "adapter/channel/channel.hpp"
#include "frame/handler.hpp"

namespace voka {
namespace {

Instances channels_of(Node& port) {
    return instances(subgroup(port, "ChannelManagement"), "Channel");
}

/// As far as the firmware takes them: a refusal is logged, and does not hold up the other channels.
void restore_link(const Channel& channel, const ChannelSettings& saved) {
    const bool same_nic = channel.is_nic() && iequals(cached(channel.group(), "Type"), saved.type);
    if (same_nic) {
        if (saved.vlan_id != 0) channel.set_lpvid(saved.vlan_id);
        set_prop_val(channel.group(), "LPVID", saved.vlan_id);
    }
    // The link change reads the LPVID from the firmware, which then stays as the channel's.
    channel.set_logical_link(enabled_disabled(saved.link_enabled));
    set_prop_val(channel.group(), "LogicalLinkState", enabled_disabled(saved.link_enabled));
}

}  // namespace

std::vector<ChannelSettings> VOKA_save_mc_props(Node& port) {
    std::vector<ChannelSettings> settings;
    for (Node& channel : channels_of(port)) {
        settings.push_back({
            .type = cached(channel, "Type"),
            .bw_min = leading_int(cached(channel, "MinBandWidth")),
            .bw_max = leading_int(cached(channel, "MaxBandWidth")),
            .vlan_id = leading_int(cached(channel, "LPVID")),
            .link_enabled = iequals(cached(channel, "LogicalLinkState"), "Enabled"),
        });
    }
    return settings;
}

Status VOKA_reset_mc_props(Node& port, std::span<const ChannelSettings> settings) {
    const Instances channels = channels_of(port);
    if (channels.empty()) return kFailed;

    for (std::size_t i = 0; i < channels.size(); ++i) {
        // As the ConfigureQoS action does it, with the port's modes as they are now.
        const auto channel = Channel::of(channels[i]);
        if (i >= settings.size()) {
            log_debug("%s:status = %d\n", __func__, channel ? channel->set_bandwidth(0, 0) : kFailed);
            continue;
        }
        if (!channel) return kFailed;
        if (const Status status = channel->set_bandwidth(settings[i].bw_min, settings[i].bw_max); status != kSuccess) {
            // In these modes the platform sets the channels up, and there is nothing to put back.
            return status == VOKA_STATUS_CONF_CHANNEL_PARAM_NOT_SUPPORTTED ? kSuccess : kFailed;
        }
        // On a Ryn, only the profile trees tell whether a link change can be applied at once.
        const auto link_modes = VOKA_get_zpr_mc_type(port);
        if (!link_modes) return kFailed;
        restore_link(Channel(channels[i], *link_modes), settings[i]);
    }
    return kSuccess;
}

}  // namespace voka
