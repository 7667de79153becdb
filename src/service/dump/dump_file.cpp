#include "service/dump/dump_file.hpp"

#include <unistd.h>

#include <ctime>

#include "base/log.hpp"
#include "base/number.hpp"
#include "base/text.hpp"
#include "host/distribution.hpp"

namespace voka {
namespace {

std::string VOKA_get_system_name() {
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

/// The release 3.10.0-957 has the major number 310 and the minor number 0.
void VOKA_get_os_info(RECORD_CORE_DUMP& record) {
    const std::string release = kernel_release();
    auto parts = split(release, '.');
    parts.resize(3);
    record.os_version_major = leading_int(std::string(parts[0]).append(parts[1]));
    record.os_version_minor = leading_int(split(parts[2], '-').front());
    set_text(record.os_name, "Linux");
}

}  // namespace

DumpTime VOKA_get_system_time() {
    constexpr int kFirstYear = 1900;
    constexpr long kSecondsPerMinute = 60;

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    tzset();
    localtime_r(&now, &local);

    DumpTime time{};
    time.year = kFirstYear + local.tm_year;
    time.month = 1 + local.tm_mon;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    time.utc_bias = static_cast<std::int16_t>(local.tm_gmtoff / kSecondsPerMinute);
    return time;
}

Status DumpFile::append_segment(CORE_DUMP_HEADER header, ByteView data) {
    header.length = static_cast<u32>(data.size());
    log_info("%s:size of CORE_DUMP_HEADER = %d\n", "VOKA_core_dump_segment_header", static_cast<int>(sizeof header));
    if (!file_.write(bytes_of(header)) || !file_.write(data)) {
        mark_incomplete();
        return fail(VOKA_STATUS_CREATING_COREDUMP_FAILED);
    }
    log_info("%s:No of line written = %d\n", "VOKA_writing_segment_data", static_cast<int>(data.size()));
    ++successful_segments_;
    return kSuccess;
}

Status DumpFile::VOKA_record_core_dump(const ChipFacts& chip, std::string_view dump_type) {
    RECORD_CORE_DUMP record{};
    record.asic_state = chip.chip_state;
    set_text(record.system_name, VOKA_get_system_name());
    record.start = start_;
    set_text(record.commandline, incomplete_ && dump_type.empty() ? "live" : dump_type);
    record.total_segements = successful_segments_;
    VOKA_get_os_info(record);
    record.end = VOKA_get_system_time();
    record.hli_intf = chip.hli_intf;
    record.hli_asic_id = chip.hli_asic_id;
    record.coredump_status = incomplete_ ? kDumpIncomplete : 0;
    record.ioctl_low_version = chip.low_version;
    record.ioctl_high_version = chip.high_version;

    log_info("%s:size of RECORD_CORE_DUMP = %d\n", __func__, static_cast<int>(sizeof record));
    return file_.write(bytes_of(record)) && file_.finish() ? kSuccess : fail(VOKA_STATUS_CREATING_COREDUMP_FAILED);
}

}  // namespace voka
