// The DMA test: a pattern goes from host memory to the adapter's and back.
#include <chrono>

#include "firmware/wire/diagnostics.hpp"
#include "frame/handler.hpp"
#include "service/diagnostics/traffic.hpp"
#include "service/handlers.hpp"

namespace voka {
namespace {

using DmaTest = IOCTL_LOWLEVEL_HOST_DDR_DMA_PARAMS;

/// Only whole patterns are moved.
DmaTest::Request request_for(u64 pattern, u32 byte_count) {
    DmaTest::Request request{.pattern = pattern, .byte_count = byte_count - byte_count % u32{sizeof pattern}};
    for (std::size_t offset = 0; offset < request.byte_count; offset += sizeof pattern) {
        store(request.send_buffer, offset, request.pattern);
    }
    return request;
}

std::optional<TrafficResult> repeat(const Mailbox& mailbox, const DmaTest::Request& request, u32 loop_count) {
    const ByteView sent = ByteView(request.send_buffer).first(request.byte_count);
    TrafficResult result{loop_count};
    const auto start = std::chrono::steady_clock::now();
    for (u32 loop = 0; loop < loop_count; ++loop) {
        DmaTest::Response answer{};
        if (ioctl_ddr_dma_test(mailbox, request, answer) != kSuccess) return std::nullopt;
        if (!std::equal(sent.begin(), sent.end(), answer.recv_buffer)) ++result.receive_errors;
        if (answer.send_error != 0) ++result.send_errors;
    }

    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    log_info("Time elapsed - gettimeofday() is %f milliseconds\n", elapsed.count());
    result.time = static_cast<u64>(elapsed.count());
    return result;
}

}  // namespace

Status do_HostToDDRDMATest(Call& call) {
    const Chip chip = get_vx_type(call.context);
    if (chip == Chip::undetermined) return kFailed;
    if (chip == Chip::pellion) return fail(VOKA_STATUS_NOT_SUPPORTED_FOR_PELLION);
    const auto function = Function::about_adapter(call.context);
    if (!function) return kFailed;

    const auto pattern = pattern_of(call["Pattern"]);
    if (!pattern) return kFailed;
    const auto byte_count = call.integer("ByteCount");
    const auto loop_count = call.integer("LoopCount");
    if (!byte_count || !loop_count) return kFailed;

    const auto result = repeat(*function, request_for(*pattern, *byte_count), *loop_count);
    show_result(call.context, result.value_or(TrafficResult{}));
    return result ? kSuccess : fail(VOKA_STATUS_DDR_DMA_TEST);
}

}  // namespace voka
