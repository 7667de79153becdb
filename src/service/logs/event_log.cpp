// The firmware's event log. Its entries in the tree are a snapshot, taken at the start and by the two actions.
#include "firmware/wire/event_log.hpp"

#include "frame/handler.hpp"
#include "service/handlers.hpp"
#include "service/logs/event_texts.hpp"
#include "service/startup.hpp"

namespace voka {
namespace {

constexpr Named event_severity_to_str[] = {{0, "Informational"}, {1, "Warning"}, {2, "Error"}, {3, "Fatal"}};

/// The answer to one read.
struct EventPage {
    std::vector<EVENT_LOG> events;
    bool more_follow;
};

std::optional<EventPage> read_events(const Mailbox& mailbox, u32 first_wanted) {
    Buffer payload =
        buffer_with(GET_EVENT_LOG_PARAMS::Request{.seq_number = first_wanted}, GET_EVENT_LOG_PARAMS::kPayloadSize);
    const Status status = ioctl_get_eventlog_entries(mailbox, payload);
    if (status != kSuccess && status != VOKA_STATUS_INSUFFICIENT_BUFFER) return std::nullopt;

    const auto response = ByteView(payload).read_padded<GET_EVENT_LOG_PARAMS::Response>();
    auto events = ByteView(payload).records<EVENT_LOG>(sizeof response, response.event_entry_count);
    if (events.size() != response.event_entry_count) return std::nullopt;
    return EventPage{std::move(events), status != kSuccess};
}

Status Fill_EventLog_Entries(std::span<const EVENT_LOG> events, Node& event_log) {
    for (const EVENT_LOG& event : events) {
        // The group holds fewer entries than the firmware may keep: the rest are not shown.
        Node* entry = initialize_EventLogEntry(event_log);
        if (entry == nullptr) return fail(VOKA_STATUS_GET_EVENTLOG_FAILED);

        const char* severity = name_of(event_severity_to_str, event.severity_level, nullptr);
        set_prop_val(*entry, "ErrorCode", event.error_code);
        set_prop_val(*entry, "SequenceNumber", static_cast<std::int32_t>(event.seq_number));
        set_prop_val(*entry, "TimeStamp", static_cast<std::int32_t>(event.time_stamp));
        set_prop_val(*entry, "Severity", severity != nullptr ? severity : "INVALID SEVERITY LEVEL!");
        set_prop_val(*entry, "Description", severity != nullptr ? describe_event(event) : "INVALID Description!!");
    }
    return kSuccess;
}

/// A read holds one event less than the group, so two are enough.
Status get_eventlog_entries(const Function& function) {
    Node& event_log = subgroup(*function.adapter, "EventLog");
    if (const Status status = purge_nodes_within(event_log, "EventLogEntry"); status != kSuccess) return status;

    const auto first = read_events(function, 0);
    if (!first) return fail(VOKA_STATUS_GET_EVENTLOG_FAILED);
    if (Fill_EventLog_Entries(first->events, event_log) != kSuccess) return kFailed;
    if (!first->more_follow) return kSuccess;

    const auto second = read_events(function, static_cast<u32>(first->events.size()) + 1);
    if (!second) return fail(VOKA_STATUS_GET_EVENTLOG_FAILED);
    const Status filled = Fill_EventLog_Entries(second->events, event_log);
    return second->more_follow ? fail(VOKA_STATUS_GET_EVENTLOG_FAILED) : filled;
}

/// The function that carries the commands of the event log. A Pellion has no such log: that records 259.
std::optional<Function> event_log_function(Node& node) {
    const Chip chip = get_vx_type(node);
    if (chip == Chip::pellion) record(VOKA_STATUS_NOT_SUPPORTED_FOR_PELLION);
    if (chip == Chip::undetermined || chip == Chip::pellion) return std::nullopt;
    return Function::about_adapter(node);
}

}  // namespace

Status VOKA_get_all_eventlog(Node& adapter) {
    if (get_vx_type(adapter) == Chip::pellion) return kSuccess;
    const auto function = event_log_function(adapter);
    if (!function) return kFailed;
    if (get_eventlog_entries(*function) != kSuccess) log_critical("Eventlog failure\n");
    return kSuccess;
}

Status do_RefreshEventLog(Call& call) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    const auto function = event_log_function(call.context);
    return function ? get_eventlog_entries(*function) : kFailed;
}

Status do_ClearEventLog(Call& call) {
    const auto function = event_log_function(call.context);
    if (!function) return kFailed;
    const Status status = ioctl_clear_event_log.send(*function);
    if (status == kSuccess) return get_eventlog_entries(*function);
    record(VOKA_STATUS_CLEAR_EVENTLOG_FAILED);
    return status;
}

}  // namespace voka
