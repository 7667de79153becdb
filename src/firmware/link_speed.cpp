#include "firmware/link_speed.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace voka {
namespace {

constexpr unsigned kMbpsByCode[] = {0, 10, 100, 1'000, 10'000, 20'000, 25'000, 40'000, 100'000};

struct Unit {
    const char* name;
    unsigned mbps;
};
constexpr Unit kMegabit{"Mb", 1};
constexpr Unit kGigabit{"Gb", 1000};

// The locale of the hosting process must not choose the decimal point.
std::string with_one_decimal(float number) {
    char digits[std::numeric_limits<float>::max_exponent10 + 4];
    return {digits, std::to_chars(digits, std::end(digits), number, std::chars_format::fixed, 1).ptr};
}

}  // namespace

unsigned link_speed_mbps(unsigned code) {
    return code < std::size(kMbpsByCode) ? kMbpsByCode[code] : 0;
}

std::string speed_text(u32 mbps, u32 percent) {
    const u64 hundredths = u64{mbps} * percent;
    if (hundredths == 0) return kLinkDown;

    const Unit& unit = hundredths / 100 < kGigabit.mbps ? kMegabit : kGigabit;
    const unsigned per_unit = 100 * unit.mbps;
    if (hundredths % per_unit == 0) return std::to_string(hundredths / per_unit) + unit.name;
    return with_one_decimal(static_cast<float>(static_cast<double>(hundredths) / per_unit)) + unit.name;
}

std::string fcoe_speed_text(unsigned code, u32 percent) {
    const unsigned mbps = link_speed_mbps(code);
    if (percent == 0 || mbps == 0) return speed_text(mbps);

    // Below 1 Gbit/s a share stays in Mbit/s, however large.
    const u64 hundredths_of_megabits = u64{mbps} * percent;
    if (mbps < kGigabit.mbps) {
        if (hundredths_of_megabits % 100 == 0) return std::to_string(hundredths_of_megabits / 100) + kMegabit.name;
        return with_one_decimal(static_cast<float>(hundredths_of_megabits) / 100) + kMegabit.name;
    }
    const u64 hundredths = hundredths_of_megabits / kGigabit.mbps;  // of a Gbit/s
    if (hundredths % 100 == 0) return std::to_string(hundredths / 100) + kGigabit.name;
    if (hundredths < 100 || mbps == kGigabit.mbps) return std::to_string(hundredths * 10) + kMegabit.name;
    return with_one_decimal(static_cast<float>(hundredths) / 100) + kGigabit.name;
}

std::optional<u32> speed_mbps(std::string_view text) {
    if (text == kLinkDown) return 0;
    for (const Unit& unit : {kMegabit, kGigabit}) {
        if (text.ends_with(unit.name)) return scaled_decimal(text.substr(0, text.rfind(unit.name)), unit.mbps);
    }
    return std::nullopt;
}

std::optional<u32> scaled_decimal(std::string_view text, unsigned unit) {
    const char* const end = text.data() + text.size();
    double number = 0;
    const auto parsed = std::from_chars(text.data(), end, number, std::chars_format::fixed);
    if (parsed.ec != std::errc{} || parsed.ptr != end) return std::nullopt;

    const double scaled = std::round(number * unit);
    if (std::isnan(scaled) || scaled < 0 || scaled > std::numeric_limits<u32>::max()) return std::nullopt;
    return static_cast<u32>(scaled);
}

}  // namespace voka
