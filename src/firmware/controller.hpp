// Reading a function's controller attributes.
#pragma once

#include "firmware/mailbox.hpp"
#include "firmware/wire/controller.hpp"

namespace voka {

/// 0; or 1, with the last status 109 recorded and `attributes` all zeros, also for an answer that no adapter gives.
Status VOKA_get_cntr_attribs(const Mailbox& mailbox, MGMT_CONTROLLER_ATTRIBUTES& attributes);

}  // namespace voka
