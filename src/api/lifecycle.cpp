#include "api/lifecycle.hpp"

#include "api/adapter_lock.hpp"
#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "discovery/backend.hpp"
#include "host/debug_level.hpp"
#include "schema/schema.hpp"
#include "tree/tree.hpp"

namespace voka {
namespace {

constexpr char kStartSemaphore[] = "HCD_VOKA_INIT_LOCK";

int voka_client_count = 0;

void exit_hm() {
    backend_exit();
    tree().clear();
    voka_lock_init({});
}

/// Builds the tree and its lock table; fails when there is no adapter to lock. An exception leaves neither.
Status init_hm() try {
    tree().plant(kRoot);
    backend_init();
    const auto identities = VOKA_enumerate_serial_numbers();
    voka_lock_init(identities);
    return identities.empty() ? kFailed : kSuccess;
} catch (...) {
    exit_hm();
    throw;
}

Status start_client(const char* call) {
    trace_entering(call);
    reset_last_status();
    open_log();
    VOKA_update_loglevel();
    pdebug(LogMask::core, LogLevel::information, "New client #%d!\n", voka_client_count + 1);

    SemaphoreLock start_lock(kStartSemaphore);
    if (!start_lock) return refuse_busy(call);
    if (voka_client_count > 0) {
        ++voka_client_count;
        return kSuccess;
    }

    const Status found = init_hm();
    ++voka_client_count;
    if (found != kSuccess)
        pdebug(LogMask::core, LogLevel::error, "%s: Failed to enumerate adapter serial numbers\n", call);
    pdebug(LogMask::core, LogLevel::information, "voka_init_release_lock status=%d\n", start_lock.release());
    trace_leaving(call);
    return found;
}

Status stop_client(const char* call) {
    trace_entering(call);
    reset_last_status();
    if (voka_client_count <= 0) return kSuccess;

    pdebug(LogMask::core, LogLevel::information, "Client disconnecting #%d\n", voka_client_count);
    --voka_client_count;
    // Adapter semaphores are held for one call only, so a stop has none left to release; it still names the
    // adapters that it would release, for whoever reads the log.
    if (VOKA_enumerate_serial_numbers().empty())
        pdebug(LogMask::core, LogLevel::error, "%s: Failed to enumerate serial numbers\n", call);
    if (voka_client_count > 0) return kSuccess;
    exit_hm();
    trace_leaving(call);
    close_log();
    return kSuccess;
}

}  // namespace

void rebuild_tree() {
    exit_hm();
    init_hm();
}

}  // namespace voka

using namespace voka;

VOKA_status_t VOKA_init() {
    return guarded([] { return start_client("VOKA_init"); });
}

VOKA_status_t VOKA_exit() {
    return guarded([] { return stop_client("VOKA_exit"); });
}

VOKA_status_t VOKA_get_last_status(VOKA_status_t* status_code, char* status_string) {
    if (status_string != nullptr) copy_out(last_status_message(), status_string, VOKA_MESSAGE_SIZE);
    if (status_code != nullptr) *status_code = last_status_code();
    return kSuccess;
}
