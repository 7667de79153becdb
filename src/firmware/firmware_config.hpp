// What a function's firmware configuration allows.
#pragma once

#include "firmware/mailbox.hpp"
#include "firmware/wire/firmware_config.hpp"

namespace voka {

/// Whether the function offers no multichannel types, SR-IOV state or DCBX state. False when it does not answer.
bool is_restricted(const Mailbox& mailbox);

/// Resets the adapter's switch type if the function's mode calls for it. Failures are only logged.
void update_switch_type(const Mailbox& mailbox);

}  // namespace voka
