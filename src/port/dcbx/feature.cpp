/*
 * Runs the gets and sets of DCBX properties, while a Feature's callbacks supply what differs
 * between kinds of group. A get reads the view that the group shows, lets `show` cache the group's
 * properties, and answers from that cache. A set reads the administrator's view, lets `change`
 * edit the record, and writes it back in version 0. A failed read, change or write skips the steps
 * after it and is logged in the form that the feature chose.
 */
#include "port/dcbx/feature.hpp"

#include "frame/handler.hpp"
#include "port/input.hpp"

namespace voka {

Status VOKA_get_feature_vars(const Feature& feature, Node& property, Value& value) {
    const auto function = Function::serving(property);
    if (!function) return kFailed;

    Node& group = property.parent();
    DcbxConfig config{};
    Status status = read_dcbx(*function, view_of(group), HeaderVersion::v0, config);
    status = status == kSuccess ? feature.show(group, config) : dcbx_read_failed(__func__, status);
    if (status == kSuccess) return answer_cached(property, value);
    if (feature.log == FeatureLog::instance) {
        log_error("%s:Failed to get feature vars with status %d.\n", feature.handler, status);
    } else {
        log_error("%s:VOKA_get_feature_vars failed with status %d.\n", feature.handler, status);
    }
    return status;
}

Status VOKA_set_feature_vars(const Feature& feature, Node& property, const Value& value) {
    const auto function = Function::serving(property);
    if (!function) return kFailed;

    DcbxConfig config{};
    Status status = read_dcbx(*function, DcbxView::administrator, HeaderVersion::v0, config);
    if (status != kSuccess) {
        status = dcbx_read_failed(__func__, status);
    } else if (changes_setting(property)) {
        status = feature.change(config, property, value);
    }
    if (status == kSuccess) status = write_dcbx(*function, config, __func__);
    if (status == kSuccess) {
        // The client's own text is cached, not a value read back, so its spelling stays until the
        // property is cached anew.
        property.set_value(value);
    } else if (feature.log == FeatureLog::instance) {
        log_error("%s:Failed to set feature vars with status %d.\n", feature.handler, status);
    } else {
        log_error("%s:VOKA_set_feature_vars failed with status %d.\n", feature.handler, status);
    }
    return status;
}

Status serve_feature(const Feature& feature, Node& property, Value& value, Operation operation) {
    // A set needs a feature with a `change`: for a settable property it is called without a test
    // for null.
    if (operation == Operation::set) return VOKA_set_feature_vars(feature, property, value);
    return vm_flag ? refuse_on_vm(value) : VOKA_get_feature_vars(feature, property, value);
}

void show_state(Node& group, u32 state) {
    show_flags(group, state);
    if (view_of(group) != DcbxView::operational) return;
    set_prop_val(group, "OperationalMode", true_false(bits(state, kFeatureEnabledBit) != 0));
}

Status change_priorities(PrioritySet& priorities, const Value& value) {
    const auto bitmap = priority_bitmap_of(value);
    if (!bitmap) return kFailed;
    // The whole set is replaced: 0x08 makes the entry of priority 3 one and the others zero.
    priorities = priorities_of(*bitmap);
    return kSuccess;
}

}  // namespace voka
