// Status codes, and the last status that a client reads after a call.
#pragma once

#include <string>
#include <string_view>

#include "voka/status.h"

namespace voka {

using Status = VOKA_status_t;

inline constexpr Status kSuccess = VOKA_STATUS_SUCCESS;
inline constexpr Status kFailed = VOKA_STATUS_FAILED;

/// The fixed message of a code; empty for a number that is none.
std::string_view message_of(Status code) noexcept;

void voka_set_last_status(Status code, std::string_view message) noexcept;
void reset_last_status() noexcept;
Status last_status_code() noexcept;
std::string_view last_status_message() noexcept;

/// Records `code` with its message, and returns 1.
Status fail(Status code) noexcept;
/// Records `code` with a message of the caller's, and returns 1.
Status fail(Status code, std::string_view message) noexcept;
/// Records `code` with its message, and returns 0: the call succeeded, but the client should know.
Status notice(Status code) noexcept;
/// Records `code` with its message, and returns it.
Status record(Status code) noexcept;
/// Records `code` with its message unless a step before has already said why the call fails.
void record_unless_said(Status code) noexcept;
/// The last status as it stands, for a step whose failure tells the client nothing: `put_back()` makes it the last
/// status again.
class KeptStatus {
public:
    KeptStatus() : code_(last_status_code()), message_(last_status_message()) {}
    void put_back() const noexcept { voka_set_last_status(code_, message_); }

private:
    Status code_;
    std::string message_;
};

/// Why a firmware command failed: `answer`, the firmware's status as the library maps it, where that is one of its
/// own, else `otherwise` (the command was not sent, or went unanswered).
constexpr Status reason_of_refusal(Status answer, Status otherwise) noexcept {
    return answer != kSuccess && answer != kFailed ? answer : otherwise;
}
/// Says why a firmware command failed, by reason_of_refusal(), unless a step before has.
void explain_refusal(Status answer, Status otherwise) noexcept;

}  // namespace voka
