// Quantized congestion notification, which only version 1 of the DCBX configuration carries.
#include "frame/handler.hpp"
#include "port/dcbx/config.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

constexpr const char* kViewLabels[] = {"Admin", "Operational", "Peer"};

void show_qcn(Node& group, const DcbxConfig& config) {
    const u32 state = config.features.qcn_state;
    const DcbxView view = view_of(group);
    const char* label = kViewLabels[static_cast<u8>(view)];
    log_debug("%s:get_dcbx_cfg_params.response.qcn_state = 0x%x\n", __func__, state);
    show_flags(group, state);

    log_debug("%s:%s CNPVBitMap = 0x%x\n", __func__, label, config.qcn_cnpv_bv);
    set_prop_val(group, "CNPVBitMap", format("0x%x", config.qcn_cnpv_bv));
    if (view == DcbxView::administrator) return;

    log_debug("%s:%s ReadyBitMap = 0x%x\n", __func__, label, config.qcn_ready_priority_bv);
    set_prop_val(group, "ReadyBitMap", format("0x%x", config.qcn_ready_priority_bv));
    if (view == DcbxView::peer) return;

    const bool applies = bits(state, kFeatureNotApplicableBit) == 0;
    set_prop_val(group, "OperationalMode", applies ? true_false(bits(state, kFeatureEnabledBit) != 0) : kNotAvailable);
}

Status VOKA_get_QCN_props(const Function& function, Node& group) {
    DcbxConfig config{};
    const Status status = read_dcbx(function, view_of(group), HeaderVersion::v1, config);
    if (status == kSuccess) {
        show_qcn(group, config);
        return kSuccess;
    }

    log_error("%s:Get DCBX CFG command failed with status 0x%x.\n", __func__, status);
    const bool unsupported = status == VOKA_STATUS_INVALID_OPCODE || status == VOKA_STATUS_INVALID_REQUEST;
    if (unsupported && view_of(group) == DcbxView::operational) {
        for (Node* property : group.children()) property->set_value(kNotAvailable);
        return kSuccess;
    }
    record(VOKA_STATUS_GET_DCBX_FAILED);
    return status;
}

Status VOKA_set_QCN_props(const Function& function, Node& property, const Value& value) {
    if (property.descriptor().access != Access::settable) return fail(VOKA_STATUS_READ_ONLY_PROPERTY);
    DcbxConfig config{};
    Status status = read_dcbx(function, DcbxView::administrator, HeaderVersion::v1, config);
    if (status != kSuccess) return dcbx_read_failed(__func__, status);

    le32& state = config.features.qcn_state;
    log_debug("%s:get_dcbx_cfg_params.request.qcn_state = 0x%x\n", __func__, state.value());
    if (change_flag(state, property, value) != kSuccess) return kFailed;
    log_debug("%s:set_dcbx_cfg_params.request.qcn_state = 0x%x\n", __func__, state.value());
    log_debug("%s:qcn_cnpv_bv = 0x%x\n", __func__, config.qcn_cnpv_bv);

    status = write_dcbx(function, config);
    if (status == kSuccess) property.set_value(value);
    return status;
}

}  // namespace

Status handle_update_qcn_props(Node& property, Value& value, Operation operation) {
    const auto function = Function::serving(property);
    if (!function) return kFailed;
    if (const Chip chip = function->chip(); is_vx(chip) || chip == Chip::pellion) {
        return fail(VOKA_STATUS_QCN_NOT_SUPPORTED);
    }

    if (operation == Operation::set) {
        if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
        const Status status = VOKA_set_QCN_props(*function, property, value);
        if (status != kSuccess) log_error("%s:VOKA_set_QCN_props failed with status %d.\n", __func__, status);
        return status;
    }

    if (vm_flag) value = kNotAvailable;
    const Status status = VOKA_get_QCN_props(*function, property.parent());
    if (status == kSuccess) return answer_cached(property, value);
    log_error("%s:VOKA_get_QCN_props failed with status %d.\n", __func__, status);
    return status;
}

}  // namespace voka
