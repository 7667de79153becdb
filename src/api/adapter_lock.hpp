// One semaphore for each adapter, named after its identity, which all processes agree on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/semaphore.hpp"
#include "tree/node.hpp"

namespace voka {

/// Every adapter's serial number, or its PCI bus for want of one. Empty when there is no adapter, or one has neither.
std::vector<std::string> VOKA_enumerate_serial_numbers();

/// Sets the identities that this process may lock. With none, it may lock any.
void voka_lock_init(std::vector<std::string> identities);

/// Logs and records that `call` could not take its semaphore. Returns 14.
Status refuse_busy(const char* call);

/// Holds the semaphore of the adapter of `node`. A node outside every adapter, or none, needs no semaphore.
class AdapterLock {
public:
    AdapterLock(Node* node, const char* call);

    /// False when the adapter is busy.
    explicit operator bool() const { return granted_; }

private:
    std::optional<SemaphoreLock> semaphore_;
    bool granted_ = false;
};

}  // namespace voka
