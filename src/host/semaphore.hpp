// The named semaphores with which processes keep out of each other's way.
#pragma once

#include <semaphore.h>

#include <string>

#include "base/status.hpp"

namespace voka {

/// Holds a named semaphore for as long as it lives. The semaphore is created when missing, and never removed.
class SemaphoreLock {
public:
    /// Waits for 3 seconds at most.
    explicit SemaphoreLock(const std::string& name) noexcept;
    SemaphoreLock(const SemaphoreLock&) = delete;
    SemaphoreLock& operator=(const SemaphoreLock&) = delete;
    ~SemaphoreLock() { release(); }

    /// 0 when the semaphore was taken, 14 when it stayed busy, 1 when it could not be opened.
    Status status() const { return status_; }
    explicit operator bool() const { return status_ == kSuccess; }

    Status release() noexcept;

private:
    sem_t* held_ = nullptr;
    Status status_ = kFailed;
};

}  // namespace voka
