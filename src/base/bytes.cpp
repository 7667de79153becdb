#include "base/bytes.hpp"

#include <algorithm>
#include <stdexcept>

namespace voka {

void store_bytes(std::span<u8> image, std::size_t offset, ByteView bytes) {
    if (!ByteView(image).holds(offset, bytes.size())) throw std::out_of_range("write past the end of an image");
    std::copy(bytes.begin(), bytes.end(), image.data() + offset);
}

void append_bytes(Buffer& image, ByteView bytes) {
    const std::size_t end = image.size();
    image.resize(end + bytes.size());
    store_bytes(image, end, bytes);
}

bool all_zero(ByteView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](u8 byte) { return byte == 0; });
}

ByteView text_bytes(std::string_view text) {
    return std::span(reinterpret_cast<const u8*>(text.data()), text.size());
}

std::string text_of(ByteView field) {
    return {field.begin(), std::find(field.begin(), field.end(), 0)};
}

std::string text_of(std::span<const char> field) {
    return text_of(text_bytes({field.data(), field.size()}));
}

void set_text(std::span<char> field, std::string_view text) {
    std::fill(field.begin(), field.end(), '\0');
    text.copy(field.data(), field.size() - 1);
}

std::string to_hex(ByteView bytes, std::string_view separator) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const u8 byte : bytes) {
        if (!text.empty()) text += separator;
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

}  // namespace voka
