// Running a register-dump program. Whatever its bytes are, a run ends, and stays within its image and its buffer.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <span>

#include "service/dump/bytecode.hpp"

namespace voka::cdbc {

struct Register {
    Domain domain;
    u32 address;
    unsigned width;  ///< 1, 2 or 4 bytes
};

/// All that a program can do to the world.
class RegisterBus {
public:
    virtual ~RegisterBus() = default;

    /// Nothing when there is no such register.
    virtual std::optional<u32> read(Register source) = 0;
    /// Writes the low bytes of `value`. False when there is no such register.
    virtual bool write(Register target, u32 value) = 0;
    virtual void wait(std::chrono::seconds time) = 0;

    /// Where the CSR, doorbell and configuration resources lie in this process, for the log; null where a bus has
    /// none.
    virtual std::array<const void*, 3> bar_addresses() const { return {}; }
};

/// The piece of a segment that one run is to produce.
struct RunRequest {
    u32 offset = 0;
    u32 instance = 0;
    u32 length = 0;
    u64 max_instructions = 1'000'000'000;  ///< far more than any piece takes
};

struct RunResult {
    u32 status;       ///< the program's own verdict; 0 is good
    ByteView data;    ///< the start of the buffer, up to where the program left its cursor
    unsigned errors;  ///< the lines that the run has printed on standard output
};

/// The bytes of an image.
inline ByteView image_bytes(std::span<const u32> words) {
    return std::span(reinterpret_cast<const u8*>(words.data()), words.size_bytes());
}

/// Runs a copy of `program`, which is words in host order, and dumps into `buffer`.
RunResult cdbc_get_dump(ByteView program, RegisterBus& bus, const RunRequest& request, std::span<u8> buffer);

}  // namespace voka::cdbc
