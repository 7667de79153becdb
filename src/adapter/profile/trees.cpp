// The ActiveProfile and ConfiguredProfile groups: the ports and functions that run now, and after the next reboot.
#include "adapter/profile/trees.hpp"

#include <climits>

#include "adapter/profile/configured_file.hpp"
#include "adapter/startup.hpp"
#include "firmware/wire/profile_selection.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

constexpr unsigned kAnyFunction = UINT_MAX;

// The names under which the log tells of one port's functions.
constexpr char kActiveWalk[] = "VOKA_enumerate_profile_port_function";
constexpr char kConfiguredWalk[] = "VOKA_enum_cfg_profile_port_function";

constexpr Named kProtocols[] = {
    {RESC_DESC_NIC, "NIC"},
    {RESC_DESC_ISCSI, "iSCSI"},
    {RESC_DESC_FCOE, "FCoE"},
    {RESC_DESC_RDMA, "RoCE"},
};

constexpr std::pair<const char*, DescriptorField> kLimits[] = {
    {"MaxStoragePFCount", port_desc::max_storage_pf_count}, {"MaxNICPFCount", port_desc::max_nic_pf_count},
    {"MaxRoCEPFCount", port_desc::max_roce_pf_count},       {"MaxiSCSIPFCount", port_desc::max_iscsi_pf_count},
    {"MaxFCoEPFCount", port_desc::max_fcoe_pf_count},
};

struct PortFunction {
    unsigned number;
    u8 type;
    Mac mac;
    bool enabled;
    const char* sriov_state;
    bool with_roce = false;

    const char* protocol() const { return with_roce ? "NIC+RoCE" : name_of(kProtocols, type); }
};

struct PortLayout {
    const char* mc_type;
    std::optional<ResourceDescriptor> limits;  ///< from the census
    std::vector<PortFunction> functions;
};

/// The ports up to the one whose census could not be read, which then ends the list without its functions.
struct PortLayouts {
    std::vector<PortLayout> ports;
    bool whole = true;
};

// ---- From descriptors to ports ----

PortFunction function_from(const ResourceDescriptor& descriptor, const ResourceDescriptor& pcie, const Mac& mac) {
    const bool has_sriov = pcie.get(pcie_desc::sriov_state_chg) != 0;
    return {descriptor.pf_number(), descriptor.type(), mac, pcie.get(pcie_desc::pf_state) == 1,
            has_sriov ? name_of(kSriovStates, pcie.get(pcie_desc::sriov_state)) : kNotAvailable};
}

PortFunction* nic_function(std::vector<PortFunction>& functions, unsigned number) {
    const auto nic = std::ranges::find_if(
        functions, [&](const PortFunction& one) { return one.type == RESC_DESC_NIC && one.number == number; });
    return nic != functions.end() ? &*nic : nullptr;
}

/// Once the port has its limit, the walk ends at the next descriptor. Those that follow the last function counted
/// (the template of its virtual functions, its RoCE) still count, though: without them, SaveProfile would switch the
/// RoCE off.
std::vector<PortFunction> functions_on(const Profile& profile, unsigned port, unsigned max_pf_count,
                                       unsigned last_function, const char* routine) {
    std::vector<PortFunction> functions;
    ResourceDescriptor pcie(RESC_DESC_PCIE);
    const ResourceDescriptor* protocol = nullptr;  // the latest, whose port and address an RDMA descriptor shares
    for (const ResourceDescriptor& descriptor : profile.descriptors()) {
        const bool full = functions.size() >= max_pf_count;
        const bool of_last = !functions.empty() && descriptor.type() != RESC_DESC_PCIE &&
                             descriptor.type() != RESC_DESC_PORT && descriptor.pf_number() == functions.back().number;
        if (full && !of_last) {
            log_debug("%s:function count > max_pf_count.\n", routine);
            break;
        }
        if (descriptor.type() == RESC_DESC_PORT) continue;
        if (descriptor.pf_number() > last_function) break;
        if (descriptor.type() == RESC_DESC_PCIE) {
            pcie = descriptor;
            continue;
        }
        if (descriptor.is_protocol()) protocol = &descriptor;
        if (protocol == nullptr || protocol->link_number() != port || descriptor.is_vf_template()) continue;

        if (descriptor.type() == RESC_DESC_RDMA && !functions.empty()) {
            if (PortFunction* nic = nic_function(functions, descriptor.pf_number())) nic->with_roce = true;
        } else if (!full) {
            functions.push_back(function_from(descriptor, pcie, protocol->mac()));
        }
    }
    return functions;
}

/// A port that the census does not list has the limits of the last one that it does.
std::optional<ResourceDescriptor> limits_of(const Descriptors& census, unsigned port) {
    for (const ResourceDescriptor& listed : census) {
        if (listed.get(port_desc::link_number) == port) return listed;
    }
    return census.empty() ? std::nullopt : std::optional(census.back());
}

/// `routine` names the walk of one port's functions in the log. Each port reads the census for its limits, so a
/// profile without ports needs none; the ports before one whose census fails are built all the same.
std::optional<PortLayouts> read_ports(const Mailbox& mailbox, const ProfileQuery& query, unsigned last_function,
                                      const char* routine) {
    const auto profile = VOKA_get_profile(mailbox, query);
    if (!profile) return std::nullopt;

    PortLayouts layouts;
    for (const ResourceDescriptor& port : profile->of_type(RESC_DESC_PORT)) {
        const char* mc_type = name_of(MC_TYPE_CODES, port.get(port_desc::mc_type), "None");
        const auto census = VOKA_get_profile(mailbox, kProfileCensus);
        if (!census) {
            layouts.ports.push_back({mc_type, std::nullopt, {}});
            layouts.whole = false;
            break;
        }
        const unsigned number = port.get(port_desc::link_number);
        const auto limits = limits_of(census->of_type(RESC_DESC_PORT), number);
        const unsigned max_pf_count = limits ? limits->get(port_desc::max_pf_count) : 0;
        layouts.ports.push_back(
            {mc_type, limits, functions_on(*profile, number, max_pf_count, last_function, routine)});
    }
    return layouts;
}

// ---- From ports to groups ----

Node* add_port(Node& profile, const Constructor& initialize, const PortLayout& layout) {
    Node* port = initialize(profile);
    if (port == nullptr) {
        log_error("%s:Failed to initialize port.\n", "VOKA_get_port_profile");
        return nullptr;
    }
    set_prop_val(*port, "MCType", layout.mc_type);
    return port;
}

Node* add_function(Node& port, const Constructor& initialize, const PortFunction& function, const char* routine) {
    Node* group = initialize(port);
    if (group == nullptr) {
        log_error("%s:Failed to initialize Port Function.\n", routine);
        return nullptr;
    }
    set_prop_val(*group, "Protocol", function.protocol());
    set_prop_val(*group, "FunctionNumber", function_number_text(function.number));
    set_prop_val(*group, "MACAddress", mac_text(function.mac));
    return group;
}

Status add_active_port(Node& profile, const PortLayout& layout) {
    Node* port = add_port(profile, initialize_ActiveProfile_Port, layout);
    if (port == nullptr) return kFailed;
    if (layout.limits) {
        for (const auto& [name, field] : kLimits) set_prop_val(*port, name, layout.limits->get(field));
    }
    for (const PortFunction& function : layout.functions) {
        Node* group = add_function(*port, initialize_ActiveProfile_Port_Function, function, kActiveWalk);
        if (group == nullptr) break;
        if (!function.enabled) set_prop_val(*group, "Protocol", "None");
    }
    return kSuccess;
}

Status add_configured_port(Node& profile, const PortLayout& layout, ProfileLines& lines) {
    Node* port = add_port(profile, initialize_ConfiguredProfile_Port, layout);
    if (port == nullptr) return kFailed;
    for (const PortFunction& function : layout.functions) {
        Node* group = add_function(*port, initialize_ConfiguredProfile_Port_Function, function, kConfiguredWalk);
        if (group == nullptr) break;
        set_prop_val(*group, "SRIOVState", function.sriov_state);
        set_prop_val(*group, "State", enabled_disabled(function.enabled));

        const auto add_line = [&](const char* protocol) {
            lines.push_back({"", "", cached(profile, "ProfileId"), layout.mc_type,
                             function_number_text(function.number), protocol, function.sriov_state});
        };
        if (function.with_roce) add_line("NIC");
        add_line(function.protocol());
    }
    return kSuccess;
}

/// Nothing on a chip without profiles; nothing, with the last status 277, when the command fails.
std::optional<GET_ACTIVE_PROFILE_PARAMS> read_profile_ids(const Function& function) {
    if (!has_profiles(function.chip())) return std::nullopt;
    GET_ACTIVE_PROFILE_PARAMS ids{};
    if (ioctl_get_active_profile(function, ids) == kSuccess) return ids;
    record(VOKA_STATUS_GET_ACTIVE_PROFILE_FAILED);
    return std::nullopt;
}

/// ARI hides the functions above this number.
unsigned last_active_function(const Mailbox& mailbox) {
    GET_ARI_SETTINGS_PARAMS ari{};
    const bool limited = ioctl_get_ari_settings(mailbox, ari) == kSuccess && ari.active_max_pf_id != 0;
    return limited ? ari.active_max_pf_id : kAnyFunction;
}

}  // namespace

Status VOKA_get_active_profiles(Node& adapter) {
    const auto function = Function::of_adapter(adapter);
    const auto ids = function ? read_profile_ids(*function) : std::nullopt;
    if (!ids) return kFailed;
    Node& profile = subgroup(adapter, "ProfileManagement/ActiveProfile");
    set_prop_val(profile, "ProfileId", ids->active_profile_id);

    const ProfileQuery query{.profile_id = static_cast<u8>(ids->active_profile_id), .mode = PROFILE_CFG_CURRENT};
    const auto ports = read_ports(*function, query, last_active_function(*function), kActiveWalk);
    const auto add = [&](const PortLayout& port) { return add_active_port(profile, port) == kSuccess; };
    return ports && std::ranges::all_of(ports->ports, add) && ports->whole ? kSuccess : kFailed;
}

namespace {

/// 319, with no last status of its own, when the file does not take the adapter's lines.
Status build_configured_profile(Node& adapter) {
    const auto function = Function::of_adapter(adapter);
    const auto ids = function ? read_profile_ids(*function) : std::nullopt;
    if (!ids) return kFailed;
    Node& profile = subgroup(adapter, "ProfileManagement/ConfiguredProfile");
    set_prop_val(profile, "ProfileId", ids->next_active_profile_id);

    const ProfileQuery query{.profile_id = static_cast<u8>(ids->next_active_profile_id),
                             .mode = PROFILE_CFG_CONFIGURED};
    const auto ports = read_ports(*function, query, kAnyFunction, kConfiguredWalk);
    std::vector<ProfileLines> lines;
    const auto add = [&](const PortLayout& port) {
        return add_configured_port(profile, port, lines.emplace_back()) == kSuccess;
    };
    const bool built = ports && std::ranges::all_of(ports->ports, add) && ports->whole;

    if (const Status status = replace_profile_lines(adapter, built ? std::move(lines) : std::vector<ProfileLines>{});
        status != kSuccess) {
        // The ports would show, and SaveProfile would send, the lines of the layout before this one.
        purge_nodes_within(profile, "Port");
        return status;
    }
    return built ? kSuccess : kFailed;
}

}  // namespace

Status VOKA_get_configured_profiles(Node& adapter) {
    return build_configured_profile(adapter) == kSuccess ? kSuccess : kFailed;
}

Status rebuild_configured_profile(Node& adapter) {
    if (purge_nodes_within(subgroup(adapter, "ProfileManagement/ConfiguredProfile"), "Port") != kSuccess)
        return kFailed;
    const Status status = build_configured_profile(adapter);
    if (status == VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED) record_unless_said(status);
    return status == kSuccess ? kSuccess : kFailed;
}

}  // namespace voka
