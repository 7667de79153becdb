#include "firmware/flash.hpp"

#include "base/log.hpp"
#include "firmware/catalogue.hpp"

namespace voka {
namespace {

// Statuses, and the additional statuses that go with them.
constexpr unsigned kCommandFailed = 1;
constexpr unsigned kCrcMismatch = 77;
constexpr unsigned kSignatureRefused = 23;
constexpr unsigned kInvalidSignature = 86;
constexpr unsigned kMissingSignature = 87;

/// A CRC mismatch ends the write of this component, and is no failure.
constexpr u32 kCrcExemptComponent = 23;

int logged_refusal(const char* command, const Reply& reply) {
    log_error("%s:Error in Writing ROM. status = %d and Addstatus = %d\n", command, reply.status,
              reply.additional_status);
    return static_cast<int>(reply.status);
}

}  // namespace

int ioctl_get_flash_component_details(const Mailbox& mailbox, FLASHROM_DETAILS_PARAMS& params) {
    FLASHROM_DETAILS_PARAMS payload = params;
    const Reply reply = VOKA_IssueIOCTL(mailbox, flashrom_read, writable_bytes_of(payload));
    if (reply.transport != kSuccess) return kFailed;
    if (reply.status != 0) return logged_refusal(__func__, reply);
    params = payload;
    return kSuccess;
}

int ioctl_upgrade_flash(const Mailbox& mailbox, u32 op_type, u32 offset, ByteView image, ChunkOffsets offsets) {
    for (std::size_t position = 0; position < image.size(); position += kFlashChunkSize) {
        const ByteView data = image.from(position).first(kFlashChunkSize);
        FLASHROM_CHUNK_PARAMS chunk{};
        chunk.op_code = position + data.size() == image.size() ? kFlashOperationFlash : kFlashOperationSave;
        chunk.op_type = op_type;
        chunk.data_buffer_size = static_cast<u32>(data.size());
        chunk.offset = offset;
        if (offsets == ChunkOffsets::advancing) {
            chunk.offset += static_cast<u32>(position);
            log_debug("%s:offset = %x\n", __func__, chunk.offset.value());
        }
        store_bytes(chunk.data_buffer, 0, data);

        const Reply reply = VOKA_IssueIOCTL(mailbox, flashrom_write, writable_bytes_of(chunk));
        if (reply.transport != kSuccess) return reply.transport;
        if (reply.status == 0) continue;

        const auto is = [&](unsigned status, unsigned additional_status) {
            return reply.status == status && reply.additional_status == additional_status;
        };
        if (is(kCommandFailed, kCrcMismatch) && op_type == kCrcExemptComponent) return kSuccess;
        if (is(kSignatureRefused, kMissingSignature)) return VOKA_STATUS_DIGITAL_SIGNATURE_MISSING;
        if (is(kSignatureRefused, kInvalidSignature)) return VOKA_STATUS_INVALID_DIGITAL_SIGNATURE;
        return logged_refusal(__func__, reply);
    }
    return kSuccess;
}

}  // namespace voka
