// A function's vital product data (opcode 91).
#pragma once

#include "base/bytes.hpp"

namespace voka {

inline constexpr std::size_t kVpdPayloadSize = 1032;
/// The data, with which the answer begins.
inline constexpr std::size_t kVpdSize = 1024;

enum class VpdFunctionType : u8 { nic, iscsi };

/// The request of header version 0. That of version 1 is all zeros.
struct COMMON_GET_VPD_DATA_PARAMS {
    le16 function_num;
    VpdFunctionType function_type;
    u8 vf;
    le32 rsvd0;
};
static_assert(sizeof(COMMON_GET_VPD_DATA_PARAMS) == 8);

}  // namespace voka
