/*
 * Builds Channel groups for one port from the saved profile. VOKA_get_multi_channels_info checks
 * the chip and reads the profile, then VOKA_initialize_channels walks the descriptors once, in
 * their given order, because function state and port carry over from one to the next. Protocol
 * descriptors become channels through create_channel, while an RDMA descriptor only relabels a NIC
 * channel that already stands in the group. Building appends, so a fresh start goes through
 * rebuild_channels.
 */
#include "frame/port_channels.hpp"

#include "frame/handler.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

Status create_channel(Node& channels, const ResourceDescriptor& descriptor) {
    Node* channel = initialize_Channel(channels);
    if (channel == nullptr) {
        log_error("Failed to initialize Channel group.\n");
        return kFailed;
    }
    const bool is_nic = descriptor.type() == RESC_DESC_NIC;
    set_prop_val(*channel, "FunctionNumber", function_number_text(descriptor.pf_number()));
    // mark_roce looks for the exact text "NIC" in this property, so the two have to change
    // together.
    set_prop_val(*channel, "Type", name_of(kChannelTypes, descriptor.type()));
    set_prop_val(*channel, "LogicalLinkState", enabled_disabled(!descriptor.link_disabled()));
    set_prop_val(*channel, "MACAddress", mac_text(descriptor.mac()));
    set_prop_val(*channel, "LPVID", is_nic ? decimal(descriptor.get(nic_desc::vlan_id)) : kNotAvailable);
    set_prop_val(*channel, "MinBandWidth", descriptor.bw_min());
    return set_prop_val(*channel, "MaxBandWidth", descriptor.bw_max());
}

void mark_roce(Node& channels, unsigned pf_number) {
    // Made by the same function as a channel's FunctionNumber, so that the texts compare equal: 26
    // gives "0x1a" on both sides.
    const std::string rdma_pf = function_number_text(pf_number);
    for (Node& channel : instances(channels, "Channel")) {
        const std::string& type = cached(channel, "Type");
        const std::string& number = cached(channel, "FunctionNumber");
        log_debug("%s:protocol_name = %s f_number = %s rdma_pf = %s\n", "VOKA_initialize_channels", type.c_str(),
                  number.c_str(), rdma_pf.c_str());
        if (type == "NIC" && number == rdma_pf) {
            set_prop_val(channel, "Type", "NIC+RoCE");
            return;
        }
    }
}

Status VOKA_initialize_channels(Node& channels, const Profile& profile, unsigned port) {
    // A descriptor takes its function's state, and an RDMA descriptor its port too, from those before it.
    bool enabled = false;
    unsigned link_number = 0;
    for (const ResourceDescriptor& descriptor : profile.descriptors()) {
        // Only state 1 enables a function, and the flag holds until the next PCIe descriptor.
        if (descriptor.type() == RESC_DESC_PCIE) enabled = descriptor.get(pcie_desc::pf_state) == 1;
        if (enabled && descriptor.is_protocol()) link_number = descriptor.link_number();
        log_debug("%s:type = 0x%x enabled = %d link_number = %u\n", __func__, descriptor.type(), enabled, link_number);
        // For port 1, an enabled function with a NIC descriptor on link 1 and then an RDMA
        // descriptor gets one channel, relabelled NIC+RoCE; for port 0 both are skipped here.
        if (!enabled || link_number != port || descriptor.is_vf_template()) continue;

        if (descriptor.type() == RESC_DESC_RDMA) mark_roce(channels, descriptor.pf_number());
        if (descriptor.is_protocol() && create_channel(channels, descriptor) != kSuccess) return kFailed;
    }
    return kSuccess;
}

}  // namespace

Status VOKA_get_multi_channels_info(Node& port) {
    const Chip chip = get_vx_type(port);
    if (chip == Chip::pellion) return kSuccess;
    const auto function = Function::of_adapter(port);
    if (!function || chip == Chip::undetermined) return kFailed;

    Profile profile;
    if (const Status status = read_profile(*function, kSavedProfile, profile); status != kSuccess) {
        record(VOKA_STATUS_GET_PROFILE_CONFIG_FAILED);
        return status;
    }
    return VOKA_initialize_channels(subgroup(port, "ChannelManagement"), profile,
                                    leading_int(cached(port, "PortNumber")));
}

Status rebuild_channels(Node& port) {
    // The purge comes first because the builder would otherwise add a second set beside the old
    // one.
    if (purge_nodes_within(subgroup(port, "ChannelManagement"), "Channel") != kSuccess) return kFailed;
    return VOKA_get_multi_channels_info(port);
}

}  // namespace voka
