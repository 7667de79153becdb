// The compressed form of a dump segment's data: one zlib stream.
#pragma once

#include <optional>
#include <span>

#include "base/bytes.hpp"

namespace voka {

/// The room that a stream of `length` bytes is given. A stream of nothing, whose one block is not counted, does not
/// fit.
constexpr std::size_t GetMaxCompressedLen(std::size_t length) {
    constexpr std::size_t kBlockSize = 16384;
    constexpr std::size_t kBlockOverhead = 5;
    constexpr std::size_t kStreamOverhead = 6;
    return length + kStreamOverhead + (length + kBlockSize - 1) / kBlockSize * kBlockOverhead;
}

/// The length of the stream; nothing when it does not fit.
std::optional<std::size_t> CompressData(ByteView source, std::span<u8> destination);

/// The length of the data; nothing when the stream is damaged or they do not fit. Bytes may follow the stream.
std::optional<std::size_t> UncompressData(ByteView source, std::span<u8> destination);

}  // namespace voka
