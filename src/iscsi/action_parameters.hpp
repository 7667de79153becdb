// The parameters that the initiator's add and delete actions have in common.
#pragma once

#include <optional>
#include <string_view>

#include "iscsi/portal.hpp"
#include "tree/call.hpp"

namespace voka {

/// The instance of the context named `type` followed by the text of "InstanceNumber" as given; null, with the last
/// status 20, for none.
Node* selected_instance(const Call& call, std::string_view type);

/// The portal that "IPAddress" and "PortNumber" (3260 unless given) name. Nothing, with the last status 6 or 7, when
/// they name none, and with 330 for an IPv6 address on a chip without IPv6.
std::optional<Portal> requested_portal(const Call& call);

}  // namespace voka
