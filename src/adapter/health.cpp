// Whether an adapter is alive, and how hot its chip runs.

#include "frame/health.hpp"

#include "adapter/handlers.hpp"
#include "firmware/wire/additional_attributes.hpp"
#include "firmware/wire/core_dump.hpp"
#include "frame/handler.hpp"

namespace voka {
namespace {

constexpr Named kChipStates[] = {{kChipAlive, "Alive"}, {kChipDead, "Dead"}};

}  // namespace

Status handle_ControllerStatus(Node& property, Value& value, Operation) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    if (get_vx_type(property) == Chip::pellion) return answer(property, value, kNotAvailable);
    const auto nic = Function::of_adapter(property, DriverType::nic);
    if (!nic) return fail(VOKA_STATUS_FAILED);  // nothing to ask

    // A command to firmware that no longer answers would only time out.
    if (VOKA_check_adapter_health(*nic) != kSuccess) return answer(property, value, name_of(kChipStates, kChipDead));

    IOCTL_LOWLEVEL_GET_COREDUMP_PROPERTIES_PARAMS dump{};
    if (ioctl_get_coredump_props(*nic, dump) != kSuccess) return fail(VOKA_STATUS_GET_COREDUMP_PROPS_FAILED);
    return answer(property, value, name_of(kChipStates, dump.chip_state));
}

Status handle_vx_temperature(Node& property, Value& value, Operation) {
    const auto function = Function::about_adapter(property);
    if (!function) return kFailed;

    GET_CNTL_ADDITIONAL_ATTRIBUTES_PARAMS attributes{};
    if (const Status status = ioctl_get_cnt_additional_attribs(*function, attributes); status != kSuccess) {
        record(VOKA_STATUS_CNTR_ADDITIONAL_ATTRIBS_FAILED);
        return status;
    }
    const u8 degrees = attributes.on_die_temperature;
    return answer(property, value, degrees != 0 ? decimal(degrees) : kNotAvailable);
}

}  // namespace voka
