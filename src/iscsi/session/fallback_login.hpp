// A login that tries one combination of CHAP and digests after another, until the target accepts one.
#pragma once

#include <string>

#include "firmware/wire/session.hpp"
#include "iscsi/portal.hpp"

namespace voka {

enum class TargetKind { discovery = 0, normal = 1 };

struct FallbackLogin {
    /// A login-option group of a Target that also has HeaderParam, DataParam and Authentication/CHAPParam.
    Node& settings;
    TargetKind kind;

    // For the persistent login of a normal target.
    Portal portal;
    std::string initiator_name;
    bool boot;
    bool session_found;  ///< there is one already
};

/// `exchange` brings the prepared request, and takes the answer to the last attempt.
Status VOKA_esx_login(const FallbackLogin& login, LOGIN_TARGET_PARAMS_IN& exchange);

}  // namespace voka
