// Choosing what the adapter runs after its next reset: the profile, the link configuration, the number of functions.
#include "adapter/profile/selection.hpp"

#include "adapter/handlers.hpp"
#include "adapter/profile/configured_file.hpp"
#include "adapter/profile/trees.hpp"
#include "adapter/startup.hpp"
#include "firmware/wire/profile_selection.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"
#include "tree/validate.hpp"

namespace voka {
namespace {

/// The action offers 256 as well, which does not fit the request.
constexpr Rule kProfileIds = integer(1, 255);

/// Each choice changes the saved profile, so the configured one is built again.
Status select(Node& node, const Command<4>& command, const Selection& selection, Status failure) {
    const auto function = Function::about_adapter(node);
    if (!function || require_writable_profile_file() != kSuccess) return kFailed;
    if (command.send(*function, selection) != kSuccess) return fail(failure);
    return rebuild_configured_profile(*function->adapter);
}

Status with_reboot_notice(Status status) {
    return status == kSuccess ? notice(VOKA_STATUS_ACTIVE_PROFILE_REBOOT) : status;
}

Status require_link_reconfiguration(Node& node) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    return has_profiles(get_vx_type(node)) ? kSuccess : fail(VOKA_STATUS_SET_FACTORY_LINK_CFG_NOT_SUPPORTED);
}

std::string link_config_text(u8 id) {
    return id != 0 ? decimal(id) : kNotAvailable;
}

/// Also refreshes the two identifiers of the LinkReconfiguration group.
Status read_link_configurations(Node& group, GET_RECONFIG_LINK_INFO_PARAMS& links) {
    const auto function = Function::of_adapter(group);
    if (!function) return kFailed;
    if (ioctl_get_link_reconfig(*function, links) != kSuccess) return fail(VOKA_STATUS_GET_LINK_RECONFIG_FAILED);
    set_prop_val(group, "ActiveLinkConfigID", link_config_text(links.active_link_config_id));
    return set_prop_val(group, "ConfiguredLinkConfigID", link_config_text(links.next_link_config_id));
}

Status answer_ari(Node& property, Value& value, std::string (*show)(const GET_ARI_SETTINGS_PARAMS&)) {
    if (vm_flag) return refuse_on_vm(value);
    const Chip chip = get_vx_type(property);
    const auto function = Function::about_adapter(property);
    if (chip == Chip::undetermined || !function) return kFailed;
    if (!has_profiles(chip)) return answer(property, value, kNotAvailable);

    GET_ARI_SETTINGS_PARAMS ari{};
    switch (ioctl_get_ari_settings(*function, ari)) {
    case kSuccess: return answer(property, value, show(ari));
    case VOKA_STATUS_INVALID_OPCODE: return answer(property, value, kNotAvailable);
    default: return fail(VOKA_STATUS_GET_ARI_FAILED);
    }
}

}  // namespace

// ---- The profile ----

std::optional<bool> reset_needed(const Mailbox& mailbox) {
    GET_RESET_NEEDED_PARAMS reset{};
    if (ioctl_get_reset_needed(mailbox, reset) == kSuccess) return reset.change_status != 0;
    record(VOKA_STATUS_GET_RESET_FAILED);
    return std::nullopt;
}

Status handle_RebootRequired(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    const auto function = Function::about_adapter(property);
    const auto needed = function ? reset_needed(*function) : std::nullopt;
    return needed ? answer(property, value, yes_no(*needed)) : kFailed;
}

Status do_SetProfileId(Call& call) {
    const Chip chip = get_vx_type(call.context);
    if (chip == Chip::undetermined) return kFailed;
    // These chips keep no profiles to select; the client is told that nothing was done.
    if (!has_profiles(chip)) return fail(VOKA_STATUS_FAILED);
    const auto id = call.integer("ProfileId");
    if (!id) return kFailed;
    if (*id > kProfileIds.maxval) return refuse_text(VOKA_STATUS_VALUE_OUT_OF_RANGE, kProfileIds, "ProfileId");
    return with_reboot_notice(
        select(call.context, ioctl_set_active_profile, {.id = static_cast<u8>(*id)}, VOKA_STATUS_SET_ACTIVE_PROFILE));
}

Status do_SetFactoryDefaults(Call& call) {
    const Chip chip = get_vx_type(call.context);
    if (chip == Chip::undetermined) return kFailed;
    if (!has_profiles(chip)) return fail(VOKA_STATUS_FAILED);  // as for SetProfileId
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    if (chip != Chip::zephrin) return fail(VOKA_STATUS_SET_FACT_PRO_CFG_NOT_SUPPORTED);
    return select(call.context, ioctl_set_active_profile, kFactoryDefault, VOKA_STATUS_SET_ACTIVE_PROFILE);
}

// ---- The link configuration ----

Status VOKA_get_link_reconfig_details(Node& adapter) {
    Node& group = subgroup(adapter, "LinkReconfiguration");
    if (!has_profiles(get_vx_type(adapter))) {
        set_prop_val(group, "ActiveLinkConfigID", kNotAvailable);
        return kFailed;
    }
    GET_RECONFIG_LINK_INFO_PARAMS links{};
    if (read_link_configurations(group, links) != kSuccess) return kFailed;

    const std::size_t count =
        std::min<std::size_t>(links.link_config_descriptor_count, std::size(links.link_config_desc));
    for (const LINK_CONFIG_DESC& offered : std::span(links.link_config_desc, count)) {
        Node* config = initialize_LinkConfig(group);
        if (config == nullptr) {
            log_error("%s:Failed to initialize link_config.\n", __func__);
            return kFailed;
        }
        set_prop_val(*config, "LinkConfigID", offered.link_config_id);
        set_prop_val(*config, "LinkConfigDescription", text_of(offered.link_config_desc_string));
    }
    return kSuccess;
}

Status handle_ConfiguredLinkConfigID(Node& property, Value& value, Operation) {
    if (!has_profiles(get_vx_type(property))) return answer(property, value, kNotAvailable);
    GET_RECONFIG_LINK_INFO_PARAMS links{};
    return read_link_configurations(property.parent(), links) == kSuccess ? answer_cached(property, value) : kFailed;
}

Status do_SetLinkConfigID(Call& call) {
    if (require_link_reconfiguration(call.context) != kSuccess) return kFailed;
    const auto id = call.integer("LinkConfigID");
    if (!id) return kFailed;
    return select(call.context, ioctl_set_link_reconfig, {.id = static_cast<u8>(*id)}, VOKA_STATUS_SET_LINK_RECONFIG);
}

Status do_SetLinkConfigFactoryDefaults(Call& call) {
    if (require_link_reconfiguration(call.context) != kSuccess) return kFailed;
    return select(call.context, ioctl_set_link_reconfig, kFactoryDefault, VOKA_STATUS_SET_LINK_RECONFIG);
}

// ---- The highest function number (ARI) ----

Status handle_IPLMaxFunctionNumber(Node& property, Value& value, Operation) {
    return answer_ari(property, value, [](const auto& ari) { return decimal(ari.max_pf_id); });
}

Status handle_MaxFunctionNumber(Node& property, Value& value, Operation) {
    return answer_ari(property, value, [](const auto& ari) { return decimal(ari.next_max_pf_id); });
}

Status handle_SettableMaxFunctionNumber(Node& property, Value& value, Operation) {
    return answer_ari(property, value, [](const auto& ari) { return std::string(yes_no(ari.cari())); });
}

Status do_SetMaxFunctionNumber(Call& call) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    // These chips keep no function limit to change; the client is told that nothing was done.
    if (!has_profiles(get_vx_type(call.context))) return fail(VOKA_STATUS_FAILED);
    const auto settable = read_property(call.context, "SettableMaxFunctionNumber");
    if (!settable) return kFailed;
    if (*settable == yes_no(false)) return fail(VOKA_STATUS_SET_ARI_NOT_SUPPORTED);

    Selection selection = kFactoryDefault;
    if (call.given("FunctionNumber")) {
        const auto number = call.integer("FunctionNumber");
        if (!number) return kFailed;
        // An adapter presents 8 functions or 16.
        if (*number != 7 && *number != 15) return fail(VOKA_STATUS_INVALID_VALUE, "Invalid Value.");
        selection = {.id = static_cast<u8>(*number)};
    }
    return with_reboot_notice(select(call.context, ioctl_set_ari_settings, selection, VOKA_STATUS_SET_ARI_FAILED));
}

}  // namespace voka
