// CHAP secrets stay inside the library.
#pragma once

#include "base/text.hpp"
#include "tree/node.hpp"

namespace voka {

/// What a client reads in place of a secret of any length.
inline constexpr char kSecretMask[] = "********";

inline bool is_secret(const Node& property) {
    return property.parent().name() == "Authentication" &&
           is_one_of(property.name(), {"InitiatorSecret", "TargetSecret"});
}

}  // namespace voka
