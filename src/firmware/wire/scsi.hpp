// SCSI commands that the firmware passes through a session. Command blocks and their data are big-endian.
#pragma once

#include <array>

#include "base/bytes.hpp"

namespace voka {

/// A logical unit's number, as REPORT LUNS gives it.
using Lun = std::array<u8, 8>;

enum class DataDirection : u8 { none, from_lun, to_lun };

/// `data_transfer_size` bytes of data follow.
struct SCSI_PASS_THRU_PARAMS {
    le32 session_handle;
    Lun lun;
    DataDirection data_direction_flag;
    u8 sense_data_length;
    u8 flag;
    u8 scsi_status;
    std::array<u8, 16> cdb;
    le16 residual_count;
    le16 data_transfer_size;
    u8 sense_buffer[256];
};
static_assert(sizeof(SCSI_PASS_THRU_PARAMS) == 292);

struct REPORT_LUNS_CDB {
    u8 operation_code = 0xA0;
    u8 reserved[5] = {};
    be32 allocation_length;
};

/// The LUNs follow.
struct REPORT_LUNS_HEADER {
    be32 lun_list_length;
    be32 reserved;
};

struct READ_CAPACITY_10_CDB {
    u8 operation_code = 0x25;
};

struct READ_CAPACITY_10_DATA {
    be32 last_block;  ///< all ones when it takes the longer command to tell
    be32 block_size;
};

struct READ_CAPACITY_16_CDB {
    u8 operation_code = 0x9E;
    u8 service_action = 0x10;
    u8 reserved[8] = {};
    be32 allocation_length;
};

struct READ_CAPACITY_16_DATA {
    be64 last_block;
    be32 block_size;
};

inline constexpr u8 kUnitSerialNumberPage = 0x80;

struct INQUIRY_CDB {
    u8 operation_code = 0x12;
    u8 evpd = 0;
    u8 page_code = 0;
    be16 allocation_length;
};

struct STANDARD_INQUIRY_DATA {
    u8 peripheral;  ///< the device type in bits 0 to 4
    u8 features[7];
    char vendor[8];
    char product[16];
    char revision[4];
};
static_assert(sizeof(STANDARD_INQUIRY_DATA) == 36);

struct UNIT_SERIAL_NUMBER_PAGE {
    u8 peripheral;
    u8 page_code;
    u8 reserved;
    u8 page_length;
    char serial_number[251];
};
static_assert(sizeof(UNIT_SERIAL_NUMBER_PAGE) == 255);

struct WRITE_10_CDB {
    u8 operation_code = 0x2A;
    u8 flags = 0;
    be32 first_block;
    u8 group = 0;
    be16 block_count;
};

}  // namespace voka
