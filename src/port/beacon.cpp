// A port's beacon. The firmware holds and times it.
#include "firmware/wire/beacon.hpp"

#include "frame/handler.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

constexpr char kNoBeacon[] = "Not Supported";

}  // namespace

Status handle_BeaconState(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    const auto function = Function::serving(property);
    if (!function) return kFailed;

    const IOCTL_COMMON_GET_BEACON_STATE_PARAMS::Request request{.port_num = static_cast<u8>(function->port)};
    IOCTL_COMMON_GET_BEACON_STATE_PARAMS::Response beacon{};
    const Status status = ioctl_get_beacon_state(*function, request, beacon);
    if (status == VOKA_STATUS_NOT_SUPPORTED) return answer(property, value, kNoBeacon);
    if (status != kSuccess) {
        log_error("%s:ioctl_get_beacon_state failed with status = %d\n", __func__, status);
        return fail(VOKA_STATUS_GET_BEACON_FAILED);
    }
    return answer(property, value, enabled_disabled(beacon.beacon_state == kBeaconOn));
}

Status do_Beacon(Call& call) {
    // The context's port throughout: its state decides, so its beacon is the one to switch.
    const auto function = Function::serving(call.context);
    const auto current = read_property(call.context, "BeaconState");
    if (!function || !current) return kFailed;
    if (*current == kNoBeacon) return fail(VOKA_STATUS_BEACON_NOT_SUPPORTED);
    const auto enable = call.switch_of("BeaconState");
    if (!enable) return kFailed;
    if (!*enable && *current == "Disabled") return notice(VOKA_STATUS_BEACON_ALREADY_DISABLED);

    for (const char* duration : {"BeaconDuration", "StatusDuration"}) {
        if (call.given(duration)) continue;
        if (*enable) return fail(VOKA_STATUS_MISSING_PARAMETER);
        // A disable needs no durations; the client's parameters show the ones sent.
        call.put(duration, "0");
    }
    const auto beacon_duration = call.integer("BeaconDuration");
    const auto status_duration = call.integer("StatusDuration");
    if (!beacon_duration || !status_duration) return kFailed;

    const IOCTL_COMMON_ENABLE_DISABLE_BEACON_PARAMS request{
        .port_num = static_cast<u8>(function->port),
        .beacon_state = *enable ? kBeaconOn : kBeaconOff,
        .beacon_duration = static_cast<u8>(*beacon_duration),
        .status_duration = static_cast<u8>(*status_duration),
    };
    switch (const Status status = ioctl_set_beacon_state.send(*function, request)) {
    case kSuccess: return kSuccess;
    case VOKA_STATUS_BEACON_OPERATION_ALREADY_ACTIVE:
    case VOKA_STATUS_NOT_SUPPORTED: return fail(status);
    default: return fail(VOKA_STATUS_SET_BEACON_FAILED);
    }
}

}  // namespace voka
