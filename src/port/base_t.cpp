#include "port/base_t.hpp"

#include "firmware/wire/phy.hpp"
#include "frame/handler.hpp"
#include "frame/host_facts.hpp"
#include "port/handlers.hpp"
#include "tree/validate.hpp"

namespace voka {
namespace {

using Clock = std::chrono::system_clock;
using Stats = GET_10GBASET_STATS_PARAMS;
using StatsV1 = GET_10GBASET_STATS_PARAMS_V1::Response;

std::string as_hex(u32 word) {
    return format("0x%x", word);
}
std::string as_signed(u32 word) {
    return decimal(static_cast<std::int32_t>(word));
}
std::string as_unsigned(u32 word) {
    return decimal(word);
}

struct Statistic {
    const char* name;
    le32 Stats::*field;
    std::string (*text)(u32);
};
constexpr Statistic kStatistics[] = {
    {"10GBaseTDiagStatus", &Stats::status, as_hex},
    {"Temperature", &Stats::temperature, as_signed},
    {"PairASNR", &Stats::PairASNR, as_hex},
    {"PairBSNR", &Stats::PairBSNR, as_hex},
    {"PairCSNR", &Stats::PairCSNR, as_hex},
    {"PairDSNR", &Stats::PairDSNR, as_hex},
    {"TimeSinceLinkHigh", &Stats::LinkTimeHi, as_signed},
    {"TimeSinceLinkLow", &Stats::LinkTimeLo, as_signed},
    {"AverageMSEPairA", &Stats::PairAAvgMSE, as_signed},
    {"AverageMSEPairB", &Stats::PairBAvgMSE, as_signed},
    {"AverageMSEPairC", &Stats::PairCAvgMSE, as_signed},
    {"AverageMSEPairD", &Stats::PairDAvgMSE, as_signed},
    {"LDPCFrameHigh", &Stats::LDPCFrameErrsHi, as_unsigned},
    {"LDPCFrameLow", &Stats::LDPCFrameErrsLo, as_unsigned},
    {"PHYCRC8High", &Stats::PHYCRC8ErrsHi, as_unsigned},
    {"PHYCRC8Low", &Stats::PHYCRC8ErrsLo, as_unsigned},
    {"MDIPLLEventCounter", &Stats::MDIPLLEventCtr, as_signed},
    {"10GEMIEventCounter", &Stats::EMI10GEventCtr, as_signed},
};

struct Fetch {
    bool is_current() const { return time && generation == voka_glob.generation && is_fresh(Clock::now() - *time); }

    std::optional<Clock::time_point> time;
    unsigned generation = 0;
};

Fetch& last_fetch(const Function& function) {
    static std::array<std::array<Fetch, kMaxPorts>, kMaxAdapters> fetches;
    return fetches.at(function.adapter->instance()).at(function.port);
}

/// Without statistics, every property shows "N/A".
void VOKA_update_10GbaseT_properties(Node& group, const StatsV1* stats) {
    const auto frames = [stats] { return u64{stats->PHYFrameCtrHi} << 32 | stats->common.PHYFrameCtr; };
    set_prop_val(group, "PHYFrameCounter", stats != nullptr ? decimal(frames()) : kNotAvailable);
    for (const auto& [name, field, text] : kStatistics) {
        set_prop_val(group, name, stats != nullptr ? text(stats->common.*field) : kNotAvailable);
    }
}

Status read_stats_v1(const Function& function, StatsV1& stats) {
    return ioctl_get_baseT_stats_v1(function, GET_10GBASET_STATS_PARAMS_V1::Request{.phy_addr = function.port}, stats);
}

/// In the newest version that the PHY has; 149 when it has none.
Status read_stats(const Function& function, Node& group, StatsV1& stats) {
    if (iequals(cached(group, "IsClearCountersSupported"), "True")) {
        const Status status = read_stats_v1(function, stats);
        if (status != VOKA_STATUS_NOT_SUPPORTED) return status;
    }
    stats = {};
    return ioctl_get_baseT_stats(function, PHY_ADDRESS{function.port}, stats.common);
}

Status get_nvp_value(const Function& function, Node& property, Value& value) {
    if (vm_flag) return refuse_on_vm(value);
    const Chip chip = function.chip();
    if (chip == Chip::undetermined) return kFailed;
    if (chip == Chip::vx2) return answer(property, value, kNotAvailable);

    le32 nvpvalue{};
    switch (ioctl_get_nvp_value(function, PHY_ADDRESS{function.port}, nvpvalue)) {
    case kSuccess: return answer(property, value, as_signed(nvpvalue));
    case VOKA_STATUS_NOT_SUPPORTED: return answer(property, value, kNotAvailable);
    default: return fail(VOKA_STATUS_GET_10BASET_NVPVALUE);
    }
}

Status set_nvp_value(const Function& function, Node& property, const Value& value) {
    Value current;
    if (get_nvp_value(function, property, current) != kSuccess) return kFailed;
    if (iequals(value, current)) return kSuccess;

    const auto number = integer_of(property, value);
    if (!number) return kFailed;
    if (*number < 0) return refuse_text(VOKA_STATUS_INVALID_VALUE, property.descriptor().rule);
    const SET_10GBASET_NVPVALUE_PARAMS request{.phy_addr = function.port, .nvpvalue = static_cast<u32>(*number)};
    return ioctl_set_nvp_value.send(function, request) == kSuccess ? kSuccess : fail(VOKA_STATUS_SET_BASET_NVPVALUE);
}

}  // namespace

void VOKA_update_is_clear_counter(const Function& function, Node& port) {
    StatsV1 probe{};
    const char* supported =
        function.chip() == Chip::zephrin ? true_false(read_stats_v1(function, probe) == kSuccess) : kNotAvailable;
    set_prop_val(port, "BaseT10G/IsClearCountersSupported", supported);
}

Status handle_10GbaseT_properties(Node& property, Value& value, Operation) {
    const auto function = Function::serving(property);
    const Chip chip = get_vx_type(property);
    if (!function || chip == Chip::undetermined) return kFailed;

    Node& group = property.parent();
    if (chip == Chip::vx2 || chip == Chip::pellion) {
        VOKA_update_10GbaseT_properties(group, nullptr);
    } else if (Fetch& fetch = last_fetch(*function); !fetch.is_current()) {
        StatsV1 stats{};
        const Status status = read_stats(*function, group, stats);
        if (status != kSuccess && status != VOKA_STATUS_NOT_SUPPORTED) return fail(VOKA_STATUS_GET_BASET_STATS);
        VOKA_update_10GbaseT_properties(group, status == kSuccess ? &stats : nullptr);
        fetch = {Clock::now(), voka_glob.generation};
    }
    return answer_cached(property, value);
}

Status handle_over_temperature(Node& property, Value& value, Operation) {
    const Chip chip = get_vx_type(property);
    if (chip == Chip::undetermined) return kFailed;
    if (chip == Chip::vx2) return answer(property, value, kNotAvailable);
    // The counter is the NIC driver's, so a port that no NIC function serves has none to show; another port's
    // interface must not stand in for it.
    const auto nic = Function::nic_beside(property);
    if (!nic) return answer(property, value, kNotAvailable);
    VOKA_get_over_temperature(*nic, property.parent());
    return answer_cached(property, value);
}

Status handle_10baseT_nvpvalue(Node& property, Value& value, Operation operation) {
    const auto function = Function::serving(property);
    if (!function) return kFailed;
    return operation == Operation::get ? get_nvp_value(*function, property, value)
                                       : set_nvp_value(*function, property, value);
}

}  // namespace voka
