// The properties that an adapter's and a function's group get once, when they are created.
#pragma once

#include <optional>

#include "firmware/wire/controller.hpp"
#include "frame/function.hpp"

namespace voka {

/// Where a NIC function whose firmware does not answer is placed comes from what its driver told at detection: the
/// log names that request.
void log_bus_info_request(const Mailbox& nic);

/// The adapter's identity, versions, status and capabilities.
void VOKA_update_cntr_attribs(Node& adapter, const MGMT_HBA_ATTRIBUTES& attributes);

/// A function's PCI numbers, port, driver and limits. Without attributes, a NIC function shows what the host knows.
void VOKA_update_driver_attribs(const Function& function, const std::optional<MGMT_CONTROLLER_ATTRIBUTES>& attributes);

}  // namespace voka
