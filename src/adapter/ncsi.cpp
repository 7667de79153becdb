// NC-SI, the sideband through which a server's management controller shares the ports. Only a VX2 shows its settings.

#include "firmware/wire/ncsi.hpp"

#include "adapter/handlers.hpp"
#include "adapter/startup.hpp"
#include "firmware/wire/controller.hpp"
#include "frame/handler.hpp"

namespace voka {
namespace {

using NcsiConfiguration = IOCTL_COMMON_GET_NCSI_CONFIGURATION_PARAMS;

constexpr std::string_view kStatic = initialize_NCSIStaticConfiguration.type;
constexpr std::string_view kDynamic = initialize_NCSIDynamicConfiguration.type;
constexpr char kSupported[] = "Supported";

constexpr Named kHandshakes[] = {{0, "Success"}, {1, "Error"}};
constexpr Named kFlags[] = {{0, "No"}, {1, "Yes"}};

constexpr struct {
    unsigned number;
    std::string_view wake_on_lan;
    std::string_view mac;
} kPorts[] = {{0, "EnableWOLPort0", "Port0MAC"}, {1, "EnableWOLPort1", "Port1MAC"}};

/// A code without a name leaves the property as it was.
void show_code(Node& group, std::string_view name, std::span<const Named> names, u8 code) {
    if (const char* text = name_of(names, code, nullptr)) set_prop_val(group, name, text);
}

void show_settings(Node& group, const TideConfig& config) {
    if (group.name() == kStatic) show_code(group, "PortSwap", kFlags, config.port_swap);
    for (const auto& port : kPorts) {
        show_code(group, port.wake_on_lan, kFlags, config.port[port.number].enable_wol);
        set_prop_val(group, port.mac, mac_text(config.port[port.number].mac, ":"));
    }
    set_prop_val(group, "MgmtVLANId", config.default_vlanid);
}

bool is_supported(Node& ncsi) {
    return cached(ncsi, "NCSISupport") == kSupported;
}

enum class Groups { create, look_up };

/// Refreshes the state in the NCSI group, and the settings in `group` if that is one of its configurations.
Status refresh_ncsi(Node& group, Groups groups) {
    Node& ncsi = *enclosing(group, "NCSI");
    const auto function = Function::of_adapter(ncsi);
    if (!function) return kFailed;
    const Chip chip = function->chip();
    if (chip == Chip::undetermined) return kFailed;

    NcsiConfiguration configuration{};
    if (chip != Chip::pellion) {
        const Status status = ioctl_get_ncsi_attributes(*function, configuration);
        if (status != kSuccess) return record(status);
    }
    const bool supported = configuration.ncsi_state == kNcsiSupported;
    set_prop_val(ncsi, "NCSISupport", supported ? kSupported : "Not Supported");
    if (!supported || chip != Chip::vx2) return set_prop_val(ncsi, "NCSIVXHandShake", kNotAvailable);

    if (groups == Groups::create) {
        initialize_NCSIStaticConfiguration(ncsi);
        initialize_NCSIDynamicConfiguration(ncsi);
    }
    // Only a start makes the groups: one whose answer said "not supported" left none to show the settings in.
    if (ncsi.run_of(kStatic).empty() || ncsi.run_of(kDynamic).empty()) return fail(VOKA_STATUS_FAILED);
    show_code(ncsi, "NCSIVXHandShake", kHandshakes, configuration.ncsi_handshake_status);
    if (group.name() == kStatic) show_settings(group, configuration.tide_static_cfg);
    if (group.name() == kDynamic) show_settings(group, configuration.tide_dynamic_cfg);
    return kSuccess;
}

Status change_setting(TIDE_DYNAMIC_CONFIG& config, const Node& property, std::string_view text) {
    for (const auto& port : kPorts) {
        TidePort& settings = config.port[port.number];
        if (property.name() == port.wake_on_lan) {
            if (iequals(text, "Yes")) settings.enable_wol |= kWakeOnLan;
            if (iequals(text, "No")) settings.enable_wol = 0;
            return kSuccess;
        }
        if (property.name() == port.mac) {
            const auto mac = validateMACAddress(text);
            if (!mac) return fail(VOKA_STATUS_API_INVALID_VALUE);
            settings.mac = *mac;
            return kSuccess;
        }
    }
    const auto vlan = integer_of(property, text);
    if (!vlan) return kFailed;
    config.default_vlanid = static_cast<u16>(*vlan);
    return kSuccess;
}

Status set_ncsi_attributes(Node& property, std::string_view text) {
    const auto function = Function::of_adapter(property);
    if (!function) return kFailed;

    NcsiConfiguration configuration{};
    if (const Status status = ioctl_get_ncsi_attributes(*function, configuration); status != kSuccess) {
        return record(status);
    }
    if (change_setting(configuration.tide_dynamic_cfg, property, text) != kSuccess) return kFailed;

    const Status status = ioctl_set_ncsi_attributes.send(*function, configuration.tide_dynamic_cfg);
    if (status != kSuccess) record(VOKA_STATUS_SET_NCSI_DYNAMIC);
    return status;
}

std::string version_text(Chip chip, const MGMT_HBA_ATTRIBUTES& attributes) {
    if (chip != Chip::vx2) return text_of(attributes.ncsi_version_string);
    const auto number = ByteView(bytes_of(attributes.ncsi_version_string)).read_padded<Vx2NcsiVersion>();
    return format("%d.%d.%d.%d-%d", number[0].value(), number[1].value(), number[2].value(), number[3].value(),
                  number[4].value());
}

}  // namespace

Status VOKA_get_ncsi_attributes(Node& adapter) {
    return refresh_ncsi(subgroup(adapter, "NCSI"), Groups::create);
}

Status handle_get_ncsi_version(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    const auto function = Function::about_adapter(property);
    if (!function) return kFailed;
    const Chip chip = function->chip();
    if (chip == Chip::undetermined) return kFailed;
    if (!is_supported(property.parent()) || !is_vx(chip)) return answer(property, value, kNotAvailable);

    MGMT_CONTROLLER_ATTRIBUTES attributes{};
    if (const Status status = ioctl_fetch_controller_attribs(*function, attributes); status != kSuccess) {
        log_error("%s:ioctl_fetch_controller_attribs failed with status = %d\n", __func__, status);
        explain_refusal(status, VOKA_STATUS_FAILED);
        return kFailed;
    }
    return answer(property, value, version_text(chip, attributes.hba_attribs));
}

Status handle_ncsi_static_configuration(Node& property, Value& value, Operation) {
    if (vm_flag) value = kNotAvailable;
    const Status status = refresh_ncsi(property.parent(), Groups::look_up);
    return status == kSuccess ? answer_cached(property, value) : status;
}

Status handle_ncsi_dynamic_configuration(Node& property, Value& value, Operation operation) {
    if (operation == Operation::get) return handle_ncsi_static_configuration(property, value, operation);
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    if (!is_supported(property.parent().parent())) return fail(VOKA_STATUS_NCSI_STATUS_DISABLED);

    const Status status = set_ncsi_attributes(property, value);
    if (status == kSuccess) property.set_value(value);
    return status;
}

}  // namespace voka
