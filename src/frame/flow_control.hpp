// Writing a port's flow control, which both a client and the saving of a profile do.
#pragma once

#include <optional>
#include <string_view>

#include "tree/node.hpp"

namespace voka {

struct FlowControl {
    bool tx;
    bool rx;
};

/// Whether one direction ("TxFlowControl" or "RxFlowControl") is on, read afresh through its property's handler.
std::optional<bool> read_flow_direction(Node& port, std::string_view name);

/// Sends both directions as the multichannel type wants them sent. The command's status; 1 without a NIC function.
Status write_flow_control(Node& port, FlowControl flow, std::string_view mc_type);

/// Sends a port's flow control again as it is now. Returns 1, with nothing sent, when that cannot be read.
Status VOKA_reset_flow_control_properties(Node& port, std::string_view mc_type);

}  // namespace voka
