#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/model/image.hpp"

/// The logs that an adapter keeps.
namespace voka::sim {

/// That many bytes, in which a piece that is lost, repeated or misplaced shows.
std::string log_bytes(std::size_t count, unsigned seed = 1);

/// The record of the last firmware failure. A Pellion has it as an object.
struct FatData {
    std::string log = log_bytes(70000);
};

struct EventLog {
    struct Event {
        unsigned code = 0;
        unsigned severity = 0;
        std::array<std::uint32_t, 5> parameters{};
        std::string text{};  ///< in place of the parameters
        std::uint32_t time_stamp = 0;
    };

    EventLog() { set_length(4); }
    /// Replaces the log with that many ordinary events.
    void set_length(std::size_t count);

    std::vector<Event> events;  ///< their sequence numbers count from 1
};

struct Tracing {
    struct Mode {
        bool operator==(const Mode&) const = default;

        unsigned output = 0;  ///< 0 UART, 1 RAM
        unsigned level = 48;
        unsigned ports = 0x3;
        std::uint64_t functions = 0xff;
    };
    struct Module {
        bool operator==(const Module&) const = default;

        std::string name;
        std::uint32_t id = 0;
        std::vector<Mode> modes{{0, 48}, {1, 32}};
    };

    static constexpr std::size_t kRecordSize = 64;

    unsigned supported_modes = 0x3;
    std::vector<Module> defaults{{"MAILBOX", 1}, {"LINK", 2}, {"ISCSI", 16}};
    std::vector<Module> current = defaults;

    std::string string_table = log_bytes(3000, 2);
    std::string ram_records = log_bytes(40 * kRecordSize, 3);
    std::string flash_records = log_bytes(12 * kRecordSize, 4);
    std::string snapshot;
};

}  // namespace voka::sim
