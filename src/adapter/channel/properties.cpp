// The properties and the action of a Channel group. The port's multichannel mode decides which profile they show.
#include "adapter/channel/channel.hpp"
#include "adapter/handlers.hpp"
#include "firmware/wire/vnic.hpp"
#include "frame/handler.hpp"

namespace voka {
namespace {

/// Outside VCH1, VLANs 0 and 1 are reserved.
constexpr int kLowestLpvid = 2;

using Show = std::string(const ResourceDescriptor&);

/// A channel that the profile lacks answers with the value that it had.
Status answer_from_profile(const Channel& channel, Node& property, Value& value, const ProfileQuery& query,
                           Show* show) {
    const auto profile = VOKA_get_profile(property, query);
    if (!profile) return kFailed;
    // The value goes into the property first, and the answer is then taken from there. That is why
    // a missing descriptor still gives an answer, and still counts as success.
    if (const ResourceDescriptor* descriptor = channel.descriptor_in(*profile)) property.set_value(show(*descriptor));
    return answer_cached(property, value);
}

// The modes are read on each call, so the choice of profile follows a mode change without a
// restart. If the profile cannot be read, the caller gets kFailed together with the cached value.
Status answer_bandwidth(Node& property, Value& value, Show* show) {
    const auto channel = Channel::of(property.parent());
    if (!channel) return kFailed;
    answer_cached(property, value);  // what the caller sees if the read fails
    return answer_from_profile(*channel, property, value, channel->modes().bandwidth_profile(), show);
}

// The fields passed in exist only in a NIC's descriptor, so the type is checked before the field
// is read.
std::string nic_field(const ResourceDescriptor& descriptor, DescriptorField field) {
    return descriptor.type() == RESC_DESC_NIC ? decimal(descriptor.get(field)) : kNotAvailable;
}

// The mode is checked before the text is parsed, so on a port that cannot take a VLAN even a
// malformed number is answered with the status for the mode.
Status set_lpvid(const Channel& channel, const Node& property, std::string_view text) {
    // The platform sets the VLAN of a channel in this mode; the client is told that nothing was done.
    if (iequals(channel.modes().configured, "FPM")) return fail(VOKA_STATUS_FAILED);
    if (channel.require_multichannel() != kSuccess) return kFailed;
    const auto vlan_id = integer_of(property, text);
    if (!vlan_id) return kFailed;
    // The running mode decides here, while the checks above go by the configured one. On a port
    // configured for VCH1 that still runs unpartitioned, VLAN 1 is refused and 2 is accepted.
    if (*vlan_id < kLowestLpvid && !iequals(channel.modes().current, "VCH1")) {
        return fail(VOKA_STATUS_INVALID_LPVID_RANGE);
    }
    return channel.set_lpvid(*vlan_id);
}

// A function that is not enabled gives an empty name and success, whereas a refused request gives
// kFailed with the last status explained. The group must be that of the function itself, not the
// Channel group.
Status answer_function_name(Node& property, Value& value, Node& function_group) {
    const auto function = Function::serving(function_group);
    if (!function) return fail(VOKA_STATUS_FAILED);
    IOCTL_COMMON_GET_FUNCTION_NAME_INFO_PARAMS vnic{};
    if (const Status status = ioctl_get_vnic_function_name(*function, vnic); status != kSuccess) {
        explain_refusal(status, VOKA_STATUS_FAILED);
        return kFailed;
    }
    return answer(property, value, vnic.function_status == kVnicEnabled ? text_of(vnic.function_name) : "");
}

}  // namespace

// The operation is ignored: a bandwidth is set through do_ConfigureQoS, which takes both limits
// together so that they can be compared.
Status handle_MinBandWidth(Node& property, Value& value, Operation) {
    return answer_bandwidth(property, value, [](const auto& descriptor) { return decimal(descriptor.bw_min()); });
}

Status handle_MaxBandWidth(Node& property, Value& value, Operation) {
    return answer_bandwidth(property, value, [](const auto& descriptor) { return decimal(descriptor.bw_max()); });
}

// For a set, the mode is checked before the word, so an unpartitioned port reports that the
// setting is unsupported even for a bad word. The word check is needed because the setter would
// take any word but "Enabled" as a request to disable the link.
Status handle_LogicalLinkState(Node& property, Value& value, Operation operation) {
    const auto channel = Channel::of(property.parent());
    if (!channel) return kFailed;
    if (operation == Operation::set) {
        if (channel->require_multichannel() != kSuccess || require_word(property, value) != kSuccess) return kFailed;
        return channel->set_logical_link(value);
    }
    // The descriptor says whether the link is disabled, so the flag is negated to show "Enabled"
    // for a link that is not.
    const auto show = [](const auto& descriptor) { return std::string(enabled_disabled(!descriptor.link_disabled())); };
    return answer_from_profile(*channel, property, value, channel->modes().bandwidth_profile(), show);
}

// Reading goes by the configured mode: FPM shows no VLAN at all, VCH1 shows the running profile
// and any other mode the saved one. A channel that is not a NIC shows the not-available text.
Status handle_LPVID(Node& property, Value& value, Operation operation) {
    const auto channel = Channel::of(property.parent());
    if (!channel) return kFailed;
    if (operation == Operation::set) return set_lpvid(*channel, property, value);

    const std::string& mode = channel->modes().configured;
    if (iequals(mode, "FPM")) return answer(property, value, kNotAvailable);
    const auto show = [](const auto& descriptor) { return nic_field(descriptor, nic_desc::vlan_id); };
    return answer_from_profile(*channel, property, value, iequals(mode, "VCH1") ? kRunningProfile : kSavedProfile,
                               show);
}

// Only a port configured for a platform mode has a value here. It is read from the running
// profile, and a channel that is not a NIC still shows the not-available text.
Status handle_channel_outer_vlan(Node& property, Value& value, Operation) {
    const auto channel = Channel::of(property.parent());
    if (!channel) return kFailed;
    if (!is_platform_mode(channel->modes().configured)) return answer(property, value, kNotAvailable);
    answer_cached(property, value);  // what the caller sees if the read fails
    const auto show = [](const auto& descriptor) { return nic_field(descriptor, nic_desc::channel_id); };
    return answer_from_profile(*channel, property, value, kRunningProfile, show);
}

// The current mode decides here, unlike for the outer VLAN, because the name is asked of a running
// function. The Channel group has to lie within a Tarvex group, whose function groups are searched
// for it.
Status handle_channel_vnic_name(Node& property, Value& value, Operation) {
    Node& group = property.parent();
    const auto channel = Channel::of(group);
    if (!channel) return kFailed;
    if (!is_platform_mode(channel->modes().current)) return answer(property, value, kNotAvailable);
    const std::string& type = cached(group, "Type");
    if (!is_one_of(type, {"NIC", "iSCSI"})) return answer(property, value, "");

    Node& adapter = *enclosing(group, "Tarvex");
    const char* kind = channel->is_nic() ? "NICPhysicalHBA" : "iSCSIPhysicalHBA";
    if (get_first_instance(adapter, kind) == nullptr) return fail(VOKA_STATUS_FAILED);  // no function to ask
    // The channel and its function are matched by PCI function number. If functions of this kind
    // exist but none has the number, the cached name is the answer; only an adapter without any of
    // them is a failure.
    Node* function = get_matchnode_by_propvalue(adapter, kind, "PCI/FunctionNumber", cached(group, "FunctionNumber"));
    return function != nullptr ? answer_function_name(property, value, *function) : answer_cached(property, value);
}

// Each step runs only if the one before it gave a value, so a missing minimum ends the call before
// the maximum or the port's modes are read. The limits are compared in set_bandwidth, not here.
Status do_ConfigureQoS(Call& call) {
    const auto min = call.integer("MinBandwidth");
    const auto max = min ? call.integer("MaxBandwidth") : std::nullopt;
    const auto channel = max ? Channel::of(call.context) : std::nullopt;
    return channel ? channel->set_bandwidth(*min, *max) : kFailed;
}

}  // namespace voka
