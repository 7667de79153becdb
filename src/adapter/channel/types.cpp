// An adapter's ChannelManagement group: the multichannel types that it supports, runs, and will run.
#include "adapter/channel/types.hpp"

#include "adapter/handlers.hpp"
#include "adapter/profile/mirror.hpp"
#include "adapter/profile/selection.hpp"
#include "firmware/firmware_config.hpp"
#include "firmware/wire/profile_selection.hpp"
#include "frame/handler.hpp"
#include "frame/port_channels.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

constexpr u32 kCapableOfXmc = 0x1;
constexpr u32 kCapableOfVch2 = 0x20;  ///< in place of XMC
constexpr Named kCapabilities[] = {
    {kCapableOfVch2, "VCH2"}, {kCapableOfXmc, "XMC"}, {0x8, "NPAR"},          {0x10, "VCH1"}, {0x40, "FPM"},
    {0x200, "BraskXMC"},      {0x400, "BraskFlex"},   {0x80, "BraskFlexQBG"},
};

constexpr Named kManagementTypes[] = {{2, "XMC"}, {4, "VCH1"}, {5, "NPAR"}, {6, "FPM"}, {7, "VCH2"}};
/// A port with a higher code says nothing about the management type.
constexpr u32 kLastManagementType = 7;

bool has_multichannel(Chip chip) {
    return chip != Chip::vx2 && chip != Chip::pellion;
}

/// A Zephrin's types are set port by port, in its profile.
bool has_management_type(Chip chip) {
    return has_multichannel(chip) && chip != Chip::zephrin;
}

Status answer_no_management_type(Node& property, Value& value) {
    set_prop_val(property.parent(), "CurrentManagementType", kNotAvailable);
    set_prop_val(property.parent(), "ConfiguredManagementType", kNotAvailable);
    return answer_cached(property, value);
}

/// The code that ConfigureChannelManagement asks for; nothing when it is refused.
std::optional<u32> requested_mc_type(const Call& call) {
    const auto enable = call.switch_of("ChannelState");
    if (!enable) return std::nullopt;
    if (!*enable) return kMcTypeNone;
    if (!call.given("ChannelType")) {
        record(VOKA_STATUS_CHANNEL_TYPE_REQURIED);
        return std::nullopt;
    }
    if (require_supported_mc_type(call.context, call["ChannelType"]) != kSuccess) return std::nullopt;
    return code_of(MC_TYPE_CODES, call["ChannelType"]);
}

}  // namespace

Status require_supported_mc_type(Node& node, std::string_view name) {
    const auto supported = read_property(*enclosing(node, "Tarvex"), "ChannelManagement/SupportedMCTypes");
    if (!supported) return kFailed;
    const auto items = split(*supported, ',');
    const bool listed = name != kNotAvailable && std::ranges::find(items, name) != items.end();
    return listed ? kSuccess : fail(VOKA_STATUS_MCTYPES_NOT_SUPPORTED);
}

Status handle_SupportedMCTypes(Node& property, Value& value, Operation) {
    const auto function = Function::of_adapter(property);
    if (!function) return kFailed;
    if (!has_multichannel(function->chip()) || is_restricted(*function)) return answer(property, value, kNotAvailable);
    if (vm_flag) return refuse_on_vm(value);

    GET_CAPABILITIES_PARAMS answered{};
    if (ioctl_get_capabilities(*function, answered) != kSuccess) return fail(VOKA_STATUS_GET_CAPABILITIES_FAILED);
    u32 capabilities = answered.capabilities;
    if ((capabilities & kCapableOfVch2) != 0) capabilities &= ~kCapableOfXmc;
    const std::string names = names_of_bits(kCapabilities, capabilities);
    return answer(property, value, names.empty() ? kNotAvailable : names);
}

Status handle_ChannelManagement_details(Node& property, Value& value, Operation) {
    if (!has_management_type(get_vx_type(property))) return answer_no_management_type(property, value);
    if (vm_flag) return refuse_on_vm(value);
    const auto supported = read_property(property.parent(), "SupportedMCTypes");
    if (!supported) return kFailed;
    if (*supported == kNotAvailable) return answer_no_management_type(property, value);
    const auto function = Function::of_adapter(property);
    if (!function) return kFailed;
    if (is_restricted(*function)) return answer_no_management_type(property, value);

    const bool current = property.name() == "CurrentManagementType";
    const auto profile = VOKA_get_profile(property, current ? kRunningProfile : kSavedProfile);
    if (!profile) return kFailed;
    for (const ResourceDescriptor& port : profile->of_type(RESC_DESC_PORT)) {
        const u32 code = port.get(port_desc::mc_type);
        if (code <= kLastManagementType) property.set_value(name_of(kManagementTypes, code));
    }
    return answer_cached(property, value);
}

Status do_ConfigureChannelManagement(Call& call) {
    Node& adapter = call.context.parent();
    if (!has_management_type(get_vx_type(adapter))) return fail(VOKA_STATUS_MULTI_CHANNEL_NOT_SUPPORTED);
    const auto function = Function::of_adapter(adapter);
    const auto mc_type = requested_mc_type(call);
    if (!function || !mc_type) return kFailed;

    ResourceDescriptor descriptor(RESC_DESC_PORT);
    descriptor.set(port_desc::mc_type, *mc_type);
    const Status sent = mirror_mc_type(adapter, name_of(MC_TYPE_CODES, *mc_type), [&] {
        const Status status = write_descriptor(*function, descriptor);
        return status == kSuccess ? status : fail(VOKA_STATUS_SET_PROFILE_CONFIG_FAILED);
    });
    if (sent != kSuccess) return kFailed;

    const auto reboot = reset_needed(*function);
    if (!reboot) return kFailed;
    if (*reboot) record(VOKA_STATUS_MULTI_CHANNEL_STATE_CHANGE);

    const Instances ports = instances(adapter, "PortDiscoveryAndConfiguration");
    const auto rebuilt = [](Node& port) { return rebuild_channels(port) == kSuccess; };
    return !ports.empty() && std::ranges::all_of(ports, rebuilt) ? kSuccess : kFailed;
}

}  // namespace voka
