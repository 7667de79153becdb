// The firmware's trace logging, or extended FAT: its configuration (opcodes 125 and 126) and its log (127, 128, 130).
#pragma once

#include "base/bytes.hpp"

namespace voka {

/// The payload of every command here but the snapshot.
inline constexpr std::size_t kExtFatPayloadSize = 64000;

/// The request of opcode 125: which configuration to read.
enum class ExtFatParameterType : u32 { defaults = 0, current = 1 };

/// The module records follow, back to back.
struct EXT_FAT_CONFIG_PARAMS {
    le32 max_log_entries;
    le32 log_entry_size;
    u8 logging_type;
    u8 max_logging_functions;
    u8 max_logging_ports;
    u8 rsvd0;
    le32 supported_modes;
    le32 num_modules;
};
static_assert(sizeof(EXT_FAT_CONFIG_PARAMS) == 20);

/// The mode records follow. A module without modes still has room for one.
struct EXT_FAT_MODULE {
    char module_str[32];
    le32 module_id;
    le32 num_modes;
};
static_assert(sizeof(EXT_FAT_MODULE) == 40);

struct EXT_FAT_MODE {
    u8 mode;
    u8 rsvd0;
    le16 port_mask;
    le32 trace_level;
    le64 function_mask;
};
static_assert(sizeof(EXT_FAT_MODE) == 16);

inline constexpr u32 kTraceLevelDisabled = 255;

struct EXT_FAT_SNAPSHOT_PARAMS {
    le32 total_log_entries;
    le32 reserved;
};

/// The records follow the response.
struct EXT_FAT_RETRIEVE_PARAMS {
    static constexpr u32 kRecordsPerRead = 998;

    enum class SnapshotMode : u32 { snapshot = 0, flash = 1 };

    struct Request {
        le32 snapshot_mode;
        le32 start_index;
        le32 num_log_entries;
    };
    struct Response {
        le32 num_log_entries;
    };
};

struct ARM_TRACE_RECORD {
    u8 version;
    u8 phy_port;
    le16 fid;
    le32 trace_level;
    le64 module_mask;
    le32 trace_table_index;
    le32 timestamp;
    char str_data[16];
    le32 data[6];
};
static_assert(sizeof(ARM_TRACE_RECORD) == 64);

/// The bytes of the table follow the response.
struct EXT_FAT_STRING_TABLE_PARAMS {
    static constexpr u32 kBytesPerRead = 62992;

    struct Request {
        le32 byte_offset;
        le32 num_bytes;
    };
    struct Response {
        le32 num_returned_bytes;
        le32 num_remaining_bytes;
    };
};

}  // namespace voka
