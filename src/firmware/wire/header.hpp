// The 16 bytes before the payload of every command. The answer's header replaces the request's.
#pragma once

#include "base/bytes.hpp"

namespace voka {

struct IOCTL_REQUEST_HEADER {
    u8 opcode;
    u8 subsystem;
    u8 port_number;
    u8 domain;
    le32 timeout;  ///< seconds
    le32 request_length;
    u8 version;
    u8 reserved;
    le16 pfnumber;  ///< ten bits; the six above them, vhnumber, stay 0
};
static_assert(sizeof(IOCTL_REQUEST_HEADER) == 16);

struct IOCTL_RESPONSE_HEADER {
    u8 opcode;
    u8 subsystem;
    u8 reserved0;
    u8 domain;
    u8 status;
    le16 additional_status;
    u8 reserved1;
    le32 response_length;
    le32 actual_response_length;  ///< what the firmware has, or needs, for its whole answer
};
static_assert(sizeof(IOCTL_RESPONSE_HEADER) == sizeof(IOCTL_REQUEST_HEADER));

inline constexpr std::size_t kMailboxHeaderSize = sizeof(IOCTL_REQUEST_HEADER);

}  // namespace voka
