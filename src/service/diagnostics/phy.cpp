// The tests that a 10GBASE-T PHY runs on itself and on its cable.
#include "firmware/wire/phy.hpp"
#include "firmware/wire/diagnostics.hpp"
#include "frame/handler.hpp"
#include "service/handlers.hpp"

namespace voka {
namespace {

constexpr u32 kCrossTalk = 5;
constexpr Named kSelfTests[] = {{1, "Noise"}, {2, "NonLinear"}, {kCrossTalk, "CrossTalk"}};
constexpr Named kPairs[] = {{0, "PairA"}, {1, "PairB"}, {2, "PairC"}, {3, "PairD"}};

constexpr unsigned kPairResultWidth = 4;
constexpr u32 kGoodWithoutLength = 1;
constexpr u64 kLengthScale = 10;

}  // namespace

Status do_RunTDR(Call& call) {
    const auto function = Function::serving(call.context);
    if (!function) return kFailed;

    RUN_TDR_PARAMS::Response cable{};
    if (ioctl_run_tdr_test(*function, RUN_TDR_PARAMS::Request{function->port}, cable) != kSuccess) {
        return fail(VOKA_STATUS_RUN_TDR_TEST_FAILED);
    }
    for (const auto& [pair, name] : kPairs) {
        const u32 result = bits(cable.PairStatus, pair * kPairResultWidth, kPairResultWidth);
        set_prop_val(call.context, format("%sResult", name), result);
        if (result == kGoodWithoutLength) continue;
        set_prop_val(call.context, format("%sLengthEstimation", name), cable.PairLen[pair] * kLengthScale);
    }
    set_prop_val(call.context, "NVPUsed", cable.NVPUsed);
    return kSuccess;
}

Status do_SelfTest(Call& call) {
    const auto function = Function::serving(call.context);
    const auto type = call.code("TestType", kSelfTests);
    if (!function || !type) return kFailed;
    if (*type == kCrossTalk && !call.given("TargetCable")) return fail(VOKA_STATUS_TGTCABLE_NEED);

    const auto source = call.code("SourceCable", kPairs);
    const auto target = *type == kCrossTalk ? call.code("TargetCable", kPairs) : 0U;
    if (!source || !target) return kFailed;

    const RUN_10GBASET_SELFTEST_PARAMS::Request request{function->port, *type, *source, *target};
    RUN_10GBASET_SELFTEST_PARAMS::Response answer{};
    if (ioctl_run_selftest(*function, request, answer) != kSuccess) return fail(VOKA_STATUS_SELF_TEST_FAILED);
    return set_prop_val(call.context, "SelfTestResult", answer.result);
}

Status do_ClearCounters(Call& call) {
    if (get_vx_type(call.context) != Chip::zephrin) return fail(VOKA_STATUS_CLR_COUNTERS_NOT_SUPPORTED);
    const auto supported = read_property(call.context, "IsClearCountersSupported");
    const auto function = Function::serving(call.context);
    if (!supported || !function) return kFailed;
    if (!iequals(*supported, "True")) return fail(VOKA_STATUS_CLR_COUNTERS_NOT_SUPPORTED);

    const GET_10GBASET_STATS_PARAMS_V1::Request request{.phy_addr = function->port, .CTR = 1};
    const Status status = ioctl_get_baseT_stats_v1.send(*function, request);
    if (status != kSuccess) explain_refusal(status, VOKA_STATUS_FAILED);
    return status;
}

}  // namespace voka
