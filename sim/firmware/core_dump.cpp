// The core dump that the firmware offers, its command line, and the registers that the host can map.

#include "sim/firmware/core_dump.hpp"

#include <algorithm>
#include <utility>

#include "sim/machine/files.hpp"
#include "sim/machine/publish.hpp"
#include "sim/model/command.hpp"
#include "sim/tools/self_test.hpp"

namespace voka::sim {
namespace {

// Bounds the piece that a request may ask for, and also sizes the row of get_piece, where 8 bytes
// of header come before the data.
constexpr std::uint32_t kLargestPiece = 64000;
constexpr std::uint32_t kCommandLineSegment = 0xffffffff;
constexpr std::uint32_t kNoSuchComponent = 0x00030001;
constexpr std::uint32_t kNoSuchCommand = 0x00030004;
constexpr std::size_t kResourceSize = 4096;

struct Identity {
    std::uint32_t hli_interface;
    std::uint32_t asic_id;
};

// Both get_properties and add_resources take their numbers from here, so the command and the
// mapped registers tell the host the same. A value outside the enumerators gives zeros.
Identity identity_of(Chip chip) {
    switch (chip) {
    case Chip::vx2: return {0xc0010040, 0};
    case Chip::vx3: return {0xc0010140, 0};
    case Chip::pellion: return {0xc0010a40, 0};
    case Chip::zephrin: return {0xc0010240, 0x410};
    case Chip::ryn: return {0xc0010f40, 0x500};
    }
    return {};
}

// Not wrapped in when_alive, because a dead adapter must still answer this one: byte 2 is how the
// host learns that it is dead.
void get_properties(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    const Identity identity = identity_of(request.chip());
    request.answer.put_u8(0, 2);  // the version of this answer, low and high
    request.answer.put_u8(1, 1);
    request.answer.put_u8(2, request.adapter().state<CoreDump>().dead);
    request.answer.put_u32(4, identity.hli_interface);
    request.answer.put_u32(8, identity.asic_id);
    request.answer.put_u32(16, 4);
}

// Puts the common checks before a handler. As the handler is a template argument, each instance is
// a plain function of a request that fits a row of kCommands. A virtual function is refused first,
// so it gets kUnauthorized whether or not the adapter is dead.
template <void (*handler)(Request&, const CoreDump&)>
void when_alive(Request& request) {
    const CoreDump& dump = request.adapter().state<CoreDump>();
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    if (dump.dead) return request.fail(kFailed);
    handler(request, dump);
}

/// The one that the payload's first two words name, or null.
const DumpSegment* named_segment(const Request& request, const CoreDump& dump) {
    const auto component = dump.components.find(request.payload.u32(0));
    const std::uint32_t number = request.payload.u32(4);
    // The bound is tested only once the component is found, since the end iterator must not be
    // dereferenced. Component 2 has two segments by default, so numbers 0 and 1 succeed and 2
    // gives null.
    return component != dump.components.end() && number < component->second.size() ? &component->second[number]
                                                                                   : nullptr;
}

// An unknown component does not fail the command; its code goes into the answer at 4 instead. By
// default component 2 answers a count of 2 at offset 0.
void describe_component(Request& request, const CoreDump& dump) {
    const auto component = dump.components.find(request.payload.u32(0));
    if (component == dump.components.end()) return request.answer.put_u32(4, kNoSuchComponent);
    request.answer.put_u32(0, component->second.size());
}

void describe_segment(Request& request, const CoreDump& dump) {
    const DumpSegment* const segment = named_segment(request, dump);
    if (segment == nullptr) return request.fail(kIllegalField);
    request.answer.put_u8(0, 3);  // the version of its data, low and high
    request.answer.put_u8(1, 1);
    request.answer.put_u32(4, segment->status);
    request.answer.put_u32(8, segment->max_instance);
    request.answer.put_u32(12, segment->length);
}

// The text starts at 24 and its length is at 20. An unknown text puts a code at 0 without failing
// the command; "uptime" puts the length 20 at 4 and the reply at 8.
void run_command_line(Request& request, const CoreDump& dump) {
    const auto command = dump.commands.find(request.payload.text(24, request.payload.u32(20)));
    if (command == dump.commands.end()) return request.answer.put_u32(0, kNoSuchCommand);
    request.answer.put_u32(4, command->second.size());
    request.answer.put_text(8, command->second.size(), command->second);
}

void get_piece(Request& request, const CoreDump& dump) {
    const Image& payload = request.payload;
    const SegmentName name{payload.u32(0), payload.u32(4), payload.u32(8)};
    // This pair must be caught before named_segment, which would take the number for a segment
    // past the end and return null.
    if (name.component == 3 && name.segment == kCommandLineSegment) return run_command_line(request, dump);

    const DumpSegment* const segment = named_segment(request, dump);
    const std::uint32_t offset = payload.u32(12);
    // The highest instance is itself allowed, and so is an offset equal to the length, which
    // yields an empty piece.
    if (segment == nullptr || name.instance > segment->max_instance || offset > segment->length ||
        payload.u32(16) > kLargestPiece || payload.u32(20) != 0) {
        return request.fail(kIllegalField);
    }
    // The check above keeps the offset within the length, so the subtraction cannot wrap. For a
    // segment of 100000 bytes, asking for 64000 at offset 64000 yields 36000.
    const std::uint32_t length = std::min(payload.u32(16), segment->length - offset);
    request.answer.put_u32(4, length);
    request.answer.put_bytes(8, segment_bytes(name, offset, length));
}

/// Only the first function of a device has the resources.
void add_resources(Function& function) {
    // Other functions get no resource files, which is why resource_path goes through one
    // particular function.
    if (function.pci_function() != 0 || function.is_virtual) return;
    const Identity identity = identity_of(function.adapter.chip);
    Image configuration = configuration_space(function);
    configuration.put_u32(0x58, identity.hli_interface);
    configuration.put_u32(0x9c, identity.asic_id);
    configuration.resize(kResourceSize);

    const std::string resource = function.pci_directory() + "/resource";
    // The registers with the identity are in resource 1 on a vx2 and in resource 0 on the other
    // chips, so a caller of resource_path must pick the number by chip.
    write_file(resource + (function.adapter.chip == Chip::vx2 ? "1" : "0"), configuration.string());
    write_file(resource + "2", Image(kResourceSize).string());  // control and status registers
    write_file(resource + "4", Image(kResourceSize).string());  // doorbells
}

// Undoes crash. The exchange clears the flag and tells whether it was set, so a self-test error on
// an adapter that never died is left alone by a reboot.
void revive(Adapter& adapter) {
    if (std::exchange(adapter.state<CoreDump>().dead, false)) adapter.forget<SelfTest>();
}

const Commands kCommands{
    {11, 21, 0, exactly(20), get_properties},
    {11, 22, 0, exactly(8), when_alive<describe_component>},
    {11, 23, 0, exactly(16), when_alive<describe_segment>},
    {11, 24, 0, at_least(8 + kLargestPiece), when_alive<get_piece>},
};
const OnAttach kAttach{{add_resources}};
const OnReboot kReboot{{revive}};

}  // namespace

// Each byte depends only on the segment's name and the byte's position, never on where the piece
// began, so pieces fetched separately join into the same content as one long read.
Bytes segment_bytes(SegmentName name, std::uint32_t offset, std::uint32_t length) {
    constexpr std::uint32_t kScatter = 2654435761;
    // The shifts bind tighter than the exclusive or. Component 2, segment 1, instance 0 gives
    // 0x20400000, and instance 1 differs from it by 0x10000.
    const std::uint32_t seed = name.component << 28 ^ name.segment << 22 ^ name.instance << 16;
    Bytes bytes(length);
    std::uint32_t position = offset;
    for (std::uint8_t& byte : bytes) {
        // Every 32 bytes repeat one word of their own.
        byte = static_cast<std::uint8_t>((seed + position / 32 + 1) * kScatter >> position % 4 * 8);
        ++position;
    }
    return bytes;
}

// Sets two states that revive clears together: the flag that stops the dump commands, and the
// error for the self-test.
void crash(Adapter& adapter) {
    constexpr int kInputOutputError = -5;
    adapter.state<CoreDump>().dead = true;
    adapter.state<SelfTest>().error = kInputOutputError;
}

// Relies on the first function in the list being the one that add_resources gave files, and on the
// list not being empty.
std::string resource_path(const Adapter& adapter, unsigned number) {
    return adapter.functions.front().pci_directory() + "/resource" + std::to_string(number);
}

}  // namespace voka::sim
