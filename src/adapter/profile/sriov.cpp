// Whether a function runs SR-IOV. The state is part of the profile, or of the older chips' lists of functions.
#include "adapter/handlers.hpp"
#include "adapter/profile/mirror.hpp"
#include "firmware/firmware_config.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

constexpr u8 kVxNotApplicable = 255;
/// A Pellion's answer that counts more descriptors than this is nonsense.
constexpr u32 kMaxCommonDescriptors = 512;

/// A state without a name leaves the property as it is.
void show_state(Node& property, u32 state) {
    if (const char* name = name_of(kSriovStates, state, nullptr)) property.set_value(name);
}

// ---- The older commands ----

using VxResources = GET_VX_CONFIGURATION_AND_RESOURCES_PARAMS_V1;

VX_RESOURCES_V1* find_vx_nic(VxResources& list, unsigned number) {
    for (VX_RESOURCES_V1& entry : list.entries()) {
        const bool is_nic = entry.pf_type == kVxNic && entry.pf_state == kVxFunctionOn;
        if (entry.resource_type == kVxPcieResource && entry.pf_num == number && is_nic) return &entry;
    }
    return nullptr;
}

/// What the older commands answer for a function that they do not list, or on a chip that has none of them.
Status show_unsupported(Node& property) {
    log_info("SRIOV State is not supported for given pf.\n");
    property.set_value(kNotAvailable);
    return kSuccess;
}

Status read_vx_state(const Mailbox& mailbox, unsigned number, Node& property) {
    VxResources list{};
    if (ioctl_get_vx_conf_V1(mailbox, list) != kSuccess) return fail(VOKA_STATUS_GET_SRIOV_STATE);
    const VX_RESOURCES_V1* entry = find_vx_nic(list, number);
    if (entry == nullptr) return show_unsupported(property);
    if (entry->sriov_state == kVxNotApplicable) {
        property.set_value(kNotAvailable);
    } else {
        show_state(property, entry->sriov_state);
    }
    return kSuccess;
}

Status write_vx_state(const Mailbox& mailbox, unsigned number, u8 state) {
    VxResources list{};
    if (ioctl_get_vx_conf_V1(mailbox, list) != kSuccess) return fail(VOKA_STATUS_GET_SRIOV_STATE);
    VX_RESOURCES_V1* entry = find_vx_nic(list, number);
    if (entry == nullptr) return fail(VOKA_STATUS_SRIOV_NOT_SUPPORTED);
    entry->sriov_state = state;
    switch (const Status status = ioctl_set_vx_conf_V1(mailbox, list)) {
    case kSuccess: return kSuccess;
    case VOKA_STATUS_XMC_ENABLED: return fail(status);
    default: return fail(VOKA_STATUS_SET_SRIOV_STATE);
    }
}

Status read_pellion_state(const Mailbox& mailbox, unsigned number, Node& property) {
    GET_COMMON_PROFILE_CONFIG_PARAMS profile;
    if (read_common_profile(mailbox, profile) != kSuccess) return fail(VOKA_STATUS_GET_VX_CONF_FAILED);
    const auto entries = profile.entries();
    const auto nic = std::ranges::find_if(entries, [&](const PCIE_RESOURCE_DESCRIPTORS& entry) {
        return entry.descriptor_type == kCommonPcieDescriptor && entry.pf_number() == number &&
               entry.pf_type == PF_TYPE_NIC && entry.pf_state == 1;
    });
    if (profile.resource_descriptor_count > kMaxCommonDescriptors) {
        property.set_value(kNotAvailable);
        return kSuccess;
    }
    if (nic == entries.end()) return show_unsupported(property);
    property.set_value(name_of(kSriovStates, nic->sriov_state));
    return kSuccess;
}

// ---- The profile commands ----

/// A function number that the profile read cannot take.
std::optional<unsigned> sriov_function_number(Node& group) {
    const auto number = read_function_number(group);
    if (!number) log_error("pf_number is invalid\n");
    return number;
}

/// 213, with nothing recorded, from a firmware that has no profiles.
Status VOKA_get_SRIOVState(const Mailbox& mailbox, unsigned number, const ProfileQuery& query, Node& property) {
    Profile profile;
    const Status status = read_profile(mailbox, query, profile);
    if (status == VOKA_STATUS_INVALID_OPCODE) return status;
    if (status != kSuccess) return fail(VOKA_STATUS_GET_PROFILE_CONFIG_FAILED);

    for (const ResourceDescriptor& pcie : profile.of_type(RESC_DESC_PCIE)) {
        if (pcie.pf_number() != number) continue;
        if (pcie.get(pcie_desc::sriov_state_chg) == 0) {
            property.set_value(kNotAvailable);
        } else {
            show_state(property, pcie.get(pcie_desc::sriov_state));
        }
    }
    return kSuccess;
}

Status write_vx3_state(const Mailbox& mailbox, unsigned number, u8 state) {
    ResourceDescriptor pcie(RESC_DESC_PCIE);
    pcie.set(any_desc::pf_number, number);
    pcie.set(pcie_desc::pf_type, PF_TYPE_NIC);
    pcie.set(pcie_desc::pf_state, kUnchanged);
    pcie.set(pcie_desc::sriov_state, state);
    switch (write_descriptors(mailbox, {&pcie, 1})) {
    case kSuccess: return kSuccess;
    case VOKA_STATUS_INVALID_OPCODE: return write_vx_state(mailbox, number, state);
    default: return fail(VOKA_STATUS_SET_PROFILE_CONFIG_FAILED);
    }
}

/// The census's functions as the saved profile has them. Both list them in one order; those it skips are disabled.
Descriptors saved_functions(const Profile& census, const Profile& saved) {
    Descriptors functions = census.of_type(RESC_DESC_PCIE);
    auto next = functions.begin();
    for (const ResourceDescriptor& pcie : saved.of_type(RESC_DESC_PCIE)) {
        for (; next != functions.end() && next->pf_number() != pcie.pf_number(); ++next) {
            next->set(pcie_desc::pf_type, PF_TYPE_NIC);
            next->set(pcie_desc::pf_state, 0);
        }
        if (next != functions.end()) *next++ = pcie;
    }
    return functions;
}

/// Sends the whole saved profile again, with multichannel off on every port.
Status VOKA_set_hli_sriov_state(const Function& nic, unsigned number, u8 state) {
    Node& configured = subgroup(*nic.adapter, "ProfileManagement/ConfiguredProfile");
    const auto id = read_property(configured, "ProfileId");
    const auto census = id ? VOKA_get_profile(configured, kProfileCensus) : std::nullopt;
    const auto saved = census ? VOKA_get_profile(configured, kSavedProfile) : std::nullopt;
    if (!saved) return kFailed;

    Descriptors functions = saved_functions(*census, *saved);
    const auto changed = std::ranges::find(functions, number, &ResourceDescriptor::pf_number);
    if (changed == functions.end()) return fail(VOKA_STATUS_SRIOV_NOT_SUPPORTED);
    changed->set_sriov_state(state);

    McTypes mc_types{};
    std::fill_n(mc_types.begin(), std::min(mc_types.size(), saved->of_type(RESC_DESC_PORT).size()), kMcTypeNone);
    return VOKA_conf_sriov_state(*nic.adapter, number, name_of(kSriovStates, state), [&] {
        const Status status = write_profile(nic, static_cast<u8>(leading_int(*id)), functions, mc_types);
        return status == kSuccess ? status : fail(VOKA_STATUS_SAVE_PROFILE_FAILED);
    });
}

// ---- A NIC function's property, by chip ----

Status read_state(const Function& nic, Chip chip, unsigned number, Node& property) {
    if (chip == Chip::pellion) return read_pellion_state(nic, number, property);
    if (chip != Chip::vx2 && !is_restricted(nic)) {
        const Status status = VOKA_get_SRIOVState(nic, number, kSavedProfile, property);
        if (status != VOKA_STATUS_INVALID_OPCODE) return status;
        return chip == Chip::vx3 ? read_vx_state(nic, number, property) : show_unsupported(property);
    }
    property.set_value(kNotAvailable);
    return kSuccess;
}

Status VOKA_set_SRIOVState(const Function& nic, Chip chip, unsigned number, Node& property, std::string_view text) {
    if (chip == Chip::vx2 || chip == Chip::pellion) return fail(VOKA_STATUS_SRIOV_NOT_SUPPORTED);
    if (read_state(nic, chip, number, property) != kSuccess) return kFailed;
    if (property.value() == kNotAvailable) return fail(VOKA_STATUS_SRIOV_NOT_SUPPORTED);
    const auto enable = switch_of(property, text);
    if (!enable) return kFailed;

    const u8 state = *enable ? 1 : 0;
    const Status status =
        chip == Chip::vx3 ? write_vx3_state(nic, number, state) : VOKA_set_hli_sriov_state(nic, number, state);
    return status == kSuccess ? notice(VOKA_STATUS_SRIOV_CHANGED_REBOOT) : kFailed;
}

}  // namespace

Status handle_NICPhysicalHBA_SRIOVState(Node& property, Value& value, Operation operation) {
    if (vm_flag) return refuse_on_vm(value);
    const Chip chip = get_vx_type(property);
    const auto nic = Function::serving(property);
    const auto number = sriov_function_number(subgroup(property.parent(), "PCI"));
    if (chip == Chip::undetermined || !nic || !number) return kFailed;

    if (operation == Operation::set) return VOKA_set_SRIOVState(*nic, chip, *number, property, value);
    return read_state(*nic, chip, *number, property) == kSuccess ? answer_cached(property, value) : kFailed;
}

Status handle_AProf_SRIOVState(Node& property, Value& value, Operation) {
    const Chip chip = get_vx_type(property);
    if (chip == Chip::undetermined) return kFailed;
    if (!has_profiles(chip)) return answer(property, value, kNotAvailable);
    const auto nic = Function::of_adapter(property, DriverType::nic);
    if (!nic) return fail(VOKA_STATUS_FAILED);  // the running profile is read through a NIC function
    if (is_restricted(*nic)) return answer(property, value, kNotAvailable);

    const auto number = sriov_function_number(property.parent());
    if (!number) return kFailed;
    // A firmware without profiles answers 213, which here ends the read.
    if (const Status status = VOKA_get_SRIOVState(*nic, *number, kRunningProfile, property); status != kSuccess) {
        explain_refusal(status, VOKA_STATUS_FAILED);
        return kFailed;
    }
    return answer_cached(property, value);
}

}  // namespace voka
