// The bracket around every exported call.
#pragma once

#include "base/status.hpp"

namespace voka {

/// When the outermost exported call ends, deleted nodes are released and the tools' answers forgotten.
class ExportedCall {
public:
    ExportedCall() noexcept;
    ExportedCall(const ExportedCall&) = delete;
    ExportedCall& operator=(const ExportedCall&) = delete;
    ~ExportedCall();
};

/// Records the exception that is being handled as the last status, and returns that: 16 for want of memory, else 116.
Status record_exception() noexcept;

/// Runs the body of an exported call that returns a status. No exception gets past.
template <class Body>
Status guarded(const Body& body) noexcept {
    const ExportedCall call;
    try {
        return body();
    } catch (...) {
        return record_exception();
    }
}

/// The same for a call with any other result, which is `otherwise` after an exception.
template <class Result, class Body>
Result guarded(Result otherwise, const Body& body) noexcept {
    guarded([&] {
        otherwise = body();
        return kSuccess;
    });
    return otherwise;
}

}  // namespace voka
