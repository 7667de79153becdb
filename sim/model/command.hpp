#pragma once

#include <cstddef>
#include <optional>

#include "sim/model/hooks.hpp"
#include "sim/model/host.hpp"
#include "sim/model/image.hpp"
#include "sim/model/registry.hpp"

/// All that a file of sim/firmware/ needs.
namespace voka::sim {

inline constexpr std::size_t kHeaderSize = 16;

// Firmware statuses, then additional statuses, that more than one area gives.
inline constexpr unsigned kFailed = 1;
inline constexpr unsigned kIllegalRequest = 2;
inline constexpr unsigned kIllegalField = 3;
inline constexpr unsigned kInsufficientBuffer = 4;
inline constexpr unsigned kUnauthorized = 5;  ///< with additional status 0: not for a virtual function
inline constexpr unsigned kNotSupported = 66;
inline constexpr unsigned kInvalidOpcode = 30;

enum class Route { nic, iscsi, pci };

/// One mailbox command: what was asked, and the answer so far.
class Request {
public:
    /// Takes apart a header with its payload.
    Request(Function& receiver, Route arrival, const Image& command);

    /// The function whose driver or routing id carried the command.
    Function& function() const { return *function_; }
    Adapter& adapter() const { return function_->adapter; }
    Host& host() const { return adapter().host; }
    Chip chip() const { return adapter().chip; }
    /// The port that the header names; `function().port()` is the function's own. A port that the
    /// adapter lacks ends the handler, and the command fails with `kIllegalField`.
    Port& port() const;
    /// The function that the header's PF number names, else `function()`. Fails like `port()`.
    Function& named_function() const;

    void fail(unsigned firmware_status, unsigned additional = 0) {
        status = firmware_status;
        additional_status = additional;
    }
    /// Says how long the whole answer is. If the payload is shorter, the status becomes
    /// `kInsufficientBuffer`, as it does when the handler writes past the payload's length.
    void needs(std::size_t length) { needed_length = length; }

    Route route;
    unsigned subsystem;
    unsigned opcode;
    unsigned version;
    unsigned port_number;
    unsigned domain;
    unsigned pf_number;  ///< 1-based; 0 for none
    unsigned timeout;
    Image payload;

    Image answer;  ///< starts as zeros of the payload's length
    unsigned status = 0;
    unsigned additional_status = 0;
    std::optional<std::size_t> needed_length;  ///< the header's actual response length

private:
    Function* function_;
};

/// The payload lengths that a command accepts.
struct Length {
    std::size_t least;
    std::size_t most;
};
constexpr Length exactly(std::size_t length) {
    return {length, length};
}
constexpr Length at_least(std::size_t length) {
    return {length, SIZE_MAX};
}

struct CommandRow {
    unsigned subsystem;
    unsigned opcode;
    unsigned version;
    Length length;
    void (*handler)(Request&);
    /// Limits the row to some chips, or to some of the requests when areas share an opcode.
    bool (*applies)(const Request&) = nullptr;
};

/// `const Commands kCommands{{1, 70, 0, exactly(4), get_beacon}, ...};`
using Commands = Registry<CommandRow>;

/// Runs the request's handler. Returns what the sender did wrong, or "".
std::string dispatch(Request& request);

}  // namespace voka::sim
