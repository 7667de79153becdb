// Erasing settings from an adapter's flash, and going back to its factory profiles. Both show after the next reboot.

#include <cstdint>

#include "adapter/handlers.hpp"
#include "firmware/wire/flash.hpp"
#include "firmware/wire/profile_selection.hpp"
#include "frame/handler.hpp"
#include "tree/validate.hpp"

namespace voka {
namespace {

using FactoryProfile = SET_FACTORY_PROFILE_CONFIG_PARAMS_V1;

constexpr char kEraseAll[] = "do_EraseAllConfiguration";

/// The groups that have settings of their own, in the order in which they are erased.
constexpr struct {
    const char* type;
    const char* action;
    void (*log_failure)(int instance);
} kErasables[] = {
    {"iSCSIPhysicalHBA", "EraseConfiguration",
     [](int instance) {
         log_error("%s:Erasing iSCSI Configuration Failed for iSCSIPhysicalHBA%d.\n", kEraseAll, instance);
     }},
    {"PortDiscoveryAndConfiguration", "ErasePortandDiscoveryConfiguration",
     [](int instance) {
         log_error("%s:Erasing Port Configuration Failed for PortDiscoveryAndConfiguration%d.\n", kEraseAll, instance);
     }},
    {"NICPhysicalHBA", "EraseNICConfiguration",
     [](int instance) {
         log_error("%s:Erasing NIC Configuration Failed for NICPhysicalHBA%d.\n", kEraseAll, instance);
     }},
};

/// A step's result and last status, kept while later steps record theirs.
struct Outcome {
    Status result = kSuccess;
    Status code = last_status_code();
    std::string message{last_status_message()};

    Status report() const {
        voka_set_last_status(code, message);
        return result;
    }
};

/// Whether a firmware that asks for an immediate reboot has erased the region.
enum class RebootAnswer { done, refused };

/// A refusal records `failure`, and returns the command's status.
Status erase_region(Node& group, u32 region, Status failure, RebootAnswer reboot) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    const auto function = Function::serving(group);
    if (!function) return fail(failure);

    const FLASHROM_PARAMS request{.op_code = kFlashOperationErase, .op_type = region};
    const Status status = ioctl_erase_ROM.send(*function, request);
    if (status == kSuccess) return notice(VOKA_STATUS_ERASED_REBOOT);
    if (status == VOKA_STATUS_REBOOT_REQUIRED && reboot == RebootAnswer::done) {
        return notice(VOKA_STATUS_IMMEDIATE_REBOOT_REQUIRED);
    }
    record(failure);
    return status;
}

bool restore_active_profile(Node& adapter) {
    const auto function = Function::of_adapter(adapter);
    const Status status = function ? ioctl_set_factory_profile_config.send(*function) : kFailed;
    return status == kSuccess || status == VOKA_STATUS_REBOOT_REQUIRED;
}

}  // namespace

Status do_EraseNICConfiguration(Call& call) {
    return erase_region(call.context, kNicConfigurationRegion, VOKA_STATUS_NIC_ERASE_FAILED, RebootAnswer::done);
}

Status do_ErasePortandDiscoveryConfiguration(Call& call) {
    // The port's region counts as erased only on a plain success.
    return erase_region(call.context, kPortConfigurationRegion, VOKA_STATUS_PORTDISC_ERASE_FAILED,
                        RebootAnswer::refused);
}

Status do_ResetFactoryDefaults(Call& call) {
    const Chip chip = get_vx_type(call.context);
    const auto function = Function::of_adapter(call.context);
    if (!function || chip == Chip::undetermined) return kFailed;
    if (is_vx(chip)) return fail(VOKA_STATUS_RESET_FACTORY_DEFAULTS_NOT_SUPPORTED);

    const auto profile_id = call.integer_or("ProfileId", 0);
    if (!profile_id) return kFailed;
    // The parameter admits 256, which in the request's one byte would name the active profile.
    if (*profile_id > UINT8_MAX) return refuse_text(VOKA_STATUS_VALUE_OUT_OF_RANGE, integer(0, UINT8_MAX), "ProfileId");

    const FactoryProfile request{
        .profile_id = static_cast<u8>(*profile_id),
        .operation = call.given("ProfileId") ? FactoryProfile::kOneProfile : FactoryProfile::kAllProfiles,
    };
    // The firmware confirms a reset by asking for a reboot.
    if (ioctl_set_factory_profile_config_v1.send(*function, request) != VOKA_STATUS_REBOOT_REQUIRED) {
        return fail(VOKA_STATUS_RESET_FACTORY_DEFAULTS_FAILED);
    }
    return notice(VOKA_STATUS_IMMEDIATE_REBOOT_REQUIRED);
}

Status do_EraseAllConfiguration(Call& call) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);

    // Every step runs. The client hears of the first that failed, else of the last.
    Outcome outcome;
    for (const auto& erasable : kErasables) {
        for (Node& group : instances(call.context, erasable.type)) {
            reset_last_status();
            const Status result = run_action(group, erasable.action);
            if (outcome.result == kSuccess) outcome = {result};
            if (result == kSuccess) continue;
            erasable.log_failure(static_cast<int>(group.instance()));
        }
    }
    if (get_vx_type(call.context) == Chip::zephrin && !restore_active_profile(call.context)) {
        log_error("%s:Setting factory profile config failed.\n", kEraseAll);
    }
    return outcome.report();
}

}  // namespace voka
