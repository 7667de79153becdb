#include "frame/profile.hpp"

#include "frame/handler.hpp"

namespace voka {
namespace {

/// A VX3 runs one mode on all its ports. Both are read, also when the first cannot be.
std::optional<ChannelModes> adapter_modes(Node& adapter) {
    const auto current = read_property(adapter, "ChannelManagement/CurrentManagementType");
    const auto configured = read_property(adapter, "ChannelManagement/ConfiguredManagementType");
    if (!current || !configured) return std::nullopt;
    return ChannelModes{*current, *configured};
}

}  // namespace

std::optional<Profile> VOKA_get_profile(Node& node, const ProfileQuery& query) {
    const auto function = Function::of_adapter(node);
    if (!function) return std::nullopt;
    return VOKA_get_profile(*function, query);
}

std::string function_number_text(unsigned pf_number) {
    return format("0x%x", pf_number);
}

std::optional<unsigned> read_function_number(Node& group) {
    const auto number = parse_number(cached(group, "FunctionNumber"), Base::detect);
    if (number && std::in_range<unsigned>(*number)) return static_cast<unsigned>(*number);
    return std::nullopt;
}

bool is_platform_mode(std::string_view mode) {
    return is_one_of(mode, {"VCH1", "FPM"});
}

ProfileQuery ChannelModes::bandwidth_profile() const {
    return is_platform_mode(current) ? kRunningProfile : kSavedProfile;
}

namespace {

std::optional<ChannelModes> read_zpr_mc_type(Node& port) {
    Node& profiles = subgroup(port.parent(), "ProfileManagement");
    const auto number = read_property(port, "PortNumber");
    const auto interface = read_property(port, "InterfaceType");
    if (!number || !interface) return std::nullopt;

    ChannelModes modes;
    if (!iequals(*interface, "Unknown")) {
        Node* active = find_instance(subgroup(profiles, "ActiveProfile"), "Port", leading_int(*number));
        if (active == nullptr) return std::nullopt;
        modes.current = cached(*active, "MCType");
    }

    Node* configured = find_instance(subgroup(profiles, "ConfiguredProfile"), "Port", leading_int(*number));
    if (configured == nullptr) return std::nullopt;
    // Both are read, also when the first cannot be.
    const auto reboot = read_property(profiles, "RebootRequired");
    const Status configured_read = internal_get_property(*configured, "MCType", modes.configured);
    if (!reboot || configured_read != kSuccess) return std::nullopt;
    modes.reboot_required = iequals(*reboot, "Yes");
    return modes;
}

}  // namespace

std::optional<ChannelModes> VOKA_get_zpr_mc_type(Node& port) {
    auto modes = read_zpr_mc_type(port);
    // A port that the running or the configured profile lacks (an answer that could not be taken) has no mode; the
    // failed read of one of the mode properties says why when it can.
    if (!modes) record_unless_said(VOKA_STATUS_FAILED);
    return modes;
}

std::optional<ChannelModes> channel_modes(Node& port) {
    switch (get_vx_type(port)) {
    case Chip::vx3: return adapter_modes(port.parent());
    case Chip::zephrin: return VOKA_get_zpr_mc_type(port);
    default: return ChannelModes{};
    }
}

}  // namespace voka
