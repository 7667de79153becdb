// The speed that a port is forced to, or the speeds that it may negotiate.
#include <ranges>

#include "firmware/wire/link.hpp"
#include "frame/handler.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

constexpr char kDefault[] = "Default";
constexpr char kForce[] = "Force";
constexpr char kNegotiate[] = "Auto-Negotiate";
constexpr char kSfpPlus[] = "SFP_PLUS_10GB_TYPE";

struct PortSpeed {
    u16 code;
    const char* mode;
    const char* speed;
};
constexpr PortSpeed kPortSpeeds[] = {
    {0, kDefault, "All Supported Speeds"},
    {1, kForce, "10Gb"},
    {2, kForce, "1Gb"},
    {3, kNegotiate, "10Gb"},
    {4, kNegotiate, "1Gb"},
    {5, kNegotiate, "100Mb"},
    {6, kNegotiate, "10Gb/1Gb"},
    {7, kNegotiate, "10Gb/1Gb/100Mb"},
    {8, kNegotiate, "1Gb/100Mb"},
    {9, kNegotiate, "10Mb"},
    {10, kNegotiate, "1Gb/100Mb/10Mb"},
    {11, kNegotiate, "100Mb/10Mb"},
    {12, kForce, "100Mb"},
    {13, kForce, "10Mb"},
    {14, kForce, "40Gb"},
    {15, kNegotiate, "40Gb"},
};

/// A code of no row is negotiated at speeds that this library cannot name: those last shown stay.
PortSpeed speed_of(u16 code) {
    const PortSpeed* row = std::ranges::find(kPortSpeeds, code, &PortSpeed::code);
    return row != std::end(kPortSpeeds) ? *row : PortSpeed{code, kNegotiate, nullptr};
}

/// The default mode takes no speed.
std::optional<u16> speed_code(std::string_view mode, std::string_view speed) {
    for (const PortSpeed& row : kPortSpeeds) {
        if (iequals(mode, row.mode) && (iequals(mode, kDefault) || iequals(speed, row.speed))) return row.code;
    }
    return std::nullopt;
}

Status show(Node& port, std::string_view mode, const char* speed, std::string_view cable_length) {
    set_prop_val(port, "Mode", mode);
    if (speed != nullptr) set_prop_val(port, "ConfiguredSpeed", speed);
    return set_prop_val(port, "DACCableLength", cable_length);
}

/// Caches Mode, ConfiguredSpeed and DACCableLength.
Status read_configured_speed(Node& port) {
    const auto function = Function::serving(port);
    const Chip chip = get_vx_type(port);
    if (!function || chip == Chip::undetermined) return kFailed;
    if (chip == Chip::vx2) return show(port, kNotAvailable, kNotAvailable, kNotAvailable);

    const GET_LINK_SPEED_PARAMS::Request request{.physical_port = static_cast<u8>(function->port)};
    GET_LINK_SPEED_PARAMS::Response configured{};
    const Status status = ioctl_get_link_speed(*function, request, configured);
    if (status == VOKA_STATUS_INVALID_OPCODE) return show(port, kNotAvailable, kNotAvailable, kNotAvailable);
    if (status != kSuccess) return fail(VOKA_STATUS_GET_LINK_SPEED_FAILED);
    const PortSpeed speed = speed_of(configured.mac_speed);
    return show(port, speed.mode, speed.speed, decimal(configured.dac_cable_length));
}

/// What a speed request is checked against, each read through its handler.
struct PortSettings {
    Value speed, mode, cable_length, interface, force_speeds, negotiated_speeds;
};

/// The configured three each ask the firmware, as their own gets do; on a virtual function the first one refuses.
std::optional<PortSettings> read_settings(Node& port, const char* action) {
    PortSettings settings;
    Value port_number;
    const std::pair<const char*, Value*> reads[] = {
        {"ConfiguredSpeed", &settings.speed},
        {"Mode", &settings.mode},
        {"DACCableLength", &settings.cable_length},
        {"InterfaceType", &settings.interface},
        {"PortNumber", &port_number},
    };
    for (const auto& [name, value] : reads) {
        if (internal_get_property(port, name, *value) != kSuccess) return std::nullopt;
    }
    const Node* force = internal_get_node(port, "ForceSpeedsSupported", Kind::property);
    if (force == nullptr) {
        log_error("%s: Failed to get ForceSpeedsSupported node\n", action);
        return std::nullopt;
    }
    const Node* negotiated = internal_get_node(port, "ANSpeedsSupported", Kind::property);
    if (negotiated == nullptr) {
        log_error("%s: Failed to get ANSpeedsSupported node\n", action);
        return std::nullopt;
    }
    settings.force_speeds = force->value();
    settings.negotiated_speeds = negotiated->value();
    return settings;
}

/// vNICEnabled of the port's NIC function, and empty for a port without one.
std::optional<Value> vnic_state(Node& port) {
    if (!Function::of_adapter(port, DriverType::nic)) return std::nullopt;
    const auto nic = Function::nic_beside(port);
    if (!nic) return "";
    if (nic->chip() == Chip::pellion) return "False";
    return read_property(*nic->group, "vNIC/vNICEnabled");
}

/// Whether `speed` is the first or the second entry of `list`.
bool leads(std::string_view list, std::string_view speed) {
    const auto entries = split(list, ',');
    return std::ranges::any_of(entries | std::views::take(2),
                               [&](std::string_view entry) { return iequals(speed, entry); });
}

Status check_forced(const PortSettings& port, std::string_view speed, std::string_view vnic) {
    if (iequals(vnic, "False")) {
        // Of the fixed speeds that the PHY lists, from the slowest up, only the first two can be forced.
        if (port.force_speeds.empty()) return kFailed;
        if (!leads(port.force_speeds, speed)) return fail(VOKA_STATUS_SET_PORTSPEED_NOT_SUPPORTED);
    }
    // Sending no speed, or one of several, would configure something else than forcing one.
    if (speed.empty()) return fail(VOKA_STATUS_SPEED_REQURIED);
    if (iequals(vnic, "True") && iequals(speed, "1Gb")) return fail(VOKA_STATUS_1GBSPEED_NOT_SUPPORTED);
    return speed_code(kForce, speed) ? kSuccess : fail(VOKA_STATUS_SPEED_FORCE);
}

/// The PHY lists single speeds; whether it can do a combination of several is for the firmware to say.
Status check_negotiated(const PortSettings& port, std::string_view speed) {
    if (speed.empty()) return fail(VOKA_STATUS_SPEED_REQURIED);
    const std::string& supported = port.negotiated_speeds;
    if (supported.empty()) return kFailed;
    const bool plausible = contains(supported, ",") || iequals(speed, supported);
    return plausible && speed_code(kNegotiate, speed) ? kSuccess : fail(VOKA_STATUS_SET_PORTSPEED_NOT_SUPPORTED);
}

Status check_request(const Call& call, const PortSettings& port) {
    const bool force = iequals(call["Mode"], kForce);
    if (force && port.interface == kSfpPlus && !call.given("DACCableLength")) return fail(VOKA_STATUS_SPEED_DAC_CABLE);
    const auto vnic = vnic_state(call.context);
    if (!vnic) {
        record_unless_said(VOKA_STATUS_FAILED);  // an adapter without a NIC function has no speed to set
        return kFailed;
    }
    if (force) return check_forced(port, call["Speed"], *vnic);
    return iequals(call["Mode"], kNegotiate) ? check_negotiated(port, call["Speed"]) : kSuccess;
}

/// The default mode is always sent.
bool is_configured(const Call& call, const PortSettings& port) {
    return !iequals(call["Mode"], kDefault) && iequals(call["Mode"], port.mode) && iequals(call["Speed"], port.speed) &&
           iequals(call["DACCableLength"], port.cable_length);
}

Status send_speed(const Function& function, u16 code, int cable_length) {
    const LINK_SPEED_SET_V1 request{
        .physical_port = static_cast<u8>(function.port),
        .virtual_port = static_cast<u8>(function.port),
        .mac_speed = code,
        .dac_cable_length = static_cast<u16>(cable_length),
    };
    switch (const Status status = ioctl_set_port_speed.send(function, request)) {
    case kSuccess: return kSuccess;
    case VOKA_STATUS_SET_PORTSPEED_NOT_SUPPORTED: return fail(status);
    default: return fail(VOKA_STATUS_SET_LINK_SPEED_FAILED);
    }
}

}  // namespace

Status handle_get_link_speed_properties(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    return read_configured_speed(property.parent()) == kSuccess ? answer_cached(property, value) : kFailed;
}

Status do_SetPortSpeed(Call& call) {
    Node& port = call.context;
    const auto function = Function::serving(port);
    if (!function) return kFailed;
    // No command can name such a port, so nothing is read or sent, and the client's parameters stay as given.
    if (function->port >= kMaxPorts) return fail(VOKA_STATUS_FAILED);
    if (function->chip() == Chip::vx2) return fail(VOKA_STATUS_SETSPEED_NOT_SUPPORTED_ON_VX2);
    // The default mode takes the speed that the adapter keeps, which the client's parameters then show.
    if (iequals(call["Mode"], kDefault)) call.put("Speed", "0");

    const auto settings = read_settings(port, __func__);
    if (!settings) return kFailed;
    if (is_configured(call, *settings)) return notice(VOKA_STATUS_SPEED_ALREADY_CONFIGURED);
    if (check_request(call, *settings) != kSuccess) return kFailed;

    const auto code = speed_code(call["Mode"], call["Speed"]);
    if (!code) return fail(VOKA_STATUS_INVALID_VALUE);
    const auto cable_length = call.integer_or("DACCableLength", 0);
    if (!cable_length) return kFailed;
    const bool takes_cable = is_one_of(settings->interface, {kSfpPlus, "QSFP_TYPE"});
    return send_speed(*function, *code, takes_cable ? *cable_length : 0);
}

}  // namespace voka
