#pragma once

#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>

#include "sim/channel/message.hpp"
#include "sim/model/command.hpp"
#include "sim/model/garble.hpp"
#include "sim/model/mailbox.hpp"
#include "sim/model/rule.hpp"
#include "sim/model/tool.hpp"

namespace voka::sim {

/// The NIC driver's answer to ETHTOOL_GDRVINFO for one of the adapters' interfaces: what `ethtool -i` prints.
struct DriverReport {
    std::string interface;
    std::string driver;
    std::string version;
    std::string firmware;
    std::string bus_info;
    int error = 0;  ///< when not 0, the request fails with this errno
};

using CommandRule = Rule<Request>;
using ToolRule = Rule<ToolRun>;
using DriverReportRule = Rule<DriverReport>;

/// The drivers, firmware and tools of one host: answers the calls of the shim and the stand-ins.
class Model {
public:
    Message answer(const Message& call);

    /// Commands fail with this status, and have no effect.
    CommandRule& fail(unsigned status, unsigned additional);
    /// The driver call fails with this errno and leaves the buffer alone; the mailbox in
    /// configuration space stays silent.
    CommandRule& fail_driver_call(int error);
    /// The driver call fails with this errno, after writing a status into the header.
    CommandRule& fail_driver_call(int error, unsigned status, unsigned additional);
    /// The effect stands in for the firmware's handler.
    CommandRule& replace(CommandRule::Effect effect);
    /// The effect runs after the firmware's handler, and may change the answer and its status.
    CommandRule& patch(CommandRule::Effect effect);
    /// The effect stands in for the tool.
    ToolRule& replace_tool(std::string pattern, ToolRule::Effect effect);
    /// The effect changes the driver's answer for the interface, or for any when it is "*".
    DriverReportRule& patch_driver_report(std::string interface, DriverReportRule::Effect effect);
    void garble(std::uint64_t seed) { garbler_.emplace(seed); }
    /// Ends all of the above.
    void behave();

    Host host;
    MailboxBehaviour mailbox;

    // Observers, told when the answer is complete.
    std::function<void(const Request&)> on_request;
    std::function<void(const ToolRun&)> on_tool_run;
    /// A client did what no adapter would accept.
    std::function<void(const std::string&)> on_violation;

private:
    /// The errno of a driver call, and what it leaves in the buffer.
    struct Completion {
        int error = 0;
        std::optional<Image> buffer{};
    };

    Message answer_by_kind(const Message& call);
    Completion execute(Function& function, Route route, const Image& command);
    Message driver_call(Function* function, Route route, const std::string& command);
    Message nic_ioctl(const Message& call);
    Message iscsi_ioctl(const Message& call);
    Message driver_info(const Message& call);
    Message claim_mailbox(const Message& call);
    Message take_frame(const Message& call);
    Message run_tool(const Message& call);
    Function& mailbox_target(const std::string& device, unsigned routing_id);
    void report(const std::string& violation) const;

    std::list<CommandRule> replacements_;
    std::list<CommandRule> patches_;
    std::list<ToolRule> tool_replacements_;
    std::list<DriverReportRule> driver_report_patches_;
    std::optional<Garbler> garbler_;
    /// What a rule has decided about the command in hand.
    int driver_error_ = 0;
    /// The process in the middle of a handshake, by the mailbox's PCI address.
    std::map<std::string, int> mailbox_holders_;
};

/// The condition for one command of the catalogue.
CommandRule::Condition is_command(unsigned subsystem, unsigned opcode);

}  // namespace voka::sim
