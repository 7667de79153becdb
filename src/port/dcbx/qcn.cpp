// Quantized congestion notification, which only version 1 of the DCBX configuration carries.
#include "frame/handler.hpp"
#include "port/dcbx/config.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

/// Reads the group's view into the whole group. The command's status, with 101 recorded for a failure.
Status VOKA_get_QCN_props(const Function& function, Node& group) {
    DcbxConfig config{};
    // The view comes from the group itself, so one routine serves the administrator's, the
    // operational and the peer's group alike.
    const Status status = read_dcbx(function, view_of(group), HeaderVersion::v1, config);
    if (status != kSuccess) {
        log_error("%s:Get DCBX CFG command failed with status 0x%x.\n", __func__, status);
        record(VOKA_STATUS_GET_DCBX_FAILED);
        return status;
    }

    // All three values come from the one read above, so what the group shows belongs to a single
    // answer of the firmware.
    const u32 state = config.features.qcn_state;
    const u8 cnpv = config.qcn_cnpv_bv;
    const u8 ready = config.qcn_ready_priority_bv;
    const DcbxView view = view_of(group);
    // The views differ in what they show: the administrator's has no ReadyBitMap, the peer's has
    // both bitmaps, and the operational one adds OperationalMode to them.
    if (view == DcbxView::administrator) {
        show_flags(group, state);
        log_debug("%s:Admin CNPVBitMap = 0x%x\n", __func__, cnpv);
        set_prop_val(group, "CNPVBitMap", format("0x%x", cnpv));
    } else if (view == DcbxView::peer) {
        show_flags(group, state);
        log_debug("%s:Peer CNPVBitMap = 0x%x\n", __func__, cnpv);
        log_debug("%s:Peer ReadyBitMap = 0x%x\n", __func__, ready);
        set_prop_val(group, "CNPVBitMap", format("0x%x", cnpv));
        set_prop_val(group, "ReadyBitMap", format("0x%x", ready));
    }
    log_debug("%s:get_dcbx_cfg_params.response.qcn_state = 0x%x\n", __func__, state);
    if (view == DcbxView::operational) {
        // The not-applicable bit outranks the enabled bit: with both set, OperationalMode shows
        // kNotAvailable, and only with the first clear does the second decide between true and
        // false.
        const bool applies = bits(state, kFeatureNotApplicableBit) == 0;
        set_prop_val(group, "OperationalMode",
                     applies ? true_false(bits(state, kFeatureEnabledBit) != 0) : kNotAvailable);
        show_flags(group, state);
        log_debug("%s:Operational CNPVBitMap = 0x%x\n", __func__, cnpv);
        log_debug("%s:Operational ReadyBitMap = 0x%x\n", __func__, ready);
        set_prop_val(group, "CNPVBitMap", format("0x%x", cnpv));
        set_prop_val(group, "ReadyBitMap", format("0x%x", ready));
    }
    return kSuccess;
}

// Changes one flag by reading the whole administrator configuration, altering it in place and
// sending it all back, so the settings that are not being changed return to the firmware as they
// were read.
Status VOKA_set_QCN_props(const Function& function, Node& property, const Value& value) {
    DcbxConfig config{};
    Status status = read_dcbx(function, DcbxView::administrator, HeaderVersion::v1, config);
    if (status != kSuccess) {
        log_error("%s:Failed to get DCBX CFG params.\n", __func__);
        record(VOKA_STATUS_GET_DCBX_FAILED);
        return status;
    }

    // This must stay a reference: change_flag works through it on `config`, which is what
    // write_dcbx sends. With a copy, the write would carry the old state.
    le32& state = config.features.qcn_state;
    log_debug("%s:get_dcbx_cfg_params.request.qcn_state = 0x%x\n", __func__, state.value());
    // The peer's flags have the administrator's names, but are no setting of this port.
    if (changes_setting(property) && change_flag(state, property, value) != kSuccess) return kFailed;
    // The routine's name runs straight into "et_dcbx...", as the tools that read this log expect.
    log_debug("%set_dcbx_cfg_params.request.qcn_state = 0x%x\n", __func__, state.value());
    log_debug("%s:qcn_cnpv_bv = 0x%x\n", __func__, config.qcn_cnpv_bv);

    // A property that changes no setting gets here too, and then the configuration goes back just
    // as it was read.
    status = write_dcbx(function, config, nullptr);
    if (status != kSuccess) {
        log_error("%s:Failed to Set DCBX CFG params.\n", __func__);
        return status;
    }
    // The node takes the new value only once the firmware has accepted the write, so a refused set
    // leaves the earlier value in place.
    property.set_value(value);
    return kSuccess;
}

}  // namespace

Status handle_update_qcn_props(Node& property, Value& value, Operation operation) {
    const auto function = Function::serving(property);
    if (!function) return kFailed;
    // These chips are turned away before any DCBX command goes out, for gets and sets alike.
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
    Node& group = property.parent();
    // A get refreshes every property its group shows, then answers the requested one from what was
    // just stored.
    const Status status = VOKA_get_QCN_props(*function, group);
    if (status == kSuccess) return answer_cached(property, value);
    log_error("%s:VOKA_get_QCN_props failed with status %d.\n", __func__, status);
    // Firmware without QCN has no operational state of it to show; the 101 of the failed read stays.
    const bool unsupported = status == VOKA_STATUS_INVALID_REQUEST || status == VOKA_STATUS_INVALID_OPCODE;
    // Only these two statuses, and only in the operational view, become an answer. The same status
    // for a peer's or administrator's group goes back to the caller unchanged.
    if (!unsupported || view_of(group) != DcbxView::operational) return status;
    log_error("%s:1\n", __func__);
    // Only OperationalMode is written on this path; the bitmaps and flags of the group are not
    // touched.
    set_prop_val(group, "OperationalMode", kNotAvailable);
    return answer_cached(property, value);
}

}  // namespace voka
