#include "sim/model/command.hpp"

#include <stdexcept>

namespace voka::sim {
namespace {

/// Ends a handler whose header names something that the adapter lacks.
struct NoSuchTarget {};

std::string refuse(Request& request, const char* reason) {
    request.fail(kIllegalRequest);
    return printed("command %u:%u v%u with %zu bytes: %s", request.subsystem, request.opcode, request.version,
                   request.payload.size(), reason);
}

void report_length(Request& request) {
    const std::size_t needed = request.needed_length.value_or(request.answer.size());
    request.needs(needed);
    if (request.status == 0 && needed > request.payload.size()) request.fail(kInsufficientBuffer);
}

std::string choose_and_run(Request& request) {
    const std::size_t length = request.payload.size();
    const CommandRow* chosen = nullptr;
    bool known = false;
    for (const CommandRow& row : Commands::rows()) {
        if (row.subsystem != request.subsystem || row.opcode != request.opcode) continue;
        if (row.applies != nullptr && !row.applies(request)) continue;
        known = true;
        if (row.version != request.version || length < row.length.least || length > row.length.most) continue;
        if (chosen != nullptr) return refuse(request, "the model has two handlers for it");
        chosen = &row;
    }
    if (chosen != nullptr) {
        chosen->handler(request);
        report_length(request);
    } else if (known) {
        return refuse(request, "wrong length or header version");
    } else {
        request.fail(kFailed, kInvalidOpcode);
    }
    return {};
}

}  // namespace

Request::Request(Function& receiver, Route arrival, const Image& command)
    : route(arrival),
      subsystem(command.u8(1)),
      opcode(command.u8(0)),
      version(command.u8(12)),
      port_number(command.u8(2)),
      domain(command.u8(3)),
      pf_number(command.u16(14) & 0x3ffU),
      timeout(command.u32(4)),
      payload(command.bytes(kHeaderSize, command.u32(8))),
      answer(payload.size()),
      function_(&receiver) {}

Port& Request::port() const {
    if (port_number >= adapter().ports.size()) throw NoSuchTarget{};
    return adapter().port(port_number);
}

Function& Request::named_function() const {
    if (pf_number == 0) return function();
    if (pf_number > adapter().functions.size()) throw NoSuchTarget{};
    return adapter().functions[pf_number - 1];
}

std::string dispatch(Request& request) {
    try {
        return choose_and_run(request);
    } catch (const NoSuchTarget&) {
        request.fail(kIllegalField);
        return {};
    } catch (const std::out_of_range& error) {
        return refuse(request, error.what());
    }
}

}  // namespace voka::sim
