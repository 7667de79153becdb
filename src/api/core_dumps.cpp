// For clients that read core dump files.
#include "api/guard.hpp"
#include "service/dump/compression.hpp"
#include "voka/backend_api.h"

int UncompressData(const unsigned char* source, int source_length, unsigned char* destination, int destination_size) {
    constexpr int kNoData = -1;
    if (source == nullptr || source_length < 0 || destination == nullptr || destination_size < 0) return kNoData;
    return voka::guarded(kNoData, [&] {
        const auto length =
            voka::UncompressData(std::span(source, source_length), {destination, destination + destination_size});
        return length ? static_cast<int>(*length) : kNoData;
    });
}
