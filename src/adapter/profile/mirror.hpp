// Changes that go to the saved profile directly are copied into the configured one, or the next SaveProfile would
// undo them. A client's other unsaved edits stay. The firmware has the change already, so a failure is only logged.
#pragma once

#include <string_view>

#include "tree/node.hpp"

namespace voka {

void VOKA_conf_sriov_state(Node& adapter, unsigned pf_number, std::string_view state);

/// The function is now enabled with this protocol, and without SR-IOV.
void mirror_protocol(Node& adapter, unsigned pf_number, std::string_view protocol);

/// For every port.
void mirror_mc_type(Node& adapter, std::string_view mc_type);

}  // namespace voka
