// FAT data, the event log and trace logging.

#include "sim/firmware/logs.hpp"

#include <algorithm>
#include <random>

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

/// Puts what there is of a part of `log` into the answer, and returns its length.
std::size_t put_part(Request& request, std::size_t at, std::string_view log, std::size_t offset, std::size_t length) {
    // `substr` throws when the offset lies past the end, so it is clamped, and such a read gives
    // an empty part. In a log of 100 bytes, offset 90 with length 20 gives 10 bytes, and offset
    // 200 gives none.
    const std::string_view part = log.substr(std::min(offset, log.size()), length);
    request.answer.put_bytes(at, Image(part).bytes());
    return part.size();
}

// ---- FAT data ----

void manage_fat(Request& request) {
    // The order gives the values in the payload, 0 to 2, and `kClear` must stay last for the range
    // check below.
    enum { kRetrieve, kQuery, kClear };
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    std::string& log = request.adapter().state<FatData>().log;
    const Image& payload = request.payload;
    const std::size_t length = payload.u32(8);
    // The payload is a 20-byte header plus room for the data, and its two length words must agree.
    // A length of 100 needs exactly 120 bytes.
    if (payload.u32(0) > kClear || payload.size() != 20 + length || payload.u32(12) != length)
        return request.fail(kIllegalField);

    // Clearing comes before the size is reported, so a clear answers 0. A query only gets the
    // size.
    if (payload.u32(0) == kClear) log.clear();
    request.answer.put_u32(0, log.size());
    if (payload.u32(0) == kRetrieve) request.answer.put_u32(4, put_part(request, 16, log, payload.u32(4), length));
}

void read_dump_object(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    const std::string& log = request.adapter().state<FatData>().log;
    // The length is in the low 24 bits of the word.
    const std::size_t length = request.payload.u32(0) & 0xffffff;
    const std::size_t offset = request.payload.u32(4);
    // A read of nothing at offset 0 is how a caller asks for the size of the log.
    if (length == 0 && offset == 0) return request.answer.put_u32(0, log.size());

    const std::size_t count = put_part(request, 8, log, offset, length);
    request.answer.put_u32(0, count);
    // The top bit marks the last part. With 70000 bytes, reading 2000 at 69000 returns 1000 and
    // sets it. An offset past the end returns nothing and sets it too.
    request.answer.put_u32(4, offset + count >= log.size() ? 1U << 31 : 0);
}

// ---- The event log ----

void read_events(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    const auto& events = request.adapter().state<EventLog>().events;
    // Sequence numbers count from 1, and 0 is taken as 1. A number past the end is clamped, so the
    // count below becomes 0 instead of wrapping around.
    const std::size_t first = std::min<std::size_t>(std::max(request.payload.u32(0), 1U) - 1, events.size());
    // Only whole records of 64 bytes after the 8-byte header count: a payload of 200 bytes has
    // room for three.
    const std::size_t count = std::min(events.size() - first, (request.payload.size() - 8) / 64);

    Image& answer = request.answer;
    answer.put_u32(0, first + 1);
    answer.put_u32(4, count);
    for (std::size_t i = 0; i < count; ++i) {
        const EventLog::Event& event = events[first + i];
        const std::size_t at = 8 + 64 * i;
        answer.put_u16(at, event.code);
        answer.put_u32(at + 4, event.time_stamp);
        answer.put_u32(at + 8, first + i + 1);
        answer.put_u16(at + 12, event.severity);
        for (std::size_t p = 0; p < event.parameters.size(); ++p) answer.put_u32(at + 16 + 4 * p, event.parameters[p]);
        // Text takes the place of the parameters, so it is written after them. Its 48 bytes fill
        // the record to its end.
        if (!event.text.empty()) answer.put_text(at + 16, 48, event.text);
    }
    // This counts every event from `first` on, not just those that fitted. With four events read
    // from the start it is 264 bytes.
    request.needs(8 + 64 * (events.size() - first));
}

void clear_events(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    request.adapter().state<EventLog>().events.clear();
}

// ---- Trace logging ----

std::size_t record_length(const Tracing::Module& module) {
    // A module without modes still takes up the space of one, so it is 56 bytes long, and one with
    // two modes is 72. Both the reader and the writer of the configuration step by this length, so
    // they must share it.
    return 40 + 16 * std::max<std::size_t>(module.modes.size(), 1);
}

// The first word selects the defaults with 0 and the current configuration with 1.
void get_configuration(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    if (request.payload.u32(0) > 1) return request.fail(kIllegalField);
    const auto& tracing = request.adapter().state<Tracing>();
    const auto& modules = request.payload.u32(0) == 0 ? tracing.defaults : tracing.current;

    Image& answer = request.answer;
    answer.put_u32(0, 4096);  // the records that the RAM holds
    answer.put_u32(4, Tracing::kRecordSize);
    answer.put_u8(8, 1);  // asynchronous
    answer.put_u8(9, 8);  // PCI functions
    answer.put_u8(10, request.adapter().ports.size());
    answer.put_u32(12, tracing.supported_modes);
    answer.put_u32(16, modules.size());
    // Records vary in length, so each offset builds on the one before. Three modules with two
    // modes each start at 20, 92 and 164.
    std::size_t at = 20;
    for (const Tracing::Module& module : modules) {
        answer.put_text(at, 32, module.name);
        answer.put_u32(at + 32, module.id);
        answer.put_u32(at + 36, module.modes.size());
        for (std::size_t i = 0; i < module.modes.size(); ++i) {
            answer.put_u8(at + 40 + 16 * i, module.modes[i].output);
            answer.put_u16(at + 42 + 16 * i, module.modes[i].ports);
            answer.put_u32(at + 44 + 16 * i, module.modes[i].level);
            answer.put_u64(at + 48 + 16 * i, module.modes[i].functions);
        }
        at += record_length(module);
    }
}

void set_configuration(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    const Image& payload = request.payload;
    std::vector<Tracing::Module> modules;
    // The step uses the module that the body has just added, so `back()` always has an element.
    // The list is built in full first and then replaces the current one, so modules that the
    // payload leaves out are gone.
    for (std::size_t at = 20; modules.size() < payload.u32(16); at += record_length(modules.back())) {
        // The empty braces matter: without them the module would start with the two default modes,
        // and those in the payload would be added behind them.
        modules.push_back({payload.text(at, 32), payload.u32(at + 32), {}});
        for (std::size_t i = 0; i < payload.u32(at + 36); ++i) {
            const std::size_t mode = at + 40 + 16 * i;
            // The values follow the order of the members in `Mode`, with level before ports, while
            // in the payload the ports come first.
            modules.back().modes.push_back(
                {payload.u8(mode), payload.u32(mode + 4), payload.u16(mode + 2), payload.u64(mode + 8)});
        }
    }
    request.adapter().state<Tracing>().current = modules;
}

void take_snapshot(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    auto& tracing = request.adapter().state<Tracing>();
    // The snapshot is a copy, and `read_records` reads RAM records only from it. Until one is
    // taken, such a read returns no records.
    tracing.snapshot = tracing.ram_records;
    request.answer.put_u32(0, tracing.snapshot.size() / Tracing::kRecordSize);
}

void read_records(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    if (request.payload.u32(0) > 1) return request.fail(kIllegalField);
    const auto& tracing = request.adapter().state<Tracing>();
    const std::string& records = request.payload.u32(0) == 0 ? tracing.snapshot : tracing.flash_records;
    // Start and count are given in records and turned into bytes here. With 40 records, asking for
    // 5 from number 38 returns 2.
    const std::size_t length = put_part(request, 4, records, request.payload.u32(4) * Tracing::kRecordSize,
                                        request.payload.u32(8) * Tracing::kRecordSize);
    request.answer.put_u32(0, length / Tracing::kRecordSize);
}

void read_string_table(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    const std::string& table = request.adapter().state<Tracing>().string_table;
    // The clamp keeps the subtraction at the end from wrapping around. In a table of 3000 bytes,
    // offset 2900 with length 200 returns 100 bytes and leaves 0, and offset 5000 returns 0 and
    // leaves 0.
    const std::size_t offset = std::min<std::size_t>(request.payload.u32(0), table.size());
    const std::size_t count = put_part(request, 8, table, offset, request.payload.u32(4));
    request.answer.put_u32(0, count);
    request.answer.put_u32(4, table.size() - offset - count);
}

bool has_logs(const Request& request) {
    return request.chip() != Chip::pellion;
}

// The command is accepted only for this one object name, which is read from the payload before the
// handler runs.
bool names_dump_object(const Request& request) {
    return request.chip() == Chip::pellion && request.payload.text(8, 104) == "/dbg/dump.bin";
}

// The smallest payload for reading events, 72 bytes, is the header and a single event.
const Commands kCommands{
    {1, 68, 0, at_least(20), manage_fat},
    {1, 171, 1, exactly(32876), read_dump_object, names_dump_object},
    {2, 62, 0, exactly(16), clear_events, has_logs},
    {2, 63, 0, {72, 65480}, read_events, has_logs},
    {1, 125, 0, exactly(64000), get_configuration, has_logs},
    {1, 126, 0, exactly(64000), set_configuration, has_logs},
    {1, 127, 0, exactly(8), take_snapshot, has_logs},
    {1, 128, 0, exactly(64000), read_records, has_logs},
    {1, 130, 0, exactly(64000), read_string_table, has_logs},
};

}  // namespace

std::string log_bytes(std::size_t count, unsigned seed) {
    // The engine is fully specified by the standard, so a seed gives the same bytes in every run
    // and tests can make the expected data again. The buffers in `Tracing` use different seeds, so
    // one read in place of another shows.
    std::minstd_rand numbers(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(numbers() >> 8);
    return bytes;
}

void EventLog::set_length(std::size_t count) {
    // The log repeats these four in turn, and parameters that are not listed are 0. Time stamps
    // run 2, 7, 12 and so on, so a fifth event equals the first but for its stamp of 22. A count
    // of 0 leaves the log empty.
    const Event ordinary[] = {{0, 0}, {16, 0}, {41, 0, {1}}, {28, 1, {0x1f}}};
    events.clear();
    for (std::size_t i = 0; i < count; ++i) {
        events.push_back(ordinary[i % std::size(ordinary)]);
        events.back().time_stamp = 2 + 5 * i;
    }
}

}  // namespace voka::sim
