// An adapter's personality: the protocol that its storage functions serve.
#include "adapter/handlers.hpp"
#include "adapter/profile/mirror.hpp"
#include "adapter/startup.hpp"
#include "firmware/wire/oem.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

constexpr Named kPersonalities[] = {{PF_TYPE_NIC, "NIC"}, {PF_TYPE_ISCSI, "iSCSI"}, {PF_TYPE_FCOE, "FCoE"}};
constexpr Named kVxPersonalities[] = {{kVxNic, "NIC"}, {kVxIscsi, "iSCSI"}, {kVxFcoe, "FCoE"}};
constexpr Named kOemPersonalities[] = {{1, "NIC"}, {2, "iSCSI"}, {4, "FCoE"}, {8, "RDMA"}};
constexpr char kIllegal[] = "Illegal";

constexpr std::size_t kMaxStorageFunctions = 8;
constexpr std::size_t kAvailableTextSize = 512;
constexpr std::size_t kConfiguredTextSize = 8;

// On the older chips, the storage functions are always these two.
constexpr unsigned kFirstStorageFunction = 2;
constexpr unsigned kSecondStorageFunction = 3;

/// The text that a command answers; its length is in the reply's header.
std::optional<std::string> read_text(const Mailbox& mailbox, const Opcode& command, const char* name,
                                     std::size_t size) {
    Buffer payload(size);
    const Reply reply = VOKA_IssueIOCTL(mailbox, command, payload);
    if (status_of_own_command(reply, name) != kSuccess) return std::nullopt;
    return text_of(ByteView(payload).first(reply.response_length));
}

Status refuse_reader_on_vm(Node& group, std::string_view property) {
    set_prop_val(group, property, kNotAvailable);
    return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
}

// ---- Through the profile ----

/// The PCIe descriptors of the running functions that could serve storage. 213 from a firmware without profiles, and
/// 288 after any other answer that is of no use; nothing is recorded.
Status VOKA_get_storage_functions(const Mailbox& mailbox, Descriptors& functions) {
    Profile profile;
    const Status status = read_profile(mailbox, kRunningProfile, profile);
    log_debug("%s:status = %d\n", __func__, status);
    if (status == VOKA_STATUS_INVALID_OPCODE) return status;
    if (status != kSuccess || profile.is_older_layout()) return VOKA_STATUS_TRY_PROFILE_V0;

    functions = profile.of_type(RESC_DESC_PCIE);
    std::erase_if(functions, [](const ResourceDescriptor& pcie) {
        return (pcie.get(pcie_desc::mission_roles) & (PF_TYPE_ISCSI | PF_TYPE_FCOE)) == 0;
    });
    return kSuccess;
}

std::span<const ResourceDescriptor> counted(const Descriptors& storage_functions) {
    return {storage_functions.data(), std::min(storage_functions.size(), kMaxStorageFunctions)};
}

const char* personality_of(Descriptors storage_functions) {
    std::erase_if(storage_functions, [](const ResourceDescriptor& pcie) { return pcie.get(pcie_desc::pf_state) == 0; });
    if (storage_functions.empty()) return "NIC";
    return name_of(kPersonalities, counted(storage_functions).back().get(pcie_desc::pf_type), kIllegal);
}

Status refuse_change(Status answer, Status otherwise) {
    return fail(answer == VOKA_STATUS_PERSONALITY_NOT_SUPPORTED ? answer : otherwise);
}

/// 213, with nothing recorded, from a firmware without profiles.
Status VOKA_set_adapter_personality(const Function& first, u32 pf_type) {
    Descriptors functions;
    const Status found = VOKA_get_storage_functions(first, functions);
    if (found == VOKA_STATUS_INVALID_OPCODE) return found;
    if (found != kSuccess) return fail(VOKA_STATUS_GET_PROFILE_CONFIG_FAILED);
    if (functions.empty()) return fail(VOKA_STATUS_PERSONALITY_NOT_SUPPORTED);

    Descriptors changes;
    std::vector<unsigned> numbers;
    for (const ResourceDescriptor& function : counted(functions)) {
        ResourceDescriptor& pcie = changes.emplace_back(RESC_DESC_PCIE);
        pcie.set(any_desc::no_save, 1);
        pcie.set(any_desc::pf_number, function.pf_number());
        pcie.set(pcie_desc::pf_state, 1);
        pcie.set(pcie_desc::pf_type, pf_type);
        numbers.push_back(function.pf_number());
    }
    return mirror_protocol(*first.adapter, numbers, name_of(kPersonalities, pf_type), [&] {
        const Status status = write_descriptors(first, changes);
        return status == kSuccess ? status : refuse_change(status, VOKA_STATUS_SET_PROFILE_CONFIG_FAILED);
    });
}

// ---- Through the older commands ----

bool is_function(const VX_RESOURCES_V1& entry, unsigned number) {
    return entry.resource_type == kVxPcieResource && entry.pf_num == number;
}

bool is_function(const PCIE_RESOURCE_DESCRIPTORS& entry, unsigned number) {
    return entry.descriptor_type == kCommonPcieDescriptor && entry.pf_number() == number;
}

const char* personality_of(const VX_RESOURCES_V1& entry) {
    if (entry.pf_type == kVxNic) return entry.pf_state == kVxFunctionOff ? "NIC" : kIllegal;
    return entry.pf_state == kVxFunctionOn ? name_of(kVxPersonalities, entry.pf_type, kIllegal) : kIllegal;
}

const char* personality_of(const PCIE_RESOURCE_DESCRIPTORS& entry) {
    if (entry.pf_type == PF_TYPE_FCOE && entry.pf_state == 1) return "FCoE";
    return entry.pf_type == PF_TYPE_NIC || entry.pf_state == 0 ? "NIC" : kIllegal;
}

/// What the two storage functions agree on; nothing when they differ. The list's first entry stands in for one that
/// is missing.
template <class Entry, std::size_t Capacity>
std::optional<const char*> agreed_personality(ResourceList<Entry, Capacity>& list) {
    const Entry* first = list.resources;
    const Entry* second = list.resources;
    for (const Entry& entry : list.entries()) {
        if (is_function(entry, kFirstStorageFunction)) first = &entry;
        if (is_function(entry, kSecondStorageFunction)) second = &entry;
    }
    if (first->pf_type != second->pf_type || first->pf_state != second->pf_state) return std::nullopt;
    return personality_of(*first);
}

const char* vx_personality_of(GET_VX_CONFIGURATION_AND_RESOURCES_PARAMS_V1& list) {
    for (const VX_RESOURCES_V1& entry : list.entries()) {
        if (entry.resource_type != kVxPcieResource) log_info("Continuing to the next resource type\n");
    }
    return agreed_personality(list).value_or("Unknown");
}

const char* pellion_personality_of(GET_COMMON_PROFILE_CONFIG_PARAMS& list) {
    if (list.overflows()) return kNotAvailable;
    if (const auto agreed = agreed_personality(list)) return *agreed;
    log_info("%s: The function type for physical function number 2 and 3 are not same.\n",
             "VOKA_get_legacy_adapter_current_personality");
    return "Unknown";
}

Status VOKA_get_legacy_adapter_current_personality(const Function& function, Node& group) {
    const Chip chip = function.chip();
    if (is_vx(chip)) {
        GET_VX_CONFIGURATION_AND_RESOURCES_PARAMS_V1 list{};
        if (const Status status = ioctl_get_vx_conf_V1(function, list); status != kSuccess) {
            log_error("%s:ioctl_get_vx_conf_V1 failed with status = %d\n", __func__, status);
            return fail(VOKA_STATUS_GET_VX_CONF_FAILED);
        }
        return set_prop_val(group, "CurrentPersonality", vx_personality_of(list));
    }
    if (chip == Chip::pellion) {
        GET_COMMON_PROFILE_CONFIG_PARAMS list;
        if (read_common_profile(function, list) != kSuccess) return fail(VOKA_STATUS_GET_VX_CONF_FAILED);
        return set_prop_val(group, "CurrentPersonality", pellion_personality_of(list));
    }
    return chip == Chip::unrecognised ? kFailed : kSuccess;
}

Status VOKA_set_legacy_adapter_personality(const Mailbox& mailbox, u8 pf_type) {
    GET_VX_CONFIGURATION_AND_RESOURCES_PARAMS list{};
    if (ioctl_get_vx_conf(mailbox, list) != kSuccess) return fail(VOKA_STATUS_SET_VX_CONF_FAILED);

    bool changed = false;
    for (VX_RESOURCES& entry : list.entries()) {
        const bool is_storage = entry.pf_num == kFirstStorageFunction || entry.pf_num == kSecondStorageFunction;
        if (entry.resource_type != kVxPcieResource || !is_storage) continue;
        entry.pf_type = pf_type;
        if (pf_type != kVxNic) entry.pf_state = kVxFunctionOn;
        changed = true;
    }
    if (!changed) return fail(VOKA_STATUS_PERSONALITY_NOT_SUPPORTED);

    const Status status = ioctl_set_vx_conf(mailbox, list);
    log_info("%s:status = %d\n", __func__, status);
    return status == kSuccess ? kSuccess : refuse_change(status, VOKA_STATUS_SET_VX_CONF_FAILED);
}

}  // namespace

Status VOKA_update_available_personalities(Node& adapter) {
    Node& group = subgroup(adapter, "Personality");
    if (vm_flag) return refuse_reader_on_vm(group, "AvailablePersonalities");
    const auto function = Function::of_adapter(adapter);
    if (!function) return kFailed;

    const Chip chip = function->chip();
    if (is_vx(chip)) {
        const auto text = read_text(*function, ioctl_get_available_personalities, "ioctl_get_available_personalities",
                                    kAvailableTextSize);
        if (!text) return fail(VOKA_STATUS_GET_AVAIL_PERSONALITIES_FAILED);
        return set_prop_val(group, "AvailablePersonalities", *text);
    }
    if (chip == Chip::pellion) {
        IOCTL_COMMON_GET_OEM_ATTRIBUTES_PARAMS oem{};
        if (ioctl_get_oem_params(*function, oem) != kSuccess) return fail(VOKA_STATUS_OEM_PARAMS);
        log_info("%s: personality_value = 0x%x\n", __func__, oem.oem_current_personality);
        const Status stored = set_prop_val(group, "AvailablePersonalities",
                                           names_of_bits(kOemPersonalities, oem.oem_current_personality, "/"));
        if (stored != kSuccess) log_error("%s: failed to update the properties with status %d\n", __func__, stored);
        return stored;
    }
    return chip == Chip::undetermined ? kFailed : kSuccess;
}

Status VOKA_update_current_personality(Node& adapter) {
    Node& group = subgroup(adapter, "Personality");
    if (vm_flag) return refuse_reader_on_vm(group, "CurrentPersonality");
    const auto function = Function::about_adapter(adapter);
    if (!function) return kFailed;

    Descriptors functions;
    if (VOKA_get_storage_functions(*function, functions) != kSuccess) {
        return VOKA_get_legacy_adapter_current_personality(*function, group);
    }
    return set_prop_val(group, "CurrentPersonality", personality_of(std::move(functions)));
}

Status handle_ConfiguredPersonality(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    const Chip chip = get_vx_type(property);
    if (chip == Chip::pellion) return answer(property, value, kNotAvailable);
    const auto function = Function::of_adapter(property);
    if (chip == Chip::undetermined || !function) return kFailed;

    const auto text =
        read_text(*function, ioctl_get_configured_personality, "ioctl_get_configured_personality", kConfiguredTextSize);
    return text ? answer(property, value, *text) : fail(VOKA_STATUS_GET_CONF_PERSONALITY_FAILED);
}

Status do_SetPersonality(Call& call) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    const auto function = Function::about_adapter(call.context);
    if (!function) return kFailed;
    const std::string& personality = call["NewPersonality"];
    const auto pf_type = code_of(kPersonalities, personality);
    const auto vx_pf_type = code_of(kVxPersonalities, personality);
    if (!pf_type || !vx_pf_type) return fail(VOKA_STATUS_INVALID_VALUE);

    Status status = VOKA_set_adapter_personality(*function, *pf_type);
    if (status == VOKA_STATUS_INVALID_OPCODE) status = VOKA_set_legacy_adapter_personality(*function, *vx_pf_type);
    if (status != kSuccess) return kFailed;
    const bool runs_already = iequals(cached(call.context, "CurrentPersonality"), personality);
    return runs_already ? kSuccess : notice(VOKA_STATUS_PERSONALITY_CHANGED);
}

}  // namespace voka
