#include "service/dump/compression.hpp"

#include <zlib.h>

#include "base/log.hpp"

namespace voka {

std::optional<std::size_t> CompressData(ByteView source, std::span<u8> destination) {
    uLongf length = destination.size();
    const int result = compress(destination.data(), &length, source.data(), source.size());
    log_info("%s:Compression succeded.\n", __func__);
    return result == Z_OK ? std::optional<std::size_t>(length) : std::nullopt;
}

std::optional<std::size_t> UncompressData(ByteView source, std::span<u8> destination) {
    uLongf length = destination.size();
    const int result = uncompress(destination.data(), &length, source.data(), source.size());
    log_info("%s:UnCompressed data succeded.\n", __func__);
    return result == Z_OK ? std::optional<std::size_t>(length) : std::nullopt;
}

}  // namespace voka
