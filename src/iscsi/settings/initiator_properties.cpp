// The initiator's name and alias, its QoS limits, and its Enabled and BIOS switches.
#include "firmware/boot_config.hpp"
#include "firmware/wire/initiator.hpp"
#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

constexpr char kName[] = "InitiatoriSCSIName";
constexpr u32 kQosByteUnit = 1024;

Status read_names(const Function& function, ISCSI_HBA_NAME_PARAMS& names) {
    if (ioctl_fetch_initiator_name_params(function, names) != kSuccess) return fail(VOKA_STATUS_GET_INTR_NAME_FAILED);
    return kSuccess;
}

Status get_name_params(Node& group) {
    ISCSI_HBA_NAME_PARAMS names{};
    if (read_names(iscsi_function(group), names) != kSuccess) return kFailed;
    set_prop_val(group, "InitiatorAlias", text_of(names.iscsialias).substr(0, sizeof names.iscsialias - 1));
    set_prop_val(group, kName, text_of(names.iscsiname));
    if (!OPEN_ISCSI_DRIVER_LOADED) return kSuccess;

    const auto name = read_op_initiator_name();
    if (!name) log_error("%s:Failed to open /etc/iscsi/initiatorname.iscsi.\n", __func__);
    if (name && !name->empty()) set_prop_val(group, kName, *name);
    return kSuccess;
}

Status write_name_or_alias(const Function& function, const Node& property, std::string_view text) {
    ISCSI_HBA_NAME_PARAMS names{};
    if (read_names(function, names) != kSuccess) return kFailed;

    set_text(property.name() == kName ? std::span<char>(names.iscsiname) : names.iscsialias, text);
    names.flags &= static_cast<u16>(~kNameAnswerFlag);
    log_info("%s:iscsiname=%s iscsialias=%s\n", "VOKA_set_initatorIQN_alias",
             printable(text_of(names.iscsiname)).c_str(), printable(text_of(names.iscsialias)).c_str());
    if (ioctl_save_initiator_name_params.send(function, names) != kSuccess) {
        return fail(VOKA_STATUS_SET_INTR_NAME_FAILED);
    }
    return kSuccess;
}

/// To its targets the host is one initiator, whichever function a session uses.
Status VOKA_set_initatorIQN_alias(const Node& property, std::string_view text) {
    for (Node& adapter : instances(*tree().root(), "Tarvex")) {
        for (Node& function : instances(adapter, "iSCSIPhysicalHBA")) {
            Node* lhba = find_instance(function, "LogicalHBA", 0);
            if (lhba != nullptr && write_name_or_alias(iscsi_function(*lhba), property, text) != kSuccess) {
                return kFailed;
            }
        }
    }
    return kSuccess;
}

Status get_qos_params(Node& group) {
    GET_QOS_OUT limits{};
    if (ioctl_qos_get(iscsi_function(group), limits) != kSuccess) return fail(VOKA_STATUS_GET_QOS_FAILED);
    set_prop_val(group, "MaxBytesPerSecond", limits.max_bytes_per_second_iSCSI / kQosByteUnit);
    return set_prop_val(group, "MaxIosPerSecond", limits.max_ios_per_second_iSCSI);
}

struct QosLimit {
    le32 GET_QOS_OUT::*field;
    u32 valid_flag;
    u32 unit;
};

Status handle_qos_limit(const QosLimit& limit, Node& property, Value& value, Operation operation) {
    Node& group = property.parent();
    if (operation == Operation::get)
        return get_qos_params(group) == kSuccess ? answer_cached(property, value) : kFailed;

    const auto number = integer_of(property, value);
    if (!number) return kFailed;
    SET_QOS_IN request{.valid_flags = limit.valid_flag};
    request.limits.*limit.field = static_cast<u32>(*number) * limit.unit;
    if (const Status status = ioctl_qos_set.send(iscsi_function(group), request); status != kSuccess) {
        record(VOKA_STATUS_SET_QOS_FAILED);
        return status;
    }
    return get_qos_params(group);
}

}  // namespace

Status handle_name_params(Node& property, Value& value, Operation operation) {
    if (operation == Operation::get) {
        return get_name_params(property.parent()) == kSuccess ? answer_cached(property, value) : kFailed;
    }
    if (property.name() == kName) {
        const auto name = validateISCSIName(value);
        if (!name) return kFailed;
        if (OPEN_ISCSI_DRIVER_LOADED) {
            if (VOKA_op_set_intr_name(*name) != kSuccess) return kFailed;
            notice(VOKA_STATUS_OPEN_ISCSI_RESTART);
        }
        value = *name;
    }
    return VOKA_set_initatorIQN_alias(property, value);
}

Status handle_iSCSIPhysicalHBA_LogicalHBA_Enabled(Node& property, Value& value, Operation operation) {
    if (operation == Operation::set) {
        if (require_word(property, value) != kSuccess) return kFailed;
        if (iequals(value, "False")) return fail(VOKA_STATUS_CANNOT_DISABLE);
    }
    return handle_internal_property(property, value, operation);
}

Status handle_MaxBytesPerSecond(Node& property, Value& value, Operation operation) {
    constexpr QosLimit kBytes{&GET_QOS_OUT::max_bytes_per_second_iSCSI, kQosBytesGiven, kQosByteUnit};
    return handle_qos_limit(kBytes, property, value, operation);
}

Status handle_MaxIosPerSecond(Node& property, Value& value, Operation operation) {
    constexpr QosLimit kIos{&GET_QOS_OUT::max_ios_per_second_iSCSI, kQosIosGiven, 1};
    return handle_qos_limit(kIos, property, value, operation);
}

Status handle_iSCSIBIOSEnable(Node& property, Value& value, Operation operation) {
    const Function function = iscsi_function(property);
    auto boot = read_boot_config(function);
    if (!boot) return kFailed;
    if (operation == Operation::get) return answer(property, value, yes_no(boot->boot_status == kBootEnabled));

    const auto enable = switch_of(property, value, "Yes");
    if (!enable) return kFailed;
    boot->boot_status = *enable ? kBootEnabled : kBootDisabled;
    return write_boot_config(function, *boot);
}

}  // namespace voka
