#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace voka::sim {

using Bytes = std::vector<std::uint8_t>;

/// Little-endian bytes, addressed by offset. Reading past the end throws std::out_of_range; writing
/// past it makes the image longer.
class Image {
public:
    Image() = default;
    /// That many zero bytes.
    explicit Image(std::size_t size) : bytes_(size) {}
    explicit Image(Bytes bytes) : bytes_(std::move(bytes)) {}
    explicit Image(std::string_view bytes);

    std::size_t size() const { return bytes_.size(); }
    void resize(std::size_t size) { bytes_.resize(size); }

    std::uint8_t u8(std::size_t offset) const;
    std::uint16_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
    std::uint64_t u64(std::size_t offset) const;
    /// The field up to its terminator, or all of it.
    std::string text(std::size_t offset, std::size_t width) const;
    Bytes bytes(std::size_t offset, std::size_t count) const;
    const Bytes& bytes() const { return bytes_; }
    /// Two lower-case digits for each byte.
    std::string hex() const;
    /// The bytes as a file or a message holds them.
    std::string string() const { return {reinterpret_cast<const char*>(bytes_.data()), size()}; }

    // Each keeps the low bits of the value.
    void put_u8(std::size_t offset, std::uint64_t value) { put_number(offset, 1, value); }
    void put_u16(std::size_t offset, std::uint64_t value) { put_number(offset, 2, value); }
    void put_u32(std::size_t offset, std::uint64_t value) { put_number(offset, 4, value); }
    void put_u64(std::size_t offset, std::uint64_t value) { put_number(offset, 8, value); }
    /// Pads with zeros. Text that fills the field has no terminator.
    void put_text(std::size_t offset, std::size_t width, std::string_view text);
    void put_bytes(std::size_t offset, std::span<const std::uint8_t> bytes);
    void fill(std::size_t offset, std::size_t count, std::uint8_t value);

    bool operator==(const Image&) const = default;

private:
    std::span<const std::uint8_t> field(std::size_t offset, std::size_t width) const;
    std::span<std::uint8_t> room(std::size_t offset, std::size_t width);
    std::uint64_t number(std::size_t offset, std::size_t width) const;
    void put_number(std::size_t offset, std::size_t width, std::uint64_t value);

    Bytes bytes_;
};

/// What printf would print.
[[gnu::format(printf, 1, 2)]] std::string printed(const char* format, ...);

}  // namespace voka::sim
