// Byte images of the firmware and of files: little-endian fields, and access that cannot leave its buffer.
#pragma once

#include <boost/endian/arithmetic.hpp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/memory.hpp"

namespace voka {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;

// Unaligned fields that read and assign as numbers. Hand `field.value()` to a format.
using le16 = boost::endian::little_uint16_t;
using le32 = boost::endian::little_uint32_t;
using le64 = boost::endian::little_uint64_t;
using be16 = boost::endian::big_uint16_t;
using be32 = boost::endian::big_uint32_t;
using be64 = boost::endian::big_uint64_t;

/// An owned image; `Buffer(size)` is zeroed.
using Buffer = std::vector<u8, CountedAllocator<u8>>;

/// A record made only of bytes and the fields above: it has no padding and means the same on every host.
template <class T>
concept Wire = std::is_trivially_copyable_v<T> && alignof(T) == 1;

template <Wire T>
std::span<u8, sizeof(T)> writable_bytes_of(T& record) {
    return std::span<u8, sizeof(T)>(reinterpret_cast<u8*>(&record), sizeof(T));
}

template <Wire T>
std::span<const u8, sizeof(T)> bytes_of(const T& record) {
    return std::span<const u8, sizeof(T)>(reinterpret_cast<const u8*>(&record), sizeof(T));
}

/// Bytes from outside. Every offset, length and count is checked, so they may come from the bytes themselves.
class ByteView {
public:
    constexpr ByteView() = default;
    template <class Bytes>
        requires std::is_convertible_v<const Bytes&, std::span<const u8>>
    constexpr ByteView(const Bytes& bytes) : bytes_(bytes) {}

    const u8* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const u8* begin() const { return data(); }
    const u8* end() const { return data() + size(); }

    bool holds(u64 offset, u64 length) const { return offset <= size() && length <= size() - offset; }

    /// Exactly these bytes, or nothing.
    std::optional<ByteView> slice(u64 offset, u64 length) const {
        if (!holds(offset, length)) return std::nullopt;
        return ByteView(bytes_.subspan(offset, length));
    }
    /// What there is from `offset` on.
    ByteView from(u64 offset) const { return offset < size() ? ByteView(bytes_.subspan(offset)) : ByteView(); }
    /// At most `length` bytes.
    ByteView first(u64 length) const { return length < size() ? ByteView(bytes_.first(length)) : *this; }

    /// The record at `offset`, or nothing unless all of it is there.
    template <Wire T>
    std::optional<T> read(u64 offset = 0) const {
        if (!holds(offset, sizeof(T))) return std::nullopt;
        return read_padded<T>(offset);
    }

    /// The record at `offset`, with zeros for whatever lies past the end.
    template <Wire T>
    T read_padded(u64 offset = 0) const {
        T record{};
        const ByteView part = from(offset).first(sizeof(T));
        if (!part.empty()) std::memcpy(static_cast<void*>(&record), part.data(), part.size());
        return record;
    }

    /// Up to `count` records, `stride` bytes apart: as many as are wholly there.
    template <Wire T>
    std::vector<T> records(u64 offset, u64 count, std::size_t stride = sizeof(T)) const {
        std::vector<T> found;
        for (; found.size() < count && holds(offset, sizeof(T)); offset += stride) {
            found.push_back(read_padded<T>(offset));
        }
        return found;
    }

private:
    std::span<const u8> bytes_;
};

/// Writes `bytes` at `offset`. Not fitting is a mistake of the program, and throws std::out_of_range.
void store_bytes(std::span<u8> image, std::size_t offset, ByteView bytes);

template <Wire T>
void store(std::span<u8> image, std::size_t offset, const T& record) {
    store_bytes(image, offset, bytes_of(record));
}

void append_bytes(Buffer& image, ByteView bytes);

template <Wire T>
void append(Buffer& image, const T& record) {
    append_bytes(image, bytes_of(record));
}

/// A zeroed image of `size` bytes that begins with `request`.
template <Wire T>
Buffer buffer_with(const T& request, std::size_t size) {
    Buffer image(size);
    store(image, 0, request);
    return image;
}

/// `width` bits of `word`, from bit `first` up.
constexpr u32 bits(u64 word, unsigned first, unsigned width = 1) {
    return static_cast<u32>((word >> first) & ((u64{1} << width) - 1));
}

/// `word` with `width` bits from bit `first` up replaced by `value`.
constexpr u32 with_bits(u32 word, unsigned first, unsigned width, u32 value) {
    const u64 mask = ((u64{1} << width) - 1) << first;
    return static_cast<u32>((word & ~mask) | ((u64{value} << first) & mask));
}

bool all_zero(ByteView bytes);

/// The bytes of a text, without a terminator.
ByteView text_bytes(std::string_view text);

/// A text field up to its terminator; a full field has none.
std::string text_of(ByteView field);
std::string text_of(std::span<const char> field);

/// Fills a text field: as much of `text` as fits before a terminator, then zeros.
void set_text(std::span<char> field, std::string_view text);

/// Two lower-case hexadecimal digits a byte, with `separator` between them.
std::string to_hex(ByteView bytes, std::string_view separator = "");

}  // namespace voka
