#include "sim/model/mailbox.hpp"

#include <algorithm>
#include <stdexcept>

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr std::size_t kWordSize = 4;
constexpr std::uint32_t kFrameMark = 0x3c27;
constexpr std::uint32_t kPolynomial = 0x1edc6f41;
/// The mark, the word with count and routing id, and the CRC.
constexpr std::size_t kFramingWords = 3;

std::size_t words_for(std::size_t bytes) {
    return (bytes + kWordSize - 1) / kWordSize;
}

Words words_of(const Image& image) {
    Words words(image.size() / kWordSize);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = image.u32(i * kWordSize);
    return words;
}

void require(bool holds, const char* otherwise) {
    if (!holds) throw std::out_of_range(otherwise);
}

}  // namespace

std::uint32_t mailbox_crc(std::span<const std::uint32_t> words) {
    std::uint32_t crc = 0xffffffff;
    for (const std::uint32_t word : words) {
        crc ^= word;
        for (int bit = 0; bit < 32; ++bit) crc = (crc >> 31) != 0 ? crc << 1 ^ kPolynomial : crc << 1;
    }
    return ~crc;
}

Frame unpack_frame(const Image& words) {
    require(words.u32(0) == kFrameMark, "a mailbox frame lacks its mark");
    const std::size_t count = words.u16(4);
    const Words all = words_of(words);
    require(all.size() == count + kFramingWords, "a mailbox frame has the wrong word count");
    require(all.back() == mailbox_crc(std::span(all).first(all.size() - 1)), "a mailbox frame has the wrong CRC");

    Frame frame{words.u16(6), Image(words.bytes(2 * kWordSize, count * kWordSize))};
    require(count == words_for(kHeaderSize + frame.command.u32(8)),
            "a mailbox frame and its header disagree on the length");
    return frame;
}

Image pack_answer(Image answer, const MailboxBehaviour& behaviour) {
    answer.resize(words_for(answer.size()) * kWordSize);
    const Words data = words_of(answer);

    std::vector<Words> segments;
    for (std::size_t offset = 0; offset < data.size(); offset += behaviour.segment_words) {
        const auto part = std::span(data).subspan(offset, std::min(behaviour.segment_words, data.size() - offset));
        Words segment{static_cast<std::uint32_t>(part.size()), static_cast<std::uint32_t>(offset)};
        for (const std::uint32_t word : part) segment.push_back(word);
        segment.push_back(mailbox_crc(segment));
        segments.push_back(std::move(segment));
    }
    if (behaviour.edit_segments) behaviour.edit_segments(segments);

    Image stream;
    for (const Words& segment : segments)
        for (const std::uint32_t word : segment) stream.put_u32(stream.size(), word);
    return stream;
}

}  // namespace voka::sim
