#include "base/log.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <ctime>
#include <filesystem>

#include "voka/voka_api.h"

FILE* voka_log_fp = nullptr;
int voka_debug_level = static_cast<int>(voka::LogLevel::error);
int voka_debug_subsystem = static_cast<int>(voka::LogMask::core) | static_cast<int>(voka::LogMask::backend);

namespace voka {
namespace {

constexpr char kLogDirectory[] = "/var/opt/quenmar/voka/logs/";
constexpr char kLogFile[] = "/var/opt/quenmar/voka/logs/voka2d.log";
constexpr mode_t kLogMode = 0644;
constexpr const char* kTags[] = {"", "FATAL:", "CRITICAL:", "ERROR:", "Warning:", "INFO:", ""};

[[gnu::format(printf, 3, 0)]] void write_entry(LogMask mask, LogLevel level, const char* format, va_list arguments) {
    if ((static_cast<int>(mask) & voka_debug_subsystem) == 0) return;
    if (static_cast<int>(level) > voka_debug_level || voka_log_fp == nullptr) return;

    const int callers_errno = errno;
    const std::time_t now = std::time(nullptr);
    char time_text[26] = "";
    ctime_r(&now, time_text);
    std::fprintf(voka_log_fp, "%.24s,%d,   %s", time_text, getpid(), kTags[static_cast<int>(level)]);
    std::vfprintf(voka_log_fp, format, arguments);
    std::fflush(voka_log_fp);
    errno = callers_errno;
}

void VOKA_config_log_dir_permissions() {
    std::error_code shows_when_opening;
    std::filesystem::create_directories(kLogDirectory, shows_when_opening);
    chmod(kLogDirectory, kLogMode);
    chmod(kLogFile, kLogMode);
}

}  // namespace

void pdebug(LogMask mask, LogLevel level, const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    write_entry(mask, level, format, arguments);
    va_end(arguments);
}

void log_fatal(const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    write_entry(LogMask::backend, LogLevel::fatal, format, arguments);
    va_end(arguments);
}

void log_critical(const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    write_entry(LogMask::backend, LogLevel::critical, format, arguments);
    va_end(arguments);
}

void log_error(const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    write_entry(LogMask::backend, LogLevel::error, format, arguments);
    va_end(arguments);
}

void log_warning(const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    write_entry(LogMask::backend, LogLevel::warning, format, arguments);
    va_end(arguments);
}

void log_info(const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    write_entry(LogMask::backend, LogLevel::information, format, arguments);
    va_end(arguments);
}

void log_debug(const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    write_entry(LogMask::backend, LogLevel::debug, format, arguments);
    va_end(arguments);
}

void open_log() {
    if (voka_log_fp != nullptr) return;
    VOKA_config_log_dir_permissions();
    voka_log_fp = std::fopen(kLogFile, "ae+");
}

void close_log() noexcept {
    if (voka_log_fp != nullptr) std::fclose(voka_log_fp);
    voka_log_fp = nullptr;
}

}  // namespace voka
