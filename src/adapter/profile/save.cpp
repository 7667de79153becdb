// SaveProfile: the edited layout goes to the firmware, and the groups that mirror it follow.
#include "adapter/channel/settings.hpp"
#include "adapter/handlers.hpp"
#include "adapter/profile/configured_file.hpp"
#include "adapter/profile/selection.hpp"
#include "adapter/profile/trees.hpp"
#include "frame/flow_control.hpp"
#include "frame/handler.hpp"
#include "frame/port_channels.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

/// This profile runs SR-IOV on every function.
constexpr int kSriovProfile = 24;

struct ConfiguredFunction {
    std::optional<unsigned> number;
    std::optional<u32> pf_type;  ///< none: to be disabled
    bool sriov;
};

struct ConfiguredLayout {
    int profile_id = 0;
    McTypes mc_types{};
    std::string last_mc_type;
    std::vector<ConfiguredFunction> functions;
};

/// One PCIe descriptor for each function of the census: the running one, where that stands in the same place.
std::optional<Descriptors> read_functions(const Mailbox& mailbox) {
    const auto census = VOKA_get_profile(mailbox, kProfileCensus);
    const auto running = census ? VOKA_get_profile(mailbox, kRunningProfile) : std::nullopt;
    if (!running) return std::nullopt;

    Descriptors functions = census->of_type(RESC_DESC_PCIE);
    const Descriptors current = running->of_type(RESC_DESC_PCIE);
    for (std::size_t i = 0; i < std::min(functions.size(), current.size()); ++i) {
        if (current[i].pf_number() == functions[i].pf_number()) functions[i] = current[i];
    }
    return functions;
}

/// Each field as its handler reads it from the shared file.
ConfiguredFunction read_function(Node& function) {
    const std::string protocol = VOKA_get_config_prof_prop(function, CPROF_FIELD_PROTOCOL);
    const auto number = read_function_number(function);
    return {number, code_of(kPfTypeNames, iequals(protocol, "NIC+RoCE") ? "RoCE" : protocol),
            iequals(VOKA_get_config_prof_prop(function, CPROF_FIELD_SRIOV), "Enabled")};
}

/// A layout without a port, or a port without a function: sending that would disable what is missing.
std::optional<ConfiguredLayout> refuse_layout() {
    fail(VOKA_STATUS_SAVE_PROFILE_FAILED);
    return std::nullopt;
}

std::optional<ConfiguredLayout> read_layout(Node& configured) {
    const Instances ports = instances(configured, "Port");
    if (ports.empty()) return refuse_layout();

    ConfiguredLayout layout;
    for (Node& port : ports) {
        const Instances functions = instances(port, "Function");
        if (functions.empty()) return refuse_layout();
        layout.last_mc_type = VOKA_get_config_prof_prop(port, CPROF_FIELD_MCTYPE);
        layout.mc_types.at(port.instance()) = code_of(MC_TYPE_CODES, layout.last_mc_type).value_or(0);
        for (Node& function : functions) layout.functions.push_back(read_function(function));
    }

    const auto id = read_property(configured, "ProfileId");
    if (!id) return std::nullopt;
    layout.profile_id = leading_int(*id);
    return layout;
}

void configure(ResourceDescriptor& pcie, const ConfiguredLayout& layout) {
    const auto function = std::ranges::find(layout.functions, pcie.pf_number(), &ConfiguredFunction::number);
    const bool enabled = function != layout.functions.end() && function->pf_type;
    pcie.set(pcie_desc::pf_state, enabled ? 1 : 0);
    pcie.set(pcie_desc::pf_type, enabled ? *function->pf_type : u32{PF_TYPE_NIC});
    pcie.set_sriov_state(enabled && (function->sriov || layout.profile_id == kSriovProfile) ? 1 : 0);
}

/// Whether a port's channels still mean something: it is partitioned now, and will be after the reboot.
bool stays_partitioned(Node& port, const ConfiguredLayout& layout, std::string_view active_mc_type) {
    const std::size_t slot = port.instance();
    return !iequals(active_mc_type, "None") && (slot >= layout.mc_types.size() || layout.mc_types[slot] != kMcTypeNone);
}

/// Empty for a port of unknown type; nothing when it cannot be read.
std::optional<std::string> active_mc_type(Node& port) {
    const auto interface = read_property(port, "InterfaceType");
    if (!interface) return std::nullopt;
    if (iequals(*interface, "Unknown")) return "";
    Node* active = find_instance(subgroup(port.parent(), "ProfileManagement/ActiveProfile"), "Port", port.instance());
    return active != nullptr ? read_property(*active, "MCType") : std::nullopt;
}

/// A new profile comes with its own flow control and channels; the port gets back what it had.
Status carry_over(Node& port, const ConfiguredLayout& layout) {
    if (const Status status = VOKA_reset_flow_control_properties(port, layout.last_mc_type); status != kSuccess) {
        log_error("%s:Failed to reset flow control, status = %d\n", __func__, status);
    }
    const auto active = active_mc_type(port);
    if (!active) return kFailed;
    const std::vector<ChannelSettings> settings = VOKA_save_mc_props(port);
    if (settings.empty()) return kSuccess;

    if (rebuild_channels(port) != kSuccess) return kFailed;
    // What the firmware did not take stays as the rebuild found it.
    if (stays_partitioned(port, layout, *active)) VOKA_reset_mc_props(port, settings);
    return kSuccess;
}

}  // namespace

Status do_SaveProfile(Call& call) {
    Node& adapter = call.context.parent();
    if (!has_profiles(get_vx_type(adapter))) return fail(VOKA_STATUS_CMD_NOT_SUPPORTED);
    const auto function = Function::of_adapter(adapter);
    auto descriptors = function ? read_functions(*function) : std::nullopt;
    const auto layout = descriptors ? read_layout(subgroup(call.context, "ConfiguredProfile")) : std::nullopt;
    if (!layout) return kFailed;

    // The rebuild rewrites the adapter's lines from what the firmware then holds.
    if (require_writable_profile_file() != kSuccess) return kFailed;
    for (ResourceDescriptor& pcie : *descriptors) configure(pcie, *layout);
    if (write_profile(*function, static_cast<u8>(layout->profile_id), *descriptors, layout->mc_types) != kSuccess) {
        // The edits are dropped for what the firmware holds; a rebuild that fails says why over the refusal.
        fail(VOKA_STATUS_SAVE_PROFILE_FAILED);
        rebuild_configured_profile(adapter);
        return kFailed;
    }

    const auto reboot = reset_needed(*function);
    if (!reboot) return kFailed;
    // Recorded now in case a later step fails, and again at the end over whatever an ignored failure recorded.
    if (*reboot) record(VOKA_STATUS_CONFIG_STATE_CHANGED);

    const Instances ports = instances(adapter, "PortDiscoveryAndConfiguration");
    if (rebuild_configured_profile(adapter) != kSuccess || ports.empty()) return kFailed;
    for (Node& port : ports) {
        if (carry_over(port, *layout) != kSuccess) return kFailed;
    }
    return *reboot ? notice(VOKA_STATUS_CONFIG_STATE_CHANGED) : kSuccess;
}

}  // namespace voka
