#include "api/guard.hpp"

#include <exception>
#include <new>

#include "base/log.hpp"
#include "host/tool.hpp"
#include "tree/tree.hpp"

namespace voka {
namespace {

int call_depth = 0;

}  // namespace

ExportedCall::ExportedCall() noexcept {
    ++call_depth;
}

ExportedCall::~ExportedCall() {
    if (--call_depth > 0) return;
    tree().release_deleted();
    forget_queries();
}

Status record_exception() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return record(VOKA_STATUS_INSUFFICIENT_MEMORY);
    } catch (const std::exception& error) {
        log_fatal("Internal error: %s\n", error.what());
    } catch (...) {
        log_fatal("Internal error\n");
    }
    return record(VOKA_STATUS_INTERNAL_ERROR);
}

}  // namespace voka
