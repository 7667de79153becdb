#include "service/transfer.hpp"

#include <algorithm>

namespace voka {

Status Transfer::run(const Step& step, const Sink& sink) const {
    for (u32 offset = 0; offset < total || extent == Extent::open;) {
        const u32 left = total - offset;
        const Piece piece{offset, extent == Extent::known ? std::min(left, piece_size) : piece_size};
        const Delivery delivery = step(piece);
        if (delivery.status != kSuccess) return delivery.status;
        const u32 most = surplus == Surplus::kept ? left : std::min(piece.count, left);
        if (delivery.count > most || (delivery.count == 0 && !delivery.last)) {
            return fail(failure);
        }

        if (sink) {
            const auto bytes = delivery.data.slice(0, u64{delivery.count} * unit_size);
            if (!bytes) return fail(failure);
            if (const Status status = sink(*bytes); status != kSuccess) return status;
        }
        if (delivery.last) break;
        offset += delivery.count;
    }
    return kSuccess;
}

Transfer::Sink appending_to(Buffer& buffer) {
    return [&buffer](ByteView bytes) {
        append_bytes(buffer, bytes);
        return kSuccess;
    };
}

}  // namespace voka
