// Whether an adapter still answers its NIC driver.
#pragma once

#include "base/status.hpp"
#include "frame/function.hpp"

namespace voka {

/// Runs the driver's online self-test, up to three times: 0 for a healthy adapter, else 1.
Status VOKA_check_adapter_health(const Function& nic);

}  // namespace voka
