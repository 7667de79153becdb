// The properties of the configured profile. Edits stay in the shared file until SaveProfile sends them.
#include "adapter/channel/types.hpp"
#include "adapter/handlers.hpp"
#include "adapter/profile/configured_file.hpp"
#include "firmware/wire/mac.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

Status answer_from_file(Node& property, Value& value, ProfileField field) {
    Node& group = property.parent();
    value = VOKA_get_config_prof_prop(group, field);
    return kSuccess;
}

}  // namespace

Status handle_ConfiguredProfile_ProfileId(Node& property, Value& value, Operation operation) {
    if (!has_profiles(get_vx_type(property))) return answer(property, value, kNotAvailable);
    if (operation == Operation::get) {
        return vm_flag ? refuse_on_vm(value) : answer_from_file(property, value, CPROF_FIELD_PROFILE_ID);
    }
    const auto id = integer_of(property, value);
    return id ? VOKA_set_config_prof_prop(property.parent(), CPROF_FIELD_PROFILE_ID, decimal(*id)) : kFailed;
}

Status handle_ConfiguredProfile_Port_MCType(Node& property, Value& value, Operation operation) {
    if (!has_profiles(get_vx_type(property))) return answer(property, value, "None");
    Node& port = property.parent();
    if (operation == Operation::get) {
        // The type is kept on the lines of the port's functions: a port shown without them has none to read.
        if (get_first_instance(port, "Function") == nullptr) return fail(VOKA_STATUS_FAILED);
        return answer_from_file(property, value, CPROF_FIELD_MCTYPE);
    }
    if (is_one_of(value, {"BraskFlex", "BraskFlexQBG"})) return fail(VOKA_STATUS_MCTYPES_NOT_SUPPORTED);
    if (!iequals(value, "None") && require_supported_mc_type(property, value) != kSuccess) return kFailed;
    return VOKA_set_config_prof_prop(port, CPROF_FIELD_MCTYPE, value);
}

Status handle_ConfiguredProfile_Port_Function_Protocol(Node& property, Value& value, Operation operation) {
    if (!has_profiles(get_vx_type(property))) return answer(property, value, kNotAvailable);
    if (operation == Operation::get) return answer_from_file(property, value, CPROF_FIELD_PROTOCOL);

    // A PCI device cannot do without its function 0.
    Node& function = property.parent();
    if (iequals(value, "None") && read_function_number(function) == 0U) value = "NIC";
    return VOKA_set_config_prof_prop(function, CPROF_FIELD_PROTOCOL, value);
}

Status handle_CProf_SRIOVState(Node& property, Value& value, Operation operation) {
    const Chip chip = get_vx_type(property);
    if (chip == Chip::undetermined) return kFailed;
    if (!has_profiles(chip)) return answer(property, value, kNotAvailable);
    if (operation == Operation::get) return answer_from_file(property, value, CPROF_FIELD_SRIOV);
    if (require_word(property, value) != kSuccess) return kFailed;
    return VOKA_set_config_prof_prop(property.parent(), CPROF_FIELD_SRIOV, value);
}

Status handle_ProfileManagement_ConfiguredProfile_Port_Function_MACAddress(Node& property, Value& value, Operation) {
    const auto function = Function::of_adapter(property);
    if (!function) return kFailed;
    const auto number = read_function_number(property.parent());
    if (!number) {
        log_error("pf num is invalid\n");
        return kFailed;
    }

    Mailbox mailbox = *function;
    mailbox.pf_number = *number + 1;
    NTWK_GET_MAC_LIST_PARAMS list{};
    if (ioctl_get_macaddress_list(mailbox, MacRequest{.type = kFactoryMacType, .permanent = 1}, list) != kSuccess) {
        return fail(VOKA_STATUS_MAC_QUERY);
    }
    return answer(property, value, mac_text(list.fd_mac_address.MACAddress));
}

Status handle_AvailableProtocols(Node& property, Value& value, Operation) {
    const auto number = read_function_number(property.parent());
    if (!number) {
        log_error("%s:pf_num is invalid\n", __func__);
        return kFailed;
    }

    const auto census = VOKA_get_profile(property, kProfileCensus);
    if (!census) return kFailed;
    const ResourceDescriptor* possible = census->find(RESC_DESC_PCIE, *number);
    property.set_value(names_of_bits(kPfTypeNames, possible != nullptr ? possible->get(pcie_desc::mission_roles) : 0));

    const auto saved = VOKA_get_profile(property, kSavedProfile);
    if (!saved) return kFailed;
    const ResourceDescriptor* configured = saved->find(RESC_DESC_PCIE, *number);
    const bool removable = configured != nullptr && configured->get(pcie_desc::presentation_chg) != 0;
    return answer(property, value, property.value() + (removable ? ",None" : ""));
}

Status handle_MaxFunctionsPerPort(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    if (!has_profiles(get_vx_type(property))) return answer(property, value, kNotAvailable);
    const auto saved = VOKA_get_profile(property, kSavedProfile);
    if (!saved) return kFailed;
    const Descriptors ports = saved->of_type(RESC_DESC_PORT);
    return answer(property, value, ports.empty() ? 0 : ports.back().get(port_desc::max_pf_count));
}

Status handle_IsRoCEEnabled(Node& property, Value& value, Operation) {
    if (!has_profiles(get_vx_type(property))) return answer(property, value, kNotAvailable);
    property.set_value(true_false(false));
    const auto function = Function::serving(property);
    const auto number = read_function_number(subgroup(property.parent(), "PCI"));
    if (!function || !number) return kFailed;
    const auto running = VOKA_get_profile(*function, kRunningProfile);
    if (!running) return kFailed;
    return answer(property, value, true_false(running->find(RESC_DESC_RDMA, *number) != nullptr));
}

}  // namespace voka
