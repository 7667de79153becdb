// What an adapter is, who made and sold it, and who manages it.

#include <algorithm>

#include "adapter/handlers.hpp"
#include "adapter/startup.hpp"
#include "firmware/wire/oem.hpp"
#include "frame/handler.hpp"

namespace voka {
namespace {

constexpr u8 kErasedByte = 0xff;
constexpr std::size_t kSerialLetters = 2;
constexpr std::size_t kPellionSerialSize = 6;

Status answer_for_nic(Node& property, Value& value, std::string_view text) {
    return answer(property, value, Function::of_adapter(property, DriverType::nic) ? text : kNotAvailable);
}

std::string maker_serial(ByteView field) {
    const ByteView letters = field.first(kSerialLetters);
    return std::string(letters.begin(), letters.end()) + to_hex(field.from(kSerialLetters));
}

// A Pellion leaves what was never programmed as erased flash.

std::string pellion_maker_serial(const u8 (&field)[12]) {
    if (field[0] == 0 || field[0] == kErasedByte) return kNotAvailable;
    return maker_serial(ByteView(field).first(kPellionSerialSize));
}

std::string pellion_oem_serial(const u8 (&field)[24]) {
    if (field[0] == kErasedByte || field[1] == 0) return kNotAvailable;
    return text_of(ByteView(field).first(std::ranges::find(field, kErasedByte) - field));
}

}  // namespace

Status handle_PortControllerName(Node& property, Value& value, Operation) {
    const auto nic = Function::of_adapter(property, DriverType::nic);
    if (!nic) return answer(property, value, kNotAvailable);
    const std::string location = cached(*nic->group, "PCI/BusNumber") + ":" + cached(*nic->group, "PCI/DeviceNumber");
    return answer(property, value, "Quenmar Tessara at " + location);
}

Status handle_ControllerType(Node& property, Value& value, Operation) {
    return answer_for_nic(property, value, "Ethernet");
}

Status handle_ProtocolSupported(Node& property, Value& value, Operation) {
    return answer_for_nic(property, value, "IEEE P802.3ae");
}

Status handle_MaxSupportedController(Node& property, Value& value, Operation) {
    const Node& adapter = property.parent().parent();
    return answer(property, value, adapter.run_of("NICPhysicalHBA").size());
}

Status handle_DomainNumber(Node& property, Value& value, Operation) {
    return answer_cached(property, value);
}

Status VOKA_update_oem_props(Node& adapter) {
    Node& oem = subgroup(adapter, "OEM");
    if (vm_flag) {
        for (Node* property : oem.children()) property->set_value(kNotAvailable);
        return kFailed;
    }
    const Chip chip = get_vx_type(adapter);
    const auto function = Function::about_adapter(adapter);
    if (!function || chip == Chip::undetermined || chip == Chip::unrecognised) return kFailed;

    IOCTL_COMMON_GET_OEM_ATTRIBUTES_PARAMS attributes{};
    if (ioctl_get_oem_params(*function, attributes) != kSuccess) return fail(VOKA_STATUS_OEM_PARAMS);

    if (chip == Chip::pellion) {
        set_prop_val(oem, "QuenmarSerialNumber", pellion_maker_serial(attributes.quenmar_serial_number));
        set_prop_val(oem, "OEMSerialNumber", pellion_oem_serial(attributes.oem_serial_number));
    } else {
        set_prop_val(oem, "QuenmarSerialNumber", maker_serial(attributes.quenmar_serial_number));
        set_prop_val(oem, "OEMSerialNumber", text_of(attributes.oem_serial_number));
    }
    return set_prop_val(oem, "PersonalityManagementWord",
                        format("0x%08x", attributes.oem_personality_mgmt_word.value()));
}

Status handle_Fleetsight(Node& property, Value& value, Operation) {
    if (vm_flag) value = kNotAvailable;
    const auto nic = Function::of_adapter(property, DriverType::nic);
    if (!nic) return fail(VOKA_STATUS_FAILED);  // nothing to ask

    SET_FEATURES_PARAMS query{.feature = SET_FEATURES_PARAMS::kOemManagement};
    const Status status = ioctl_set_features(*nic, query);
    if (status == VOKA_STATUS_NOT_SUPPORTED) return answer(property, value, kNotAvailable);
    if (status != kSuccess) return fail(VOKA_STATUS_SET_FEATURES_FAILED);
    return answer(property, value, enabled_disabled((query.params & SET_FEATURES_PARAMS::kFleetManaged) != 0));
}

}  // namespace voka
