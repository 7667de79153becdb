/*
 * Changes a channel's bandwidth, link state or VLAN by taking its descriptor from a profile,
 * turning it into a change and sending that to the firmware. Each setter first reads properties
 * afresh through their handlers, and gives up if a read fails, before anything is sent. The port's
 * modes decide whether a change is allowed, which profile it starts from and whether it applies at
 * once. They are held from construction, so a Channel should be made anew after a mode change.
 */
#include "adapter/channel/channel.hpp"

#include "frame/handler.hpp"
#include "frame/port_channels.hpp"

namespace voka {
namespace {

// A Channel group sits in the port's ChannelManagement group, hence two steps up.
Node& port_of(Node& channel) {
    return channel.parent().parent();
}

bool is_unpartitioned(std::string_view mode) {
    return is_one_of(mode, {kNotAvailable, "None"});
}

void put_vlan(ResourceDescriptor& change, int vlan_id) {
    change.set(protocol_desc::vlan_valid, 1);
    change.set(nic_desc::vlan_id, vlan_id);
}

// The descriptor holds a disable flag, so the sense is turned round: "Enabled" in any case gives
// 0, and any other word gives 1. Callers have to check the word first.
void put_link_state(ResourceDescriptor& change, std::string_view state) {
    change.set(protocol_desc::logical_link_disable_valid, 1);
    change.set(change.fields().lld, iequals(state, "Enabled") ? 0 : 1);
}

}  // namespace

std::optional<Channel> Channel::of(Node& group) {
    auto modes = channel_modes(port_of(group));
    if (!modes) return std::nullopt;
    return Channel(group, std::move(*modes));
}

u32 Channel::descriptor_type() const {
    return code_of(kChannelTypes, cached(*group_, "Type")).value_or(0);
}

unsigned Channel::port_number() const {
    return leading_int(cached(port_of(*group_), "PortNumber"));
}

// Null stands both for a function number that cannot be read and for a profile without the
// descriptor; callers cannot tell the two apart.
const ResourceDescriptor* Channel::descriptor_in(const Profile& profile) const {
    const auto number = read_function_number(*group_);
    return number ? profile.find_own(descriptor_type(), *number) : nullptr;
}

// The configured mode counts, not the current one, so a port that is still waiting for its reboot
// into a multichannel mode already passes.
Status Channel::require_multichannel() const {
    return is_unpartitioned(modes_.configured) ? fail(VOKA_STATUS_SETTING_CHANNEL_PARAM_NOT_SUPPORTED) : kSuccess;
}

Status Channel::set_bandwidth(int min, int max) const {
    if (get_vx_type(*group_) == Chip::zephrin) {
        log_info("%s:channel_state = %s conf_state = %s reboot_state = %s\n", "do_ConfigureQoS", modes_.current.c_str(),
                 modes_.configured.c_str(), yes_no(modes_.reboot_required));
    }
    if (require_multichannel() != kSuccess) return kFailed;
    // This returns its own status instead of kFailed: VOKA_reset_mc_props looks for it and then
    // ends with success, as there is nothing to restore. The check above must come first, or an
    // unpartitioned port would not get its own status.
    if (is_platform_mode(modes_.configured)) return record(VOKA_STATUS_CONF_CHANNEL_PARAM_NOT_SUPPORTTED);
    // Equal values pass, among them the 0 and 0 that VOKA_reset_mc_props sends for a channel
    // without saved settings.
    if (min > max) return fail(VOKA_STATUS_MIN_BW_GRT_THAN_MAX_BW);

    // Read on every channel, before the change is built; a NIC's change carries it.
    const auto lpvid = read_property(*group_, "LPVID");
    if (!lpvid) return kFailed;
    auto change = begin_change(kSavedProfile);
    if (!change) return kFailed;
    if (is_nic()) put_vlan(*change, leading_int(*lpvid));
    change->set(protocol_desc::qos_units, 0);
    change->set(change->fields().bw_min, min);
    change->set(change->fields().bw_max, max);
    if (const Status status = send(*change); status != kSuccess) {
        log_error("%s:status of ioctl_set_profile_config = %d\n", "do_ConfigureQoS", status);
        return kFailed;
    }
    set_prop_val(*group_, "MinBandWidth", min);
    return set_prop_val(*group_, "MaxBandWidth", max);
}

// The bandwidths serve only as a check here: their values are not used, but a failed read stops
// the change. For a NIC, the VLAN that the firmware reports now is sent along with the new state.
Status Channel::set_logical_link(std::string_view state) const {
    if (!read_bandwidths()) return kFailed;
    auto change = begin_link_change();
    if (!change || keep_lpvid(*change) != kSuccess) return kFailed;
    put_link_state(*change, state);
    return send(*change) == kSuccess ? set_prop_val(*group_, "LogicalLinkState", state) : kFailed;
}

// This also decides the link state, whatever it was: bandwidths "0" and "0" take the link down,
// "0" and "100" bring it up. A caller that wants another state has to call set_logical_link
// afterwards, as restore_link does.
Status Channel::set_lpvid(int vlan_id) const {
    const auto bandwidths = read_bandwidths();
    if (!bandwidths) return kFailed;
    if (!is_nic()) return fail(VOKA_STATUS_CONF_LPVID_NOT_SUPPORTTED);

    auto change = begin_link_change();
    if (!change) return kFailed;
    put_vlan(*change, vlan_id);
    // The link state travels with the VLAN: up, unless the channel has no bandwidth.
    put_link_state(*change, enabled_disabled(bandwidths->first != "0" || bandwidths->second != "0"));
    return send(*change) == kSuccess ? set_prop_val(*group_, "LPVID", vlan_id) : kFailed;
}

/// Both bandwidths as their handlers read them from the firmware now, before a link change goes out.
std::optional<std::pair<std::string, std::string>> Channel::read_bandwidths() const {
    auto min = read_property(*group_, "MinBandWidth");
    auto max = min ? read_property(*group_, "MaxBandWidth") : std::nullopt;
    if (!max) return std::nullopt;
    return std::pair{std::move(*min), std::move(*max)};
}

// The result is a change for this channel with no new setting in it yet. It is marked immediate
// only on a port that runs partitioned with no reboot pending: current "VCH1" gives 1, but 0 once
// a reboot is required, and current "None" gives 0.
std::optional<ResourceDescriptor> Channel::begin_change(const ProfileQuery& query) const {
    const auto profile = VOKA_get_profile(*group_, query);
    if (!profile) return std::nullopt;
    const ResourceDescriptor* descriptor = descriptor_in(*profile);
    if (descriptor == nullptr) {
        log_error("%s:The profile has no descriptor for %s\n", __func__, get_full_path(*group_).c_str());
        record(VOKA_STATUS_SET_PROFILE_CONFIG_FAILED);
        return std::nullopt;
    }

    ResourceDescriptor change = descriptor->for_change(port_number());
    change.set(protocol_desc::mac_addr_valid, 0);
    // The running layout can take the change only while it is the layout that is saved.
    change.set(any_desc::immediate, is_unpartitioned(modes_.current) || modes_.reboot_required ? 0 : 1);
    return change;
}

// Unlike set_bandwidth, which starts from the saved profile in every mode, a link change starts
// from the running one while the port runs in VCH1.
std::optional<ResourceDescriptor> Channel::begin_link_change() const {
    auto change = begin_change(iequals(modes_.current, "VCH1") ? kRunningProfile : kSavedProfile);
    if (change && is_nic()) change->set(nic_desc::channel_id_type, kUnchanged);
    return change;
}

/// A NIC's descriptor always carries its VLAN.
Status Channel::keep_lpvid(ResourceDescriptor& change) const {
    if (!is_nic()) return kSuccess;
    const auto lpvid = read_property(*group_, "LPVID");
    if (!lpvid) return kFailed;
    put_vlan(change, leading_int(*lpvid));
    return kSuccess;
}

// The request goes through a function of the adapter and names the port it is about. The
// firmware's own status is returned, so that set_bandwidth can log it; the setters turn it into
// kFailed for their callers.
Status Channel::send(const ResourceDescriptor& change) const {
    const auto function = Function::of_adapter(*group_);
    if (!function) return kFailed;
    const Status status = write_descriptor(function->about_port(port_number()), change);
    if (status == kSuccess) return kSuccess;
    fail(VOKA_STATUS_SET_PROFILE_CONFIG_FAILED);
    return status;
}

}  // namespace voka
