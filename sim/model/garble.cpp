#include "sim/model/garble.hpp"

#include <algorithm>
#include <array>

namespace voka::sim {
namespace {

/// Counts and lengths mostly stand within this many bytes of an answer's start.
constexpr std::size_t kHeadSize = 32;
constexpr std::size_t kMostFields = 6;
constexpr std::size_t kLongestText = 600;

void remove_terminators(Image& answer, std::size_t offset, std::size_t count) {
    for (const std::size_t end = std::min(answer.size(), offset + count); offset < end; ++offset)
        if (answer.u8(offset) == 0) answer.put_u8(offset, 'A');
}

}  // namespace

// SplitMix64: unlike the standard distributions, it is the same with every compiler.
std::uint64_t Garbler::next() {
    std::uint64_t value = state_ += 0x9e3779b97f4a7c15;
    value = (value ^ value >> 30) * 0xbf58476d1ce4e5b9;
    value = (value ^ value >> 27) * 0x94d049bb133111eb;
    return value ^ value >> 31;
}

std::uint64_t Garbler::awkward_number(std::size_t size) {
    const auto numbers =
        std::to_array<std::uint64_t>({0, 1, 0x7f, 0x80, 0xff, 0x100, 0x7fff, 0xffff, 0x10000, 0x7fffffff, 0x80000000,
                                      0xffffffff, size - 1, size + 1, below(kHeadSize), next()});
    return numbers.at(below(numbers.size()));
}

void Garbler::damage_field(Image& answer) {
    const std::size_t size = answer.size();
    const std::size_t offset = below(below(2) == 0 ? std::min(size, kHeadSize) : size);
    const std::uint64_t number = awkward_number(size);
    switch (below(4)) {
    case 0: return answer.put_u8(offset, number);
    case 1: return answer.put_u16(offset - offset % 2, number);
    case 2: return answer.put_u32(offset - offset % 4, number);
    default: return remove_terminators(answer, offset, below(kLongestText));
    }
}

void Garbler::damage(Request& request) {
    if (below(2) == 0) return;
    const std::size_t size = request.payload.size();
    request.answer.resize(size);
    switch (below(8)) {
    case 0: return request.needs(awkward_number(size));
    case 1: return request.answer.fill(0, size, 0xff);
    case 2: return remove_terminators(request.answer, 0, size);
    default:
        for (std::size_t count = 1 + below(kMostFields); count > 0 && size > 0; --count) damage_field(request.answer);
    }
}

void Garbler::damage_segments(std::vector<Words>& segments) {
    constexpr std::size_t kPrefixWords = 2;  // the length and the offset
    constexpr std::size_t kHeaderWords = kHeaderSize / 4;
    if (below(8) != 0) return;
    for (Words& segment : segments) {
        if (segment.size() <= kPrefixWords || segment[1] != 0) continue;
        const std::size_t kept = std::min<std::size_t>(below(kHeaderWords), segment[0]);
        segment.resize(kPrefixWords + kept);
        segment[0] = static_cast<std::uint32_t>(kept);
        segment.push_back(mailbox_crc(segment));
        return;
    }
}

}  // namespace voka::sim
