#include "service/dump/interpreter.hpp"

#include <cstdio>
#include <functional>
#include <source_location>
#include <vector>

#include "base/log.hpp"
#include "base/text.hpp"

namespace voka::cdbc {
namespace {

constexpr unsigned kMaxCallDepth = 16;
constexpr u32 kFirstSavedRegister = 4;
constexpr u32 kLongestIgnoredStall = 1000;
constexpr u32 kStallUnitsPerSecond = 10000;

class Machine;

enum class Sign : u8 { is_unsigned, is_signed };

/// One row of the instruction set.
struct Operation {
    void (Machine::*run)(Instruction, const Operation&) = nullptr;
    const char* name = "";
    Sign sign = Sign::is_unsigned;
    const char* variable_error = "Variable operand2";  ///< the operations word this one differently
};

class Machine {
public:
    Machine(ByteView program, RegisterBus& bus, const RunRequest& request, std::span<u8> buffer);

    /// Executes up to the next stop word.
    void cdbc_run();
    RunResult result() const;

    void i_nop(Instruction instruction, const Operation& operation);
    void i_move(Instruction instruction, const Operation& operation);
    void i_rdwr(Instruction instruction, const Operation& operation);
    void i_dump(Instruction instruction, const Operation& operation);
    void i_jump(Instruction instruction, const Operation& operation);
    template <class Arithmetic>
    void i_compute(Instruction instruction, const Operation& operation);
    template <class Result, class ByProduct>
    void i_divide(Instruction instruction, const Operation& operation);
    void i_compare(Instruction instruction, const Operation& operation);
    void i_call(Instruction instruction, const Operation& operation);
    void i_stall(Instruction instruction, const Operation& operation);
    void i_ret(Instruction instruction, const Operation& operation);

private:
    using Where = std::source_location;

    void report(const std::string& message, Where where = Where::current());
    std::nullopt_t refuse(const char* what, const char* name, Where where = Where::current());
    void halt(const char* message, Where where = Where::current());

    bool is_variable(u32 index) const { return index >= kFirstVariable && index < image_.size(); }
    bool has_writable_target(Instruction instruction, const Operation& operation);
    std::optional<u32> source(Instruction instruction, const Operation& operation);
    std::optional<u32> source_for_target(Instruction instruction, const Operation& operation);
    void branch(u32 displacement) { image_[CDBC_REG_PC] += displacement - 1; }
    u32 cursor() const { return image_[CDBC_REG_OFST] - first_offset_; }

    std::vector<u32> image_;
    RegisterBus& bus_;
    std::span<u8> buffer_;
    u32 first_offset_;
    u64 instructions_left_;
    unsigned depth_ = 0;
    unsigned errors_ = 0;
    bool halted_ = false;
};

struct Complement {
    u32 operator()(u32 /*target*/, u32 source) const { return ~source; }
};

constexpr auto pinst_set = [] {
    using enum Sign;
    constexpr const char* kVariable = "Variable operand";

    std::array<Operation, 256> set{};
    const auto row = [&](Op op) -> Operation& { return set[static_cast<u8>(op)]; };
    row(Op::nop) = {&Machine::i_nop, "nop"};
    row(Op::move) = {&Machine::i_move, "move", is_signed, kVariable};
    for (const Op op : {Op::read8, Op::read16, Op::read32, Op::write8, Op::write16, Op::write32}) {
        row(op) = {&Machine::i_rdwr, "read", is_unsigned, kVariable};
    }
    row(Op::dump) = {&Machine::i_dump, "dump"};
    row(Op::jump) = {&Machine::i_jump, "jump", is_signed};
    row(Op::add) = {&Machine::i_compute<std::plus<u32>>, "add", is_signed, kVariable};
    row(Op::sub) = {&Machine::i_compute<std::minus<u32>>, "sub", is_signed};
    row(Op::mul) = {&Machine::i_compute<std::multiplies<u32>>, "mul", is_signed};
    row(Op::div) = {&Machine::i_divide<std::divides<u32>, std::modulus<u32>>, "div", is_signed};
    row(Op::mod) = {&Machine::i_divide<std::modulus<u32>, std::divides<u32>>, "mod", is_signed};
    row(Op::bit_and) = {&Machine::i_compute<std::bit_and<u32>>, "and"};
    row(Op::bit_or) = {&Machine::i_compute<std::bit_or<u32>>, "or"};
    row(Op::bit_not) = {&Machine::i_compute<Complement>, "not"};
    row(Op::bit_xor) = {&Machine::i_compute<std::bit_xor<u32>>, "xor"};
    row(Op::compare) = {&Machine::i_compare, "compare", is_signed};
    row(Op::call) = {&Machine::i_call, "call", is_signed};
    row(Op::stall) = {&Machine::i_stall, "stall"};
    row(Op::ret) = {&Machine::i_ret, "ret"};
    return set;
}();

// An image too short for its registers is filled up with zeros.
Machine::Machine(ByteView program, RegisterBus& bus, const RunRequest& request, std::span<u8> buffer)
    : image_(std::max<std::size_t>(program.size() / sizeof(u32), kFirstVariable)),
      bus_(bus),
      buffer_(buffer),
      first_offset_(request.offset),
      instructions_left_(request.max_instructions) {
    std::ranges::copy(program.first(image_.size() * sizeof(u32)), reinterpret_cast<u8*>(image_.data()));

    const u64 context = reinterpret_cast<std::uintptr_t>(&bus);
    image_[CDBC_REG_LENGTH] = request.length;
    image_[CDBC_REG_OFST] = request.offset;
    image_[CDBC_REG_INSTANCE] = request.instance;
    image_[CDBC_REG_CONTEXT] = bits(context, 0, 32);
    image_[CDBC_REG_CONTEXT + 1] = bits(context, 32, 32);
    // The log has room for the low half of each address only.
    const auto [csr, doorbell, config] = bus.bar_addresses();
    const auto low_half = [](const void* address) { return bits(reinterpret_cast<std::uintptr_t>(address), 0, 32); };
    log_info("%s:pcontext = 0x%x\n", "cdbc_get_dump", image_[CDBC_REG_CONTEXT]);
    log_info("%s:CSR Bar Address 0x%x\n", "cdbc_get_dump", low_half(csr));
    log_info("%s:DB  Bar Address 0x%x\n", "cdbc_get_dump", low_half(doorbell));
    log_info("%s:PCI Bar Address 0x%x\n", "cdbc_get_dump", low_half(config));
}

void Machine::cdbc_run() {
    u32& pc = image_[CDBC_REG_PC];
    while (!halted_) {
        if (pc >= image_.size()) return halt("CDBC: program counter outside the byte code");
        const Instruction instruction{image_[pc]};
        if (instruction.word == kStop) return;
        if (instructions_left_-- == 0) return halt("CDBC: byte code does not end");

        ++pc;
        const Operation& operation = pinst_set[instruction.opcode()];
        if (operation.run == nullptr) return report("CDBC: invalid byte code instruction");
        (this->*operation.run)(instruction, operation);
    }
}

RunResult Machine::result() const {
    return {image_[CDBC_REG_RESULT], ByteView(buffer_).first(cursor()), errors_};
}

// ---- Errors ----

void Machine::report(const std::string& message, Where where) {
    ++errors_;
    std::printf("CDBC_ASSERT: %s:%d  %s\n", where.file_name(), static_cast<int>(where.line()), message.c_str());
}

std::nullopt_t Machine::refuse(const char* what, const char* name, Where where) {
    report(format("CDBC: %s error in '%s' byte code", what, name), where);
    return std::nullopt;
}

/// Ends the program, and not only the subroutine.
void Machine::halt(const char* message, Where where) {
    report(message, where);
    halted_ = true;
}

// ---- Operands ----

bool Machine::has_writable_target(Instruction instruction, const Operation& operation) {
    if (instruction.target() < CDBC_REG_CONTEXT) return true;
    refuse("Reg operand1", operation.name);
    return false;
}

u32 operand_of(Instruction instruction, const Operation& operation) {
    const u32 operand = instruction.operand();
    return operation.sign == Sign::is_signed ? static_cast<u32>(static_cast<std::int16_t>(operand)) : operand;
}

std::optional<u32> Machine::source(Instruction instruction, const Operation& operation) {
    const u32 operand = operand_of(instruction, operation);
    switch (instruction.mode()) {
    case Mode::immediate: return operand;
    case Mode::in_register:
        if (operand >= CDBC_REG_PC) return refuse("Reg operand2", operation.name);
        return image_[operand];
    case Mode::in_variable:
        if (!is_variable(operand)) return refuse(operation.variable_error, operation.name);
        return image_[operand];
    default: return refuse("domain", operation.name);
    }
}

std::optional<u32> Machine::source_for_target(Instruction instruction, const Operation& operation) {
    return has_writable_target(instruction, operation) ? source(instruction, operation) : std::nullopt;
}

// ---- Operations: one that reports an error has no other effect ----

void Machine::i_nop(Instruction instruction, const Operation& operation) {
    if (instruction.word != 0) refuse("encode", operation.name);
}

void Machine::i_move(Instruction instruction, const Operation& operation) {
    if (!has_writable_target(instruction, operation)) return;
    u32& target = image_[instruction.target()];
    if (instruction.mode() != Mode::move_out) {
        target = source(instruction, operation).value_or(target);
    } else if (const u32 variable = operand_of(instruction, operation); is_variable(variable)) {
        image_[variable] = target;
    } else {
        refuse(operation.variable_error, "moveout");
    }
}

void Machine::i_rdwr(Instruction instruction, const Operation& operation) {
    const auto address = source_for_target(instruction, operation);
    if (!address) return;

    const Domain domain = std::max(static_cast<Domain>(instruction.selector()), Domain::config);
    const Register place{domain, *address, 1U << bits(instruction.opcode(), 0, 2)};
    const bool is_write = bits(instruction.opcode(), 2) != 0;
    u32& target = image_[instruction.target()];
    if (is_write) {
        if (!bus_.write(place, target)) refuse("address", operation.name);
    } else if (const auto value = bus_.read(place)) {
        target = *value;
    } else {
        refuse("address", operation.name);
    }
}

void Machine::i_dump(Instruction instruction, const Operation& operation) {
    const u32 size = 1U << instruction.selector();
    if (size > sizeof(u32)) {
        refuse("size", operation.name);
    } else if (!ByteView(buffer_).holds(cursor(), size)) {
        refuse("buffer", operation.name);
    } else {
        const le32 value = image_[instruction.target()];
        std::copy_n(value.data(), size, &buffer_[cursor()]);
        image_[CDBC_REG_OFST] += size;
    }
}

void Machine::i_jump(Instruction instruction, const Operation& operation) {
    const u32 conditions = instruction.target();
    if (conditions > kAllFlags) {
        refuse("condition", operation.name);
    } else if (conditions == kAlways || (conditions & image_[CDBC_REG_FLAGS]) != 0) {
        if (const auto displacement = source(instruction, operation)) branch(*displacement);
    }
}

template <class Arithmetic>
void Machine::i_compute(Instruction instruction, const Operation& operation) {
    u32& target = image_[instruction.target()];
    if (const auto value = source_for_target(instruction, operation)) target = Arithmetic()(target, *value);
}

/// Register 0 receives the other half of the division, unless it takes part in it.
template <class Result, class ByProduct>
void Machine::i_divide(Instruction instruction, const Operation& operation) {
    const auto divisor = source_for_target(instruction, operation);
    if (!divisor) return;
    if (*divisor == 0) {
        refuse("divisor", operation.name);
        return;
    }

    u32& target = image_[instruction.target()];
    const bool divides_by_result = instruction.mode() == Mode::in_register && instruction.operand() == CDBC_REG_RESULT;
    if (instruction.target() != CDBC_REG_RESULT && !divides_by_result) {
        image_[CDBC_REG_RESULT] = ByProduct()(target, *divisor);
    }
    target = Result()(target, *divisor);
}

void Machine::i_compare(Instruction instruction, const Operation& operation) {
    const auto value = source_for_target(instruction, operation);
    if (!value) return;

    const u32 target = image_[instruction.target()];
    const u32 unequal = target > *value ? kAbove : kBelow;
    image_[CDBC_REG_FLAGS] = (image_[CDBC_REG_FLAGS] & ~kAllFlags) | (target == *value ? kEqual : unequal);
}

void Machine::i_call(Instruction instruction, const Operation& operation) {
    const auto displacement = source(instruction, operation);
    if (!displacement) return;
    if (depth_ == kMaxCallDepth) return halt("CDBC: calls nest too deeply");

    std::array<u32, kFirstVariable - kFirstSavedRegister> saved;
    std::copy_n(&image_[kFirstSavedRegister], saved.size(), saved.begin());
    branch(*displacement);
    ++depth_;
    cdbc_run();
    --depth_;
    std::ranges::copy(saved, &image_[kFirstSavedRegister]);
}

void Machine::i_stall(Instruction instruction, const Operation& operation) {
    const auto value = source_for_target(instruction, operation);
    if (!value || *value <= kLongestIgnoredStall) return;
    log_error("%s:stall_value = %d\n", __func__, *value);
    bus_.wait(std::chrono::seconds(*value / kStallUnitsPerSecond));
}

void Machine::i_ret(Instruction, const Operation&) {
    report("CDBC: error 'ret' instruction cannot be invoked");
}

}  // namespace

RunResult cdbc_get_dump(ByteView program, RegisterBus& bus, const RunRequest& request, std::span<u8> buffer) {
    Machine machine(program, bus, request, buffer);
    machine.cdbc_run();
    return machine.result();
}

}  // namespace voka::cdbc
