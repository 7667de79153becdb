// The firmware's event log (opcode 63 of the iSCSI network subsystem).
#pragma once

#include <cstddef>

#include "base/bytes.hpp"

namespace voka {

/// The records follow the response.
struct GET_EVENT_LOG_PARAMS {
    static constexpr std::size_t kPayloadSize = 65480;

    struct Request {
        le32 seq_number;  ///< the first that is wanted, or 0
        le32 table_type;
    };
    struct Response {
        le32 seq_number;
        le32 event_entry_count;
    };
};

struct EVENT_LOG {
    le16 error_code;
    le16 padding1;
    le32 time_stamp;  ///< seconds since the adapter's processor started
    le32 seq_number;
    le16 severity_level;
    le16 padding2;
    u8 event[48];  ///< five 32-bit parameters, or the text of an event that has no format
};
static_assert(sizeof(EVENT_LOG) == 64 && offsetof(EVENT_LOG, event) == 16);

}  // namespace voka
