// The adapter as a field-replaceable unit: the content of its EEPROM, and its FFV name.

#include "firmware/wire/fru.hpp"

#include "adapter/handlers.hpp"
#include "frame/handler.hpp"
#include "frame/vpd.hpp"

namespace voka {
namespace {

struct FruBlock {
    const char* failure;
    u32 offset;
    u32 size;
    int first_segment;
    int segments;
};

constexpr FruBlock kFruBlocks[] = {{"Reading Block Zero Data Failed.", 0, 1024, 0, 9},
                                   {"Reading Block One Data Failed.", 1024, 256, 9, 2}};

Status VOKA_read_FRU_VPD(const Function& function, const FruBlock& block, Node& group) {
    const READ_FRU_EEPROM_PARAMS request{.Transfer_size = block.size, .EEPROM_offset = block.offset};
    Buffer payload = buffer_with(request, READ_FRU_EEPROM_PARAMS::kSize);
    if (const Status status = ioctl_read_fruvpd_data(function, payload); status != kSuccess) {
        log_error("%s:ioctl_read_fruvpd_data failed with status = %d\n", __func__, status);
        record(status);  // the client hears what the transport made of the answer
        return kFailed;
    }
    set_hex_segments(group, "FRUVPDData", block.first_segment, block.segments, payload);
    return kSuccess;
}

MANAGE_FFV_PARAMS request_to_write(std::string_view name) {
    MANAGE_FFV_PARAMS request{.flags = MANAGE_FFV_PARAMS::kWrite, .ffv_length = sizeof request.ffv_string};
    store_bytes(request.ffv_string, 0, text_bytes(name).first(request.ffv_length));
    return request;
}

}  // namespace

Status handle_fru_vpd_data(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    const auto function = Function::of_adapter(property);
    if (get_vx_type(property) == Chip::undetermined || !function) return kFailed;

    for (const FruBlock& block : kFruBlocks) {
        if (VOKA_read_FRU_VPD(*function, block, property.parent()) != kSuccess) {
            log_error("%s\n", block.failure);
            return kFailed;
        }
    }
    return answer_cached(property, value);
}

Status handle_FFVName(Node& property, Value& value, Operation operation) {
    const bool setting = operation == Operation::set;
    if (vm_flag && setting) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    if (vm_flag) value = kNotAvailable;
    const Chip chip = get_vx_type(property);
    const auto function = Function::of_adapter(property);
    if (!function || chip == Chip::undetermined) return kFailed;
    if (is_vx(chip)) return setting ? fail(VOKA_STATUS_FFV_NOT_SUPPORTED) : answer(property, value, kNotAvailable);
    // A replayed configuration may come from an adapter that had no name to show.
    if (setting && value == kNotAvailable) return fail(VOKA_STATUS_API_INVALID_VALUE);

    MANAGE_FFV_PARAMS ffv = setting ? request_to_write(value) : MANAGE_FFV_PARAMS{};
    const Status status = ioctl_ffv_params(*function, ffv);
    if (status == VOKA_STATUS_NOT_SUPPORTED) answer(property, value, kNotAvailable);
    if (status != kSuccess) {
        explain_refusal(status, VOKA_STATUS_FAILED);
        return kFailed;
    }
    return setting ? kSuccess : answer(property, value, text_of(ByteView(ffv.ffv_string).first(ffv.ffv_length)));
}

}  // namespace voka
