// Priority flow control: which priorities may be paused.
#include "frame/handler.hpp"
#include "port/dcbx/feature.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

Status show_pfc(Node& group, const DcbxConfig& config) {
    const DCBX_FEATURES& features = config.features;
    show_state(group, features.pfc_state);
    // With flow control off, the operational view shows its bitmap as not available. The other two
    // views show theirs whether or not the Enabled bit is set.
    const bool idle = view_of(group) == DcbxView::operational && bits(features.pfc_state, kFeatureEnabledBit) == 0;
    return set_prop_val(group, "PriorityBitMap", idle ? kNotAvailable : hex_text(bitmap_of(features.pfc_settings)));
}

Status change_pfc(DcbxConfig& config, Node& property, const Value& value) {
    // Other names are looked up among the flag names, and change_flag refuses one that is not
    // there.
    if (property.name() == "PriorityBitMap") return change_priorities(config.features.pfc_settings, value);
    return change_flag(config.features.pfc_state, property, value);
}

}  // namespace

Status handle_pfc_feature_vars(Node& property, Value& value, Operation operation) {
    return serve_feature({show_pfc, change_pfc, __func__}, property, value, operation);
}

}  // namespace voka
