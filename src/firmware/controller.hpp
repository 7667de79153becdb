// Reading a function's controller attributes.
#pragma once

#include "firmware/mailbox.hpp"
#include "firmware/wire/controller.hpp"

namespace voka {

/// Asks the controller for its attributes. An answer that no adapter gives counts as a failed command (1): it came
/// from a function that has vanished, or was damaged on the way, and every number in it would mislead (a port that
/// commands are refused for, a chip that is not there).
Status fetch_adapter_attribs(const Mailbox& mailbox, MGMT_CONTROLLER_ATTRIBUTES& attributes);

/// 0; or 1, with the last status 109 recorded and `attributes` all zeros, also for an answer that no adapter gives.
Status VOKA_get_cntr_attribs(const Mailbox& mailbox, MGMT_CONTROLLER_ATTRIBUTES& attributes);

}  // namespace voka
