// A port's PHY type, its administrative state, and its reaction to PFC pause frames.
#include <cstdint>

#include "firmware/wire/phy.hpp"
#include "firmware/wire/port.hpp"
#include "frame/handler.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

constexpr int kSlowThrottle = 1;
constexpr int kFastThrottle = 2;

std::optional<bool> read_port_enabled(const Function& function) {
    if (function.chip() == Chip::pellion) {
        PELLION_IOCTL_COMMON_PORT_STATUS_PARAMS state{.linkNumber = static_cast<u8>(function.port)};
        if (ioctl_pellion_get_port_state(function, state) != kSuccess) return std::nullopt;
        return bits(state.port_status, 0) == kPortEnabled;
    }
    IOCTL_COMMON_PORT_STATUS_PARAMS state{};
    if (ioctl_get_port_state(function, state) != kSuccess) return std::nullopt;
    return state.port_status == kPortEnabled;
}

Status write_port_state(const Function& function, u8 state) {
    if (function.chip() != Chip::pellion) {
        return ioctl_set_port_state.send(function, IOCTL_COMMON_PORT_STATUS_PARAMS{state});
    }
    const PELLION_IOCTL_COMMON_PORT_STATUS_PARAMS request{.port_status = state,
                                                          .linkNumber = static_cast<u8>(function.port)};
    return ioctl_pellion_set_port_state.send(function, request);
}

/// Whether a settable property reads as `value` already. One that cannot be read is written all the same.
bool already_is(Node& property, const Value& value) {
    const auto current = read_property(property.parent(), property.name());
    return current && iequals(*current, value);
}

Status set_throttle(const Function& function, const Value& value) {
    const std::int64_t throttle = parse_number(value).value_or(0);
    if (throttle != kSlowThrottle && throttle != kFastThrottle) {
        return fail(VOKA_STATUS_INVALID_VALUE, "Invalid Value. Valid values are 1 or 2.");
    }
    const le32 request = static_cast<u32>(throttle);
    return ioctl_set_tx_throttel.send(function, request) == kSuccess ? kSuccess : fail(VOKA_STATUS_SET_TX_THROTTEL);
}

}  // namespace

Status handle_PHYType(Node& property, Value& value, Operation) {
    const auto function = Function::serving(property);
    GET_PHY_DETAILS_PARAMS phy{};
    const Status status = function ? ioctl_get_phy_details(*function, phy) : kFailed;
    answer(property, value, status == kSuccess ? format("0x%x", phy.phy_type.value()) : kNotAvailable);
    if (status != kSuccess) explain_refusal(status, VOKA_STATUS_FAILED);
    return status;
}

Status handle_PortState(Node& property, Value& value, Operation operation) {
    const auto function = Function::serving(property);
    if (!function || function->chip() == Chip::undetermined) return kFailed;

    if (operation == Operation::get) {
        if (vm_flag) return refuse_on_vm(value);
        const auto enabled = read_port_enabled(*function);
        return enabled ? answer(property, value, enabled_disabled(*enabled)) : fail(VOKA_STATUS_GET_PORT_STATE);
    }

    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    const auto enable = switch_of(property, value);
    if (!enable) return kFailed;
    if (already_is(property, value)) return kSuccess;
    const Status status = write_port_state(*function, *enable ? kPortEnabled : kPortDisabled);
    return status == kSuccess ? kSuccess : fail(VOKA_STATUS_SET_PORT_STATE);
}

Status handle_TXThrottle(Node& property, Value& value, Operation operation) {
    if (vm_flag) return refuse_on_vm(value);
    const auto function = Function::serving(property);
    const Chip chip = get_vx_type(property);
    if (!function || chip == Chip::undetermined) return kFailed;
    if (chip == Chip::zephrin) return answer(property, value, kNotAvailable);

    const auto personality = read_property(*function->adapter, "Personality/CurrentPersonality");
    if (!personality) return kFailed;
    const bool has_throttle = chip == Chip::vx2 && iequals(*personality, "FcoE");

    if (operation == Operation::set) {
        if (already_is(property, value)) return kSuccess;
        return is_vx(chip) && !has_throttle ? fail(VOKA_STATUS_CANNOT_SET_TX_THROTTEL) : set_throttle(*function, value);
    }

    if (!has_throttle) return answer(property, value, kNotAvailable);
    le32 throttle{};
    if (ioctl_get_tx_throttel(*function, throttle) != kSuccess) return fail(VOKA_STATUS_GET_TX_THROTTEL);
    return answer(property, value, decimal(static_cast<std::int32_t>(throttle.value())));
}

}  // namespace voka
