// A channel: one PCI function's share of a port. Its settings are in the function's descriptor in the profile.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "frame/profile.hpp"

namespace voka {

class Channel {
public:
    /// The channel of a Channel group, with its port's modes as they are now; nothing when they cannot be read.
    static std::optional<Channel> of(Node& group);
    Channel(Node& group, ChannelModes modes) : group_(&group), modes_(std::move(modes)) {}

    Node& group() const { return *group_; }
    const ChannelModes& modes() const { return modes_; }
    bool is_nic() const { return descriptor_type() == RESC_DESC_NIC; }

    /// The channel's descriptor in a profile, or null.
    const ResourceDescriptor* descriptor_in(const Profile& profile) const;

    /// 1, with the last status 323, unless the port is to be partitioned.
    Status require_multichannel() const;

    // Each of these sends one change, and caches the new value when the firmware has taken it.
    Status set_bandwidth(int min, int max) const;
    Status set_logical_link(std::string_view state) const;
    Status set_lpvid(int vlan_id) const;

private:
    u32 descriptor_type() const;
    unsigned port_number() const;
    std::optional<std::pair<std::string, std::string>> read_bandwidths() const;
    std::optional<ResourceDescriptor> begin_change(const ProfileQuery& query) const;
    std::optional<ResourceDescriptor> begin_link_change() const;
    Status keep_lpvid(ResourceDescriptor& change) const;
    Status send(const ResourceDescriptor& change) const;

    Node* group_;
    ChannelModes modes_;
};

}  // namespace voka
