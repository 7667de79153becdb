// The byte code of the register-dump programs: the layout of an image and of an instruction, and an assembler.
#pragma once

#include <algorithm>
#include <array>

#include "base/bytes.hpp"

namespace voka::cdbc {

// An image is 32-bit words: sixteen registers, then variables and code, all addressed by their index.
inline constexpr u32 CDBC_REG_RESULT = 0;
inline constexpr u32 CDBC_REG_LENGTH = 8;  ///< the bytes wanted from this run
inline constexpr u32 CDBC_REG_OFST = 9;    ///< where they lie in the segment; every dump advances it
inline constexpr u32 CDBC_REG_INSTANCE = 11;
inline constexpr u32 CDBC_REG_CONTEXT = 12;  ///< and 13, for the high half; the first that a program cannot write
inline constexpr u32 CDBC_REG_FLAGS = 14;
inline constexpr u32 CDBC_REG_PC = 15;
inline constexpr u32 kFirstVariable = 16;

// The flags that a compare leaves, which are also the conditions of a jump.
inline constexpr u32 kAlways = 0;
inline constexpr u32 kEqual = 1;
inline constexpr u32 kAbove = 2;
inline constexpr u32 kBelow = 4;
inline constexpr u32 kAllFlags = kEqual | kAbove | kBelow;

enum class Op : u8 {
    nop = 0,
    move = 1,
    read8 = 8,
    read16 = 9,
    read32 = 10,
    write8 = 12,
    write16 = 13,
    write32 = 14,
    dump = 16,
    jump = 17,
    add = 18,
    sub = 19,
    mul = 20,
    div = 21,
    mod = 22,
    bit_and = 23,
    bit_or = 24,
    bit_not = 25,
    bit_xor = 26,
    compare = 27,
    call = 28,
    stall = 29,
    ret = 30,
};

/// Ends a subroutine, or the program.
inline constexpr u32 kStop = static_cast<u32>(Op::ret);

/// What an operand stands for. Only a move knows `move_out`.
enum class Mode : u8 { immediate, in_register, in_variable, move_out };

/// An instruction takes 0 for configuration space too.
enum class Domain : u8 { config = 1, csr = 2, doorbell = 3 };

struct Instruction {
    u32 word;

    constexpr u32 opcode() const { return bits(word, 0, 8); }
    /// A register; for a jump, its conditions.
    constexpr u32 target() const { return bits(word, 8, 4); }
    constexpr Mode mode() const { return static_cast<Mode>(bits(word, 12, 2)); }
    /// The domain of a read or write; the size of a dump, as a power of two.
    constexpr u32 selector() const { return bits(word, 14, 2); }
    constexpr u32 operand() const { return bits(word, 16, 16); }
};

// ---- The assembler ----

struct Operand {
    Mode mode = Mode::immediate;
    u16 value = 0;
};

constexpr Operand imm(int value) {
    return {Mode::immediate, static_cast<u16>(value)};
}
constexpr Operand reg(u32 index) {
    return {Mode::in_register, static_cast<u16>(index)};
}
/// The program's n-th variable, from 0.
constexpr Operand var(u32 n) {
    return {Mode::in_variable, static_cast<u16>(kFirstVariable + n)};
}

constexpr u32 encode(Op op, u32 target, Operand operand, u32 selector = 0) {
    return static_cast<u32>(op) | target << 8 | static_cast<u32>(operand.mode) << 12 | selector << 14 |
           u32{operand.value} << 16;
}
constexpr u32 read_config(Op size, u32 target, Operand address) {
    return encode(size, target, address, static_cast<u32>(Domain::config));
}
constexpr u32 move_out(u32 source, Operand variable) {
    return encode(Op::move, source, {Mode::move_out, variable.value});
}
/// Dumps the low 1, 2 or 4 bytes of a register.
constexpr u32 dump(u32 source, u32 byte_count) {
    return encode(Op::dump, source, {}, byte_count / 2);
}
/// `distance` counts from the jump itself.
constexpr u32 jump(u32 conditions, int distance) {
    return encode(Op::jump, conditions, imm(distance));
}

template <class... Words>
constexpr auto words_of(Words... words) {
    return std::array<u32, sizeof...(Words)>{static_cast<u32>(words)...};
}

/// A whole image: the registers, the variables, the code, a stop word and a zero.
template <std::size_t Variables, std::size_t Code>
constexpr auto program(const std::array<u32, Variables>& variables, const std::array<u32, Code>& code) {
    std::array<u32, kFirstVariable + Variables + Code + 2> image{};
    image[CDBC_REG_PC] = kFirstVariable + Variables;
    const auto start = std::ranges::copy(variables, image.begin() + kFirstVariable).out;
    *std::ranges::copy(code, start).out = kStop;
    return image;
}

}  // namespace voka::cdbc
