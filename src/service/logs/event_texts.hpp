// What the events of the firmware's log mean.
#pragma once

#include <string>

#include "firmware/wire/event_log.hpp"

namespace voka {

/// The format of the event's code, filled with its parameters; for a code without one, the event's own text.
std::string describe_event(const EVENT_LOG& event);

}  // namespace voka
