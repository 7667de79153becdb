#include "service/dump/interpreter.hpp"

#include <gmock/gmock.h>

#include <random>

#include "base/text.hpp"
#include "service/dump/programs.hpp"

namespace voka::cdbc {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using Words = std::vector<u32>;

/// Has 256 bytes in each domain; a register reads as its address and 0x1000.
struct FakeBus : RegisterBus {
    std::optional<u32> read(Register source) override {
        return note("read", source, 0) ? std::optional(source.address + 0x1000) : std::nullopt;
    }
    bool write(Register target, u32 value) override { return note("write", target, value); }
    void wait(std::chrono::seconds time) override {
        events.push_back(format("wait %d", static_cast<int>(time.count())));
    }

    bool note(const char* verb, Register place, u32 value) {
        if (place.address >= 256) return false;
        events.push_back(
            format("%s %d:%x/%u %x", verb, static_cast<int>(place.domain), place.address, place.width, value));
        return true;
    }
    std::vector<std::string> events;
};

struct Interpreter : testing::Test {
    /// Runs `code` in an image whose one variable, word 16, holds 47.
    RunResult run(const Words& code, const RunRequest& request = {.max_instructions = 1000}) {
        Words image(15);
        image.insert(image.end(), {17, 47});
        image.insert(image.end(), code.begin(), code.end());
        image.push_back(0x1E);
        testing::internal::CaptureStdout();
        const RunResult result = cdbc_get_dump(image_bytes(image), bus, request, buffer);
        printed = testing::internal::GetCapturedStdout();
        return result;
    }

    /// Registers 0 and 3 after `code`, which starts with 9 and 47 in them.
    std::pair<u32, u32> after(Words code) {
        code.insert(code.begin(), {0x00090001, 0x00102301});
        code.push_back(0x00008310);
        const RunResult result = run(code);
        return {result.status, result.data.read_padded<le32>()};
    }

    FakeBus bus;
    std::array<u8, 16> buffer{};
    std::string printed;
};

TEST_F(Interpreter, TheAssemblerProducesTheKnownWords) {
    EXPECT_THAT(std::span(vx3_000D_pci_cfg).subspan(15),
                ElementsAre(16, 0x00000001, 0x00091101, 0x00091201, 0x00081212, 0x0001530A, 0x00008310, 0x00040112,
                            0x0002111B, 0xFFFC0411, 0x0000001E, 0));
}

TEST_F(Interpreter, Computes) {
    const struct {
        Words code;
        std::pair<u32, u32> registers;
    } cases[] = {
        {{0x00000000}, {9, 47}},                          // nop
        {{0xFFFE0301}, {9, 0xFFFFFFFE}},                  // move extends the sign
        {{0x00103001, 0x00102301}, {9, 9}},               // register 0 out to the variable, and back
        {{0xFFFF0312}, {9, 46}},                          // add -1
        {{0x00300313}, {9, 0xFFFFFFFF}},                  // sub wraps
        {{0x00001314}, {9, 423}},                         // mul by register 0
        {{0x000A0315}, {7, 4}},                           // div
        {{0x000A0316}, {4, 7}},                           // mod
        {{0x00001315}, {9, 5}},                           // div by register 0 keeps it
        {{0x00020015}, {4, 47}},                          // div of register 0
        {{0xFFFF0315}, {47, 0}},                          // div is unsigned
        {{0xFFFF0301, 0xFFFF0317}, {9, 0xFFFF}},          // and does not extend the sign
        {{0x80010318}, {9, 0x802F}},                      // or
        {{0x00FF0319}, {9, 0xFFFFFF00}},                  // not
        {{0x8001031A}, {9, 0x802E}},                      // xor
        {{0xFFFF031B, 0x000E1301}, {9, 4}},               // compare: below
        {{0x0001031B, 0x000E1301}, {9, 2}},               // above
        {{0x0001031B, 0x0010231B, 0x000E1301}, {9, 1}},   // equal, after another
        {{0x0030031B, 0x00020511, 0x00010301}, {9, 47}},  // a jump on below or equal is taken
        {{0x0030031B, 0x00020311, 0x00010301}, {9, 1}},   // one on above or equal is not
    };
    for (const auto& [code, registers] : cases) {
        EXPECT_EQ(after(code), registers) << std::hex << code.back();
        EXPECT_EQ(printed, "");
    }
}

TEST_F(Interpreter, AFaultyInstructionIsReportedAndSkipped) {
    const std::pair<u32, const char*> cases[] = {
        {0x00000100, "encode error in 'nop' byte code"},
        {0x00000C01, "Reg operand1 error in 'move' byte code"},
        {0x000F1301, "Reg operand2 error in 'move' byte code"},
        {0x000F2301, "Variable operand error in 'move' byte code"},
        {0x00003301, "Variable operand error in 'moveout' byte code"},
        {0x70003301, "Variable operand error in 'moveout' byte code"},
        {0xFFFF1312, "Reg operand2 error in 'add' byte code"},
        {0x70002312, "Variable operand error in 'add' byte code"},
        {0x00012313, "Variable operand2 error in 'sub' byte code"},
        {0x0000331A, "domain error in 'xor' byte code"},
        {0x00000315, "divisor error in 'div' byte code"},
        {0x00000C0E, "Reg operand1 error in 'read' byte code"},
        {0x0100430A, "address error in 'read' byte code"},
        {0x0100430E, "address error in 'read' byte code"},
        {0x0000C310, "size error in 'dump' byte code"},
        {0x00020811, "condition error in 'jump' byte code"},
        {0x00023011, "domain error in 'jump' byte code"},
        {0x0002301C, "domain error in 'call' byte code"},
        {0x0000011E, "error 'ret' instruction cannot be invoked"},
    };
    for (const auto& [word, message] : cases) {
        EXPECT_EQ(after({word}), std::pair(9U, 47U)) << message;
        EXPECT_THAT(printed, testing::MatchesRegex(format("CDBC_ASSERT: [^ ]+:[0-9]+  CDBC: %s\n", message)));
    }
    EXPECT_THAT(bus.events, IsEmpty());
}

TEST_F(Interpreter, ReachesRegistersAndWaits) {
    const RunResult result = run({0x00100108, 0x00124109, 0x0010A00A, 0x0020C10C, 0x0020810D, 0x0020410E,  //
                                  0x03E8001D, 0x03E9001D, 0x61A8001D});
    EXPECT_THAT(bus.events, ElementsAre("read 1:10/1 0", "read 1:12/2 0", "read 2:2f/4 0", "write 3:20/1 1012",
                                        "write 2:20/2 1012", "write 1:20/4 1012", "wait 0", "wait 2"));
    EXPECT_EQ(result.status, 0x102FU);
}

TEST_F(Interpreter, DumpsThePieceFromTheStartOfTheBuffer) {
    // Two bytes of 0x12C, and one each of the length, the instance and the cursor.
    const RunResult result = run({0x012C0101, 0x00004110, 0x00000810, 0x00000B10, 0x00000910}, {64000, 7, 5});
    EXPECT_EQ(to_hex(result.data), "2c01050704");

    const RunResult overflowing = run({0x00008110, 0xFFFF0011});
    EXPECT_EQ(overflowing.data.size(), buffer.size());
    EXPECT_THAT(printed, testing::HasSubstr("buffer error in 'dump'"));
}

TEST_F(Interpreter, ASubroutineKeepsOnlyTheLowRegisters) {
    for (const u32 end : {0x1E, 0x02, 0x20}) {
        // Call, dump registers 2 and 5, stop; the subroutine sets both.
        const RunResult result =
            run({0x0004001C, 0x00000210, 0x00000510, 0x1E, 0x00110201, 0x00220501, end, 0x00330201});
        EXPECT_EQ(to_hex(result.data), "1100");
        EXPECT_EQ(result.errors, end == 0x1E ? 0U : 1U);
    }
}

TEST_F(Interpreter, EveryRunEnds) {
    const std::pair<u32, const char*> cases[] = {
        {0x00000002, "invalid byte code instruction\n"},
        {0x00000011, "does not end\n"},
        {0x70000011, "outside the byte code\n"},
        {0x7000001C, "outside the byte code\n"},
        {0x0000001C, "nest too deeply\n"},
    };
    for (const auto& [word, message] : cases) {
        const RunResult result = run({word, 0x00010001});
        EXPECT_EQ(result.status, 0U) << message;
        EXPECT_EQ(result.errors, 1U) << message;
        EXPECT_THAT(printed, EndsWith(message));
    }

    std::mt19937 random(1);
    for (int attempt = 0; attempt < 300; ++attempt) {
        Words code(24);
        for (u32& word : code) word = random() & 0x001FFF1F;
        EXPECT_LE(run(code).data.size(), buffer.size());
    }
}

}  // namespace
}  // namespace voka::cdbc
