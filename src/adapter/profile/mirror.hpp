// Changes that go to the saved profile directly are copied into the configured one, or the next SaveProfile would
// undo them. A client's other unsaved edits stay. The shared file takes the change before the firmware does, and is
// put back as it was when the firmware refuses it, so that the two agree after every call. Each of these returns what
// `send` returns, or 1 without running it, with the last status 319, when a line would change and the file cannot be
// written.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "tree/node.hpp"

namespace voka {

using SendChange = std::function<Status()>;

Status VOKA_conf_sriov_state(Node& adapter, unsigned pf_number, std::string_view state, const SendChange& send);

/// The functions are now enabled with this protocol, and without SR-IOV.
Status mirror_protocol(Node& adapter, std::span<const unsigned> pf_numbers, std::string_view protocol,
                       const SendChange& send);

/// For every port.
Status mirror_mc_type(Node& adapter, std::string_view mc_type, const SendChange& send);

}  // namespace voka
