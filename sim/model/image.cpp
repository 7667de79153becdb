#include "sim/model/image.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace voka::sim {

// Between types that differ, the copy would go byte by byte.
Image::Image(std::string_view bytes) {
    const auto* const first = reinterpret_cast<const std::uint8_t*>(bytes.data());
    bytes_.assign(first, first + bytes.size());
}

std::span<const std::uint8_t> Image::field(std::size_t offset, std::size_t width) const {
    if (offset > size() || width > size() - offset)
        throw std::out_of_range(printed("no %zu bytes at offset %zu of %zu", width, offset, size()));
    return std::span(bytes_).subspan(offset, width);
}

std::span<std::uint8_t> Image::room(std::size_t offset, std::size_t width) {
    if (offset + width > size()) resize(offset + width);
    return std::span(bytes_).subspan(offset, width);
}

std::uint64_t Image::number(std::size_t offset, std::size_t width) const {
    std::uint64_t value = 0;
    for (const auto bytes = field(offset, width); width > 0; --width) value = value << 8 | bytes[width - 1];
    return value;
}

void Image::put_number(std::size_t offset, std::size_t width, std::uint64_t value) {
    for (std::uint8_t& byte : room(offset, width)) {
        byte = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

std::uint8_t Image::u8(std::size_t offset) const {
    return field(offset, 1)[0];
}
std::uint16_t Image::u16(std::size_t offset) const {
    return static_cast<std::uint16_t>(number(offset, 2));
}
std::uint32_t Image::u32(std::size_t offset) const {
    return static_cast<std::uint32_t>(number(offset, 4));
}
std::uint64_t Image::u64(std::size_t offset) const {
    return number(offset, 8);
}

std::string Image::text(std::size_t offset, std::size_t width) const {
    const auto bytes = field(offset, width);
    return {bytes.begin(), std::find(bytes.begin(), bytes.end(), 0)};
}

Bytes Image::bytes(std::size_t offset, std::size_t count) const {
    const auto bytes = field(offset, count);
    return {bytes.begin(), bytes.end()};
}

std::string Image::hex() const {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes_) text += {kDigits[byte / 16U], kDigits[byte % 16U]};
    return text;
}

void Image::put_text(std::size_t offset, std::size_t width, std::string_view text) {
    fill(offset, width, 0);
    std::copy_n(text.begin(), std::min(width, text.size()), room(offset, width).begin());
}

void Image::put_bytes(std::size_t offset, std::span<const std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), room(offset, bytes.size()).begin());
}

void Image::fill(std::size_t offset, std::size_t count, std::uint8_t value) {
    std::fill_n(room(offset, count).begin(), count, value);
}

std::string printed(const char* format, ...) {
    char* buffer = nullptr;
    va_list arguments;
    va_start(arguments, format);
    const int length = vasprintf(&buffer, format, arguments);
    va_end(arguments);
    if (length < 0) throw std::bad_alloc();
    std::string text(buffer, static_cast<std::size_t>(length));
    std::free(buffer);
    return text;
}

}  // namespace voka::sim
