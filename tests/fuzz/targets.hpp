// What the fuzzer feeds: one function for each kind of bytes that come from outside the library.
//
// Each throws if the library breaks a promise, and otherwise tells whether the input was understood.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.hpp"

namespace voka::fuzz {

bool firmware_image(ByteView input);
bool flash_region(ByteView input);
bool profile_descriptors(ByteView input);
bool interpreter(ByteView input);
bool tool_output(ByteView input);

// These run the whole library, on a simulated host that the process enters for good.
bool saved_lines(ByteView input);
bool saved_files(ByteView input);
bool saved_configuration(ByteView input);
/// Of the machine's files, only those below the working folder can be changed from then on.
void enter_host();
/// A line of saved configuration for every settable property and every action.
std::vector<std::string> replayable_lines();

struct Target {
    std::string_view name;  ///< also of its folder in cases/
    bool (*feed)(ByteView input);
    void (*prepare)() = [] {};
    std::vector<std::string> (*generated_seeds)() = [] { return std::vector<std::string>(); };
};

inline constexpr Target kTargets[] = {
    {"firmware_image", firmware_image},
    {"flash_region", flash_region},
    {"profile_descriptors", profile_descriptors},
    {"interpreter", interpreter},
    {"tool_output", tool_output},
    {"saved_lines", saved_lines, enter_host},
    {"saved_files", saved_files, enter_host},
    {"saved_configuration", saved_configuration, enter_host, replayable_lines},
};

inline void require(bool promise, std::source_location where = std::source_location::current()) {
    if (!promise) throw std::logic_error(where.file_name() + (':' + std::to_string(where.line())) + " does not hold");
}

inline std::string_view as_text(ByteView input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

}  // namespace voka::fuzz
