// Priority groups, which share the bandwidth of a link. The PG instance n is group n.
#include "frame/handler.hpp"
#include "port/dcbx/feature.hpp"
#include "port/handlers.hpp"
#include "port/input.hpp"

namespace voka {
namespace {

// In percent: the shares of the groups may add up to this and no more.
constexpr unsigned kWholeBandwidth = 100;

/// The port QoS modes under which priority groups are not in force.
bool overrides_priority_groups(unsigned qos_mode) {
    // Under modes 0 and 2 the operational view shows its mode as not available, whatever the
    // Enabled bit says.
    return qos_mode == 0 || qos_mode == 2;
}

/// Whether the port's QoS mode overrides its priority groups; false when that cannot be learned.
bool VOKA_get_operating_value(Node& group) {
    const auto function = Function::nic_beside(group);
    if (!function) return false;

    const GET_OPERATING_PARAMS_REQ request{.link_num = static_cast<u8>(function->port)};
    // One buffer serves both ways: it goes out with the request in it and comes back as a response
    // header followed by descriptors.
    Buffer payload = buffer_with(request, kOperatingParamsSize);
    if (const Status status = ioctl_get_opg_params(*function, payload); status != kSuccess) {
        log_error("%s:Get Operating Params IOCTL failed with status = %d\n", __func__, status);
        return false;
    }

    const unsigned count = ByteView(payload).read_padded<GET_OPERATING_PARAMS_RESP>().op_desc_cnt;
    log_info("%s:op_desc_cnt = %d\n", __func__, count);
    bool overridden = false;
    ByteView rest = ByteView(payload).from(sizeof(GET_OPERATING_PARAMS_RESP));
    // The firmware's count is an upper limit only. The walk also ends when the bytes left hold no
    // whole descriptor, so a count that is too large does not lead past the buffer.
    for (unsigned seen = 0; seen < count; ++seen) {
        const auto descriptor = rest.read<OP_PARM_ELEMENT_DESC_PORT>();
        if (!descriptor) break;
        log_info("%s:type = 0x%x\n", __func__, descriptor->type);
        log_info("%s:length = 0x%x\n", __func__, descriptor->len.value());
        log_info("%s:link number = 0x%x\n", __func__, descriptor->link_num());
        log_info("%s:link type = 0x%x\n", __func__, descriptor->link_type());
        log_info("%s:mode = 0x%x\n", __func__, descriptor->qos_mode());
        // One overriding descriptor is enough, and later ones cannot take it back.
        overridden = overridden || overrides_priority_groups(descriptor->qos_mode());
        // A length that leads nowhere ends the walk, but the descriptor that has it still counts.
        if (descriptor->len == 0 || descriptor->len > rest.size()) break;
        // The step is the length that the descriptor states, not the size of the struct. With 48
        // bytes left and a length of 20, the next one starts 20 bytes on, with 28 left.
        rest = rest.from(descriptor->len);
    }
    return overridden;
}

/// Under multichannel, the channels' shares take the place of priority groups.
Status show_operational_mode(Node& group, u32 state) {
    const bool overridden = VOKA_get_operating_value(group);
    log_error("%s:op_flag = %d\n", "VOKA_get_feature_vars", overridden ? 1 : 0);
    // The group must lie below a node of this name, since the result of the search is dereferenced
    // unchecked.
    const auto multichannel = read_property(*enclosing(group, "Tarvex"), "ChannelManagement/ConfiguredManagementType");
    if (!multichannel) return kFailed;

    // Priority groups apply only where the management type reads as not available, that is,
    // without multichannel, and the feature's own not-applicable bit is clear.
    const bool applies = iequals(*multichannel, kNotAvailable) && bits(state, kFeatureNotApplicableBit) == 0;
    // The Enabled bit decides between true and false only after the three other conditions have
    // let it.
    const char* mode = applies && !overridden ? true_false(bits(state, kFeatureEnabledBit) != 0) : kNotAvailable;
    return set_prop_val(group, "OperationalMode", mode);
}

Status show_settings(Node& group, const DcbxConfig& config) {
    const u32 state = config.features.pg_state;
    // Done first because it can fail: the flags and memberships are then not cached, and the get
    // fails as a whole.
    if (view_of(group) == DcbxView::operational && show_operational_mode(group, state) != kSuccess) return kFailed;
    show_flags(group, state);
    set_prop_val(group, "NumPGSupported", config.num_pgs_supported);
    return set_prop_val(group, "PG15PriorityMemberShip", hex_text(members_of(config.features, kPriorityGroup15)));
}

void move_priorities(DCBX_FEATURES& features, u8 bitmap, u8 priority_group) {
    for (unsigned priority = 0; priority < kPriorities; ++priority) {
        // A priority has a single bwg_id, so writing it also takes the priority out of its former
        // group. Priorities outside the bitmap stay where they are.
        if (bits(bitmap, priority) != 0) features.pg_up_settings[priority].bwg_id = priority_group;
    }
}

Status change_settings(DcbxConfig& config, Node& property, const Value& value) {
    if (property.name() != "PG15PriorityMemberShip") return change_flag(config.features.pg_state, property, value);
    const auto bitmap = priority_bitmap_of(value);
    if (!bitmap) return kFailed;
    // This only adds to group 15. With 0x80, priority 7 joins it, and a priority 6 that was
    // already there remains.
    move_priorities(config.features, *bitmap, kPriorityGroup15);
    return kSuccess;
}

Status show_group(Node& group, const DcbxConfig& config) {
    set_prop_val(group, "PriorityMembership", hex_text(members_of(config.features, group.instance())));
    // The instance number is the index into the shares, and `at` throws for one beyond the table.
    return set_prop_val(group, "Bandwidth", config.features.bwg_percentage.at(group.instance()));
}

/// Makes `bitmap` the group's only members. Priorities that then belong to none of the eight fall into group 15.
void assign_priorities(DCBX_FEATURES& features, u8 bitmap, u8 priority_group) {
    // The old members have to leave before the new ones come. If group 1 holds priorities 2 and 3
    // and the bitmap is 0x18, both first go to 15; then 3 and 4 move to group 1, and 2 stays in
    // 15.
    for (DCBX_PG_UP_SETTINGS& priority : features.pg_up_settings) {
        if (priority.bwg_id == priority_group || priority.bwg_id >= kPriorityGroups) priority.bwg_id = kPriorityGroup15;
    }
    move_priorities(features, bitmap, priority_group);
}

unsigned total_bandwidth(const DCBX_FEATURES& features) {
    unsigned total = 0;
    for (const u8 share : features.bwg_percentage) {
        // The unlimited value is a marker and not a percentage, so adding it would spoil the sum.
        if (share != kUnlimitedBandwidth) total += share;
    }
    return total;
}

}  // namespace

Status handle_pg_feature_vars(Node& property, Value& value, Operation operation) {
    return serve_feature({show_settings, change_settings, __func__}, property, value, operation);
}

Status handle_pg15_membership(Node& property, Value& value, Operation operation) {
    // The membership of group 15 is shown for one chip alone; others get their answer without a
    // DCBX read. On a virtual function the get goes on to serve_feature, which refuses it.
    if (operation == Operation::get && !vm_flag && get_vx_type(property) != Chip::zephrin) {
        return answer(property, value, kNotAvailable);
    }
    return serve_feature({show_settings, change_settings, __func__}, property, value, operation);
}

Status handle_bwg_props(Node& property, Value& value, Operation) {
    // The operation is fixed to a get because this feature has no `change` to call.
    return serve_feature({show_group, nullptr, __func__}, property, value, Operation::get);
}

Status do_ConfigurePGSettings(Call& call) {
    // The parameters are checked before the firmware is asked, so a bad one costs no command.
    const auto membership = natural_of(call["PriorityMembership"]);
    if (!membership) return kFailed;
    const auto bandwidth = call.integer("Bandwidth");
    const auto function = Function::serving(call.context);
    if (!bandwidth || !function) return kFailed;

    DcbxConfig config{};
    Status status = read_dcbx(*function, DcbxView::administrator, HeaderVersion::v0, config);
    if (status != kSuccess) return dcbx_read_failed(__func__, status);

    const auto priority_group = static_cast<u8>(call.context.instance());
    assign_priorities(config.features, priorities_in(*membership), priority_group);
    config.features.bwg_percentage.at(priority_group) = static_cast<u8>(*bandwidth);
    // Shares of 50 and 30 with a new one of 30 make 110 and are refused. The edits so far are in
    // the local record, so a refusal leaves the firmware's table alone. An unlimited share skips
    // the test, as it adds nothing to the sum.
    if (*bandwidth != kUnlimitedBandwidth && total_bandwidth(config.features) > kWholeBandwidth) {
        return fail(VOKA_STATUS_CANNOT_SET_BWG);
    }

    // Null keeps write_dcbx from logging, since the failure has its own line below; the status 102
    // is still recorded.
    status = write_dcbx(*function, config, nullptr);
    if (status != kSuccess) {
        log_error("In %s, ioctl_set_dcbx_cfg_params failed.\n", __func__);
        return status;
    }
    // Siblings are shown anew too, because a priority given to this group may have left one of
    // them. The record just written supplies the values without a second read.
    for (Node& group : instances(call.context.parent(), "PG")) show_group(group, config);
    // The group that was configured shows the membership as the client gave it.
    set_prop_val(call.context, "PriorityMembership", hex_text(static_cast<u32>(*membership)));
    return kSuccess;
}

}  // namespace voka
