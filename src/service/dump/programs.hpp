// The programs of the dump templates. A run dumps the piece that registers 8, 9 and 11 describe, and leaves its
// verdict in register 0.
#pragma once

#include "service/dump/bytecode.hpp"

namespace voka::cdbc {

// Verdicts.
inline constexpr u32 kCannotProducePiece = 0x00010002;
inline constexpr u32 kNoSuchInstance = 0x00010004;
inline constexpr u32 kAuditFailed = 1;
inline constexpr u32 kAuditBadStatus = 0x00017265;
inline constexpr u32 kAuditLastStatus = 0x0001FFFF;

// clang-format off

// ---- The chips ----

/// The configuration resource, word by word.
inline constexpr auto vx3_000D_pci_cfg = program(words_of(), words_of(
    encode(Op::move, CDBC_REG_RESULT, imm(0)),
    encode(Op::move, 1, reg(CDBC_REG_OFST)),
    encode(Op::move, 2, reg(CDBC_REG_OFST)),
    encode(Op::add, 2, reg(CDBC_REG_LENGTH)),
    read_config(Op::read32, 3, reg(1)),
    dump(3, 4),
    encode(Op::add, 1, imm(4)),
    encode(Op::compare, 1, reg(2)),
    jump(kBelow, -4)));

/// Dumps nothing, and ends with this verdict.
constexpr auto ending_with(u32 verdict) {
    return program(words_of(verdict), words_of(encode(Op::move, CDBC_REG_RESULT, var(0))));
}

/// Stands for a register block whose access sequence the library does not have. It touches no register, and its
/// verdict marks the segment as not captured.
inline constexpr auto not_captured = ending_with(kCannotProducePiece);

// ---- The audit of the dump itself: known bytes, and no write to any register ----

constexpr auto dumping_word(u32 word) {
    return program(words_of(word), words_of(encode(Op::move, 1, var(0)), dump(1, 4)));
}

/// Fills the piece with numbers of `size` bytes, each of which is its own offset.
constexpr auto dumping_offsets(u32 size) {
    return program(words_of(), words_of(
        encode(Op::move, 1, reg(CDBC_REG_OFST)),
        encode(Op::add, 1, reg(CDBC_REG_LENGTH)),
        dump(CDBC_REG_OFST, size),
        encode(Op::compare, CDBC_REG_OFST, reg(1)),
        jump(kBelow, -2)));
}

/// Takes a second, which shows in the segment's duration.
inline constexpr auto test_00D0_audit_delaytime = program(words_of(), words_of(
    encode(Op::move, 1, imm(10000)),
    encode(Op::stall, 0, reg(1)),
    dump(1, 4)));

inline constexpr auto test_00D1_audit_liveonly = dumping_word(0x4556494C);  // "LIVE"
inline constexpr auto test_00D2_audit_deadonly = dumping_word(0x44414544);  // "DEAD"
inline constexpr auto test_00D3_audit_data = dumping_offsets(4);
inline constexpr auto test_00D4_audit_oddlength = dumping_offsets(1);

/// The number of the instance.
inline constexpr auto test_00D6_audit_instances = program(words_of(kNoSuchInstance), words_of(
    encode(Op::compare, CDBC_REG_INSTANCE, imm(4096)),
    jump(kBelow, 3),
    encode(Op::move, CDBC_REG_RESULT, var(0)),
    kStop,
    dump(CDBC_REG_INSTANCE, 4)));

/// The low 1, 2, 1 and 4 bytes of one word.
inline constexpr auto test_00D7_audit_smallwrites = program(words_of(0x44332211), words_of(
    encode(Op::move, 1, var(0)),
    dump(1, 1), dump(1, 2), dump(1, 1), dump(1, 4)));

/// The vendor and device identifiers three times: read as bytes, as halves, and as one word.
inline constexpr auto test_00D8_audit_pcisizes = program(words_of(), words_of(
    read_config(Op::read8, 1, imm(0)), dump(1, 1),
    read_config(Op::read8, 1, imm(1)), dump(1, 1),
    read_config(Op::read8, 1, imm(2)), dump(1, 1),
    read_config(Op::read8, 1, imm(3)), dump(1, 1),
    read_config(Op::read16, 1, imm(0)), dump(1, 2),
    read_config(Op::read16, 1, imm(2)), dump(1, 2),
    read_config(Op::read32, 1, imm(0)), dump(1, 4)));

/// A product that a subroutine leaves in a variable.
inline constexpr auto test_00D9_audit_variables = program(words_of(6, 7, 0), words_of(
    encode(Op::call, 0, imm(7)),
    encode(Op::move, 4, var(2)),
    dump(4, 4),
    encode(Op::compare, 4, imm(42)),
    jump(kEqual, 2),
    encode(Op::move, CDBC_REG_RESULT, imm(kAuditFailed)),
    kStop,
    encode(Op::move, 5, var(0)),
    encode(Op::mul, 5, var(1)),
    move_out(5, var(2))));

/// An image of 1024 words that counts its additions.
inline constexpr auto test_00DA_audit_longcode = [] {
    std::array<u32, 1006> code{};
    code.fill(encode(Op::add, 1, imm(1)));
    code.back() = dump(1, 4);
    return program(words_of(), code);
}();
static_assert(test_00DA_audit_longcode.size() == 1024);

inline constexpr auto test_00DB_audit_nodata = ending_with(0);
inline constexpr auto test_00DC_audit_badstatus = ending_with(kAuditBadStatus);

/// Instance 0 is good. Instances 1 and 2 break off after that many bytes, each with a verdict of its own.
inline constexpr auto test_00DD_audit_lengthsstatuses = program(words_of(kAuditLastStatus, kNoSuchInstance), words_of(
    encode(Op::compare, CDBC_REG_INSTANCE, imm(1)),
    jump(kAbove | kEqual, 3),
    dump(CDBC_REG_INSTANCE, 4),
    kStop,
    jump(kAbove, 4),
    dump(CDBC_REG_INSTANCE, 1),
    encode(Op::move, CDBC_REG_RESULT, imm(kAuditFailed)),
    kStop,
    encode(Op::compare, CDBC_REG_INSTANCE, imm(2)),
    jump(kAbove, 4),
    dump(CDBC_REG_INSTANCE, 2),
    encode(Op::move, CDBC_REG_RESULT, var(0)),
    kStop,
    encode(Op::move, CDBC_REG_RESULT, var(1))));

// clang-format on

}  // namespace voka::cdbc
