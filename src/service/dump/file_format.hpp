// A core dump file: segments, each a header and its data, and then one record that describes the whole.
#pragma once

#include <cstddef>

#include "base/bytes.hpp"

namespace voka {

/// With this `flag`, the data are a zlib stream and then the length of what it holds, as an le32.
inline constexpr u32 kSegmentCompressed = 1;

struct CORE_DUMP_HEADER {
    char signature[4] = {'s', 'E', 'g', 'M'};
    le32 component_id;
    le32 segment_id;
    le32 flag;
    u8 low_version;
    u8 high_version;
    le16 fun_id;
    le32 offset;
    le32 length;    ///< of the data in the file
    le32 status;    ///< of the last piece; 0 is good
    le32 duration;  ///< in milliseconds
    le32 data_offset = sizeof(CORE_DUMP_HEADER);
    le32 instance;
    le32 rsvd[5];
};
static_assert(sizeof(CORE_DUMP_HEADER) == 64);

struct DumpTime {
    le16 year;
    le16 month;
    le16 day;
    le16 hour;
    le16 minute;
    le16 second;
    boost::endian::little_int16_t utc_bias;  ///< the minutes by which local time is ahead
    le16 rsvd;
};

/// The `coredump_status` of a dump from which something is missing.
inline constexpr u32 kDumpIncomplete = 0xFFFFFFFF;

struct RECORD_CORE_DUMP {
    char signature[4] = {'c', 'O', 'r', 'E'};
    le32 flag;
    u8 low_version = 0;
    u8 high_version = 1;
    u8 asic_state;
    u8 rsvd0;
    le32 rsvd1;
    char system_name[32];
    DumpTime start;
    char commandline[256];  ///< the dump type
    le32 total_segements;
    le32 os_version_major;
    le32 os_version_minor;
    le32 rsvd3;
    char os_name[32];
    DumpTime end;
    le32 hli_intf;
    le32 hli_asic_id;
    le32 coredump_status;
    u8 ioctl_low_version;
    u8 ioctl_high_version;
    le16 rsvd5;
    u8 rsvd6[624];
};
static_assert(sizeof(RECORD_CORE_DUMP) == 1024);
static_assert(offsetof(RECORD_CORE_DUMP, commandline) == 64 && offsetof(RECORD_CORE_DUMP, hli_intf) == 384);

}  // namespace voka
