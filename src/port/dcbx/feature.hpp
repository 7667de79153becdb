// What the properties of the DCBX features share: a get fills its whole group from one read, and a set is a
// read-modify-write of the administrator's view.
#pragma once

#include "port/dcbx/config.hpp"

namespace voka {

/// The log lines with which a handler reports a failed get or set.
enum class FeatureLog { feature_vars, instance };

/// How one kind of group maps onto the configuration.
struct Feature {
    /// Caches every property of the group.
    Status (*show)(Node& group, const DcbxConfig& config);
    /// Applies a client's text, or refuses it.
    Status (*change)(DcbxConfig& config, Node& property, const Value& value) = nullptr;
    /// The property handler that the log names.
    const char* handler = "";
    FeatureLog log = FeatureLog::feature_vars;
};

/// A get. A failed read records 101 and returns the command's status.
Status VOKA_get_feature_vars(const Feature& feature, Node& property, Value& value);

/// A set, which caches the text once it is written. A failed command records 101 or 102 and returns its status.
Status VOKA_set_feature_vars(const Feature& feature, Node& property, const Value& value);

/// The usual handler: either of the two, with a get refused on a virtual function.
Status serve_feature(const Feature& feature, Node& property, Value& value, Operation operation);

/// Caches the flags of the group, and its OperationalMode if it is an operational view.
void show_state(Node& group, u32 state);

/// Replaces `priorities` by a client's bitmap.
Status change_priorities(PrioritySet& priorities, const Value& value);

}  // namespace voka
