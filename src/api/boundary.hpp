// Between the types of the C interface and the library's own.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/log.hpp"
#include "tree/node.hpp"

namespace voka {

inline Node* node_of(::node* handle) {
    return static_cast<Node*>(handle);
}

/// `none` for a number that is no driver type.
inline DriverType driver_of_type(unsigned driver_type) noexcept {
    for (const DriverType driver : {DriverType::iscsi, DriverType::nic}) {
        if (driver_type == static_cast<unsigned>(driver)) return driver;
    }
    return DriverType::none;
}

/// The text in a client's buffer of VOKA_VALUE_SIZE bytes; nothing when it has no terminator.
inline std::optional<std::string> text_in(const char* buffer) {
    const std::size_t length = strnlen(buffer, VOKA_VALUE_SIZE);
    if (length == VOKA_VALUE_SIZE) return std::nullopt;
    return std::string(buffer, length);
}

/// A name in a client's text, read no further than a display name can reach; nothing for a longer one, which would
/// match no node.
inline std::optional<std::string_view> name_in(const char* name) {
    const std::size_t length = strnlen(name, VOKA_NAME_SIZE);
    if (length == VOKA_NAME_SIZE) return std::nullopt;
    return std::string_view(name, length);
}

/// Writes as much of `text` as fits a client's buffer, and a terminator.
inline void copy_out(std::string_view text, char* buffer, std::size_t size = VOKA_VALUE_SIZE) {
    buffer[text.copy(buffer, size - 1)] = '\0';
}

inline void trace_entering(const char* call) {
    pdebug(LogMask::core, LogLevel::debug, "--- entering %s ---\n", call);
}

inline void trace_leaving(const char* call) {
    pdebug(LogMask::core, LogLevel::debug, "--- leaving %s ---\n", call);
}

}  // namespace voka
