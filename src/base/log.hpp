// The diagnostic log that all processes append to.
//
// A format is always a constant and carries its own line end. No entry may hold a CHAP secret.
#pragma once

namespace voka {

enum class LogMask { core = 1, backend = 2 };
enum class LogLevel { disabled, fatal, critical, error, warning, information, debug };

[[gnu::format(printf, 3, 4)]] void pdebug(LogMask mask, LogLevel level, const char* format, ...) noexcept;

// Entries of the backend.
[[gnu::format(printf, 1, 2)]] void log_fatal(const char* format, ...) noexcept;     ///< level 1
[[gnu::format(printf, 1, 2)]] void log_critical(const char* format, ...) noexcept;  ///< level 2
[[gnu::format(printf, 1, 2)]] void log_error(const char* format, ...) noexcept;     ///< level 3
[[gnu::format(printf, 1, 2)]] void log_warning(const char* format, ...) noexcept;   ///< level 4
[[gnu::format(printf, 1, 2)]] void log_info(const char* format, ...) noexcept;      ///< level 5
[[gnu::format(printf, 1, 2)]] void log_debug(const char* format, ...) noexcept;     ///< level 6

/// Opens the log unless it is open. Without a log, entries go nowhere.
void open_log();
void close_log() noexcept;

}  // namespace voka
