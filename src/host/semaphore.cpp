#include "host/semaphore.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

namespace voka {
namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr time_t kPatienceSeconds = 3;

}  // namespace

SemaphoreLock::SemaphoreLock(const std::string& name) noexcept {
    sem_t* semaphore = sem_open(name.c_str(), O_CREAT, kOwnerOnly, 1);
    if (semaphore == SEM_FAILED) return;

    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += kPatienceSeconds;
    if (TEMP_FAILURE_RETRY(sem_timedwait(semaphore, &deadline)) != 0) {
        sem_close(semaphore);
        status_ = VOKA_STATUS_ADAPTER_BUSY;
        return;
    }
    held_ = semaphore;
    status_ = kSuccess;
}

Status SemaphoreLock::release() noexcept {
    sem_t* semaphore = std::exchange(held_, nullptr);
    if (semaphore == nullptr) return kSuccess;
    const bool posted = sem_post(semaphore) == 0;
    return sem_close(semaphore) == 0 && posted ? kSuccess : kFailed;
}

}  // namespace voka
