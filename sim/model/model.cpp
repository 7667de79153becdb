#include "sim/model/model.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace voka::sim {
namespace {

constexpr std::string_view kNicSignature = "KELVARINWORKS CORP";

Message reply(int number, std::vector<std::string> fields = {}) {
    return {.number = number, .fields = std::move(fields)};
}

/// Every rule counts the event, whether or not an earlier one took effect.
template <typename Event>
bool apply_all(std::list<Rule<Event>>& rules, Event& event) {
    bool applied = false;
    for (Rule<Event>& rule : rules) applied |= rule.apply(event);
    return applied;
}

Image response_to(const Request& request) {
    const std::size_t length = request.payload.size();
    const std::size_t needed = request.needed_length.value_or(length);
    Image buffer;
    buffer.put_u8(0, request.opcode);
    buffer.put_u8(1, request.subsystem);
    buffer.put_u8(3, request.domain);
    buffer.put_u8(4, request.status);
    buffer.put_u16(5, request.additional_status);
    buffer.put_u32(8, std::min(length, needed));
    buffer.put_u32(12, needed);
    buffer.put_bytes(kHeaderSize, request.answer.bytes());
    buffer.resize(kHeaderSize + length);
    return buffer;
}

}  // namespace

CommandRule::Condition is_command(unsigned subsystem, unsigned opcode) {
    return [=](const Request& request) { return request.subsystem == subsystem && request.opcode == opcode; };
}

CommandRule& Model::fail(unsigned status, unsigned additional) {
    return fail_driver_call(0, status, additional);
}

CommandRule& Model::fail_driver_call(int error) {
    return fail_driver_call(error, 0, 0);
}

CommandRule& Model::fail_driver_call(int error, unsigned status, unsigned additional) {
    return replace([=, this](Request& request) {
        driver_error_ = error;
        request.fail(status, additional);
    });
}

CommandRule& Model::replace(CommandRule::Effect effect) {
    return replacements_.emplace_back(std::move(effect));
}

CommandRule& Model::patch(CommandRule::Effect effect) {
    return patches_.emplace_back(std::move(effect));
}

ToolRule& Model::replace_tool(std::string pattern, ToolRule::Effect effect) {
    return tool_replacements_.emplace_back(std::move(effect)).where([pattern = std::move(pattern)](const ToolRun& run) {
        return run.matches(pattern);
    });
}

DriverReportRule& Model::patch_driver_report(std::string interface, DriverReportRule::Effect effect) {
    return driver_report_patches_.emplace_back(std::move(effect))
        .where([interface = std::move(interface)](const DriverReport& report) {
            return interface == "*" || report.interface == interface;
        });
}

void Model::behave() {
    replacements_.clear();
    patches_.clear();
    tool_replacements_.clear();
    driver_report_patches_.clear();
    garbler_.reset();
    mailbox = {};
}

Message Model::answer(const Message& call) {
    try {
        return answer_by_kind(call);
    } catch (const std::logic_error& error) {
        // Let out, it would pass through the client's ioctl() and might be taken for the library's own failure.
        report(error.what());
        return reply(EPROTO, {"", ""});
    }
}

Message Model::answer_by_kind(const Message& call) {
    switch (call.call) {
    case Call::nic_ioctl: return nic_ioctl(call);
    case Call::iscsi_ioctl: return iscsi_ioctl(call);
    case Call::driver_info: return driver_info(call);
    case Call::mailbox_claim: return claim_mailbox(call);
    case Call::mailbox_frame: return take_frame(call);
    case Call::mailbox_release: mailbox_holders_.erase(call.fields.at(0)); return reply(0);
    case Call::tool: return run_tool(call);
    }
    return reply(ENOSYS);
}

void Model::report(const std::string& violation) const {
    if (on_violation && !violation.empty()) on_violation(violation);
}

Model::Completion Model::execute(Function& function, Route route, const Image& command) {
    Request request(function, route, command);
    driver_error_ = 0;
    if (!apply_all(replacements_, request)) report(dispatch(request));
    apply_all(patches_, request);
    if (garbler_) garbler_->damage(request);
    if (on_request) on_request(request);

    if (driver_error_ != 0 && request.status == 0) return {driver_error_};
    return {driver_error_, response_to(request)};
}

Message Model::driver_call(Function* function, Route route, const std::string& command) {
    if (function == nullptr) return reply(ENODEV);
    const Completion completion = execute(*function, route, Image(command));
    if (!completion.buffer) return reply(completion.error);
    return reply(completion.error, {completion.buffer->string()});
}

Message Model::nic_ioctl(const Message& call) {
    if (host.nic_driver == NicDriver::inbox) return reply(EOPNOTSUPP);
    if (call.fields.at(1) != kNicSignature) {
        report("a NIC driver request lacks the signature");
        return reply(EINVAL);
    }
    return driver_call(host.find_interface(call.fields.at(0)), Route::nic, call.fields.at(2));
}

Message Model::iscsi_ioctl(const Message& call) {
    Function* owner = nullptr;
    for (Function* function : host.functions())
        if (function->protocol == Protocol::iscsi && function->device_node() == call.fields.at(0)) owner = function;
    return driver_call(owner, Route::iscsi, call.fields.at(1));
}

Message Model::driver_info(const Message& call) {
    const Function* const function = host.find_interface(call.fields.at(0));
    if (function == nullptr) return reply(kKernelAnswers);

    DriverReport report{.interface = call.fields.at(0),
                        .driver = host.nic_module(),
                        .version = host.nic_driver_version,
                        .firmware = function->adapter.firmware_banner(),
                        .bus_info = function->pci_address()};
    apply_all(driver_report_patches_, report);
    if (report.error != 0) return reply(report.error);
    return reply(0, {report.driver, report.version, report.firmware, report.bus_info});
}

Message Model::claim_mailbox(const Message& call) {
    const std::string& device = call.fields.at(0);
    int& holder = mailbox_holders_[device];
    if (holder != 0 && kill(holder, 0) == 0)
        report("a command began on the mailbox of " + device + " before the last one had ended");
    holder = call.number;
    if (!mailbox.clear_to_send) return reply(EBUSY);
    switch (mailbox.after_first_word) {
    case MailboxBehaviour::AfterFirstWord::sends: return reply(0, {kStartsToSend});
    case MailboxBehaviour::AfterFirstWord::falls_silent: return reply(0, {kFallsSilent});
    case MailboxBehaviour::AfterFirstWord::listens: break;
    }
    return reply(0);
}

Function& Model::mailbox_target(const std::string& device, unsigned routing_id) {
    for (Function* owner : host.functions()) {
        if (owner->pci_function() != 0 || owner->pci_address() != device) continue;
        auto& functions = owner->adapter.functions;
        if (routing_id < functions.size()) return functions[routing_id];
        throw std::out_of_range(printed("%s has no routing id %u", device.c_str(), routing_id));
    }
    throw std::out_of_range(device + " has no mailbox");
}

Message Model::take_frame(const Message& call) {
    const Frame frame = unpack_frame(Image(call.fields.at(1)));
    Function& target = mailbox_target(call.fields.at(0), frame.routing_id);
    if (!target.present) return reply(ENODEV, {""});

    Completion completion = execute(target, Route::pci, frame.command);
    if (!completion.buffer) return reply(completion.error, {""});
    // Only the bytes that the header announces travel.
    completion.buffer->resize(kHeaderSize + completion.buffer->u32(8));
    MailboxBehaviour behaviour = mailbox;
    if (garbler_) {
        behaviour.edit_segments = [this, edit = mailbox.edit_segments](std::vector<Words>& segments) {
            if (edit) edit(segments);
            garbler_->damage_segments(segments);
        };
    }
    return reply(0, {pack_answer(*completion.buffer, behaviour).string()});
}

Message Model::run_tool(const Message& call) {
    ToolRun run{host, call.fields.at(0), {call.fields.begin() + 1, call.fields.end()}};
    if (!apply_all(tool_replacements_, run)) dispatch(run);
    if (on_tool_run) on_tool_run(run);
    return reply(run.real ? kRunRealTool : run.exit_status, {run.output, run.errors});
}

}  // namespace voka::sim
