// The floors: what the library asks of the system, with nothing of the library around it.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "sim/model/command.hpp"

namespace voka::bench {

/// Opens, takes, gives back and closes a named semaphore.
void pass_semaphore(const char* name);

/// A command that the library once sent, ready for its driver.
class BareCommand {
public:
    explicit BareCommand(const sim::Request& request);

    /// From now on, only the payload's first bytes are filled in; its length stays.
    void keep_only(std::size_t count);
    /// One copy and one ioctl. The answer's payload is valid until the next command is sent.
    std::span<const std::uint8_t> send() const;

private:
    int descriptor_;
    std::string interface_;  ///< empty for the iSCSI driver
    sim::Bytes bytes_;
    std::size_t payload_offset_;
    std::size_t payload_size_;
};

/// One posix_spawn and one waitpid. The tool's path is known, and its output goes to /dev/null unread.
void run_bare_tool(const std::vector<std::string>& words);

struct Recording {
    void replay() const;

    std::vector<BareCommand> commands;
    std::vector<std::vector<std::string>> tool_runs;
};

/// The commands and tool runs that the work causes.
Recording recording_of(const std::function<void()>& work);

/// What a start cannot do without for each interface of the host: read its line of /proc/net/dev, ask its driver
/// for its name, and write one entry of the log. Returns how many interfaces there were.
unsigned pass_over_interfaces();

}  // namespace voka::bench
