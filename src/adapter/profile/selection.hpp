// Changes that take effect when the adapter is next reset.
#pragma once

#include <optional>

#include "firmware/mailbox.hpp"

namespace voka {

/// Whether changes wait for a reset; nothing, with the last status 279 recorded, when the firmware does not tell.
std::optional<bool> reset_needed(const Mailbox& mailbox);

}  // namespace voka
