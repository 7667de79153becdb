#include "base/status.hpp"

#include "voka/backend_api.h"

#define MESSAGE(code, name, message) message,
#define NO_MESSAGE(code) "",
// NOLINTBEGIN(bugprone-suspicious-missing-comma): long messages span lines
const char* const voka_error_strings[] = {VOKA_CORE_STATUS_LIST(MESSAGE)};
const char* const voka_backend_error_strings[] = {VOKA_BACKEND_STATUS_LIST(MESSAGE, NO_MESSAGE)};
// NOLINTEND(bugprone-suspicious-missing-comma)

namespace voka {
namespace {

// Fixed storage: running out of memory must be recordable too.
struct {
    Status code;
    char message[VOKA_MESSAGE_SIZE - 1];
    std::size_t length;
} last;

}  // namespace

std::string_view message_of(Status code) noexcept {
    if (code < 0 || code > VOKA_STATUS_MAX_ERROR_CODE_VALUE) return "";
    if (code < VOKA_FIRST_BACKEND_STATUS) return voka_error_strings[code];
    return voka_backend_error_strings[code - VOKA_FIRST_BACKEND_STATUS];
}

void voka_set_last_status(Status code, std::string_view message) noexcept {
    last.length = message.copy(last.message, sizeof last.message);
    last.code = code;
}

void reset_last_status() noexcept {
    voka_set_last_status(kSuccess, "");
}

Status last_status_code() noexcept {
    return last.code;
}

std::string_view last_status_message() noexcept {
    return {last.message, last.length};
}

Status fail(Status code) noexcept {
    return fail(code, message_of(code));
}

Status fail(Status code, std::string_view message) noexcept {
    voka_set_last_status(code, message);
    return kFailed;
}

Status notice(Status code) noexcept {
    record(code);
    return kSuccess;
}

Status record(Status code) noexcept {
    voka_set_last_status(code, message_of(code));
    return code;
}

void record_unless_said(Status code) noexcept {
    if (last.code == kSuccess) record(code);
}

void explain_refusal(Status answer, Status otherwise) noexcept {
    record_unless_said(reason_of_refusal(answer, otherwise));
}

}  // namespace voka
