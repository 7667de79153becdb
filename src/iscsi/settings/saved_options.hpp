// Where the login options of the initiator, of a target and of a send-target portal live: in their saved lines.
#pragma once

#include <functional>

#include "iscsi/login_options.hpp"

namespace voka {

/// Whether the file that keeps the group's lines exists. Without it, the group's options cannot change.
bool has_saved_file(Node& group);

/// Applies `change` to the saved lines of a login-option group, in one rewrite, and then to its cached values.
/// Returns 1, with nothing changed, when the file is missing or cannot be written.
[[nodiscard]] Status change_login_options(Node& group, const std::function<void(LoginOptions&)>& change);

}  // namespace voka
