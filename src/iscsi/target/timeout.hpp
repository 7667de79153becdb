// The extended timeout (ETO): for how many seconds I/O to a silent target is held back from failing.
// The firmware keeps one for each session.
#pragma once

#include <optional>

#include "base/bytes.hpp"
#include "tree/node.hpp"

namespace voka {

/// Shows the timeout of the target's first session as its ETO. Returns 1 without a session of the firmware's, or the
/// status of a command, with the last status 31 or 86.
Status get_eto_prop(Node& target);

/// The timeout of one session of the firmware's; nothing, with the last status 31 or 86, when it cannot be read.
std::optional<u32> session_eto(Node& session);

/// Sets the timeout of one session of the target, and then get_eto_prop(). A refusal records 87.
Status set_eto_prop(Node& target, u32 session_handle, u32 seconds);

}  // namespace voka
