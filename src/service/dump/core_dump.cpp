// The core dump action: is the adapter alive, which chip is it, and so what does its dump hold?

#include <cerrno>

#include "frame/handler.hpp"
#include "frame/health.hpp"
#include "service/dump/firmware_dump.hpp"
#include "service/dump/register_dump.hpp"
#include "service/handlers.hpp"

namespace voka {
namespace {

constexpr char kLive[] = "live";
constexpr char kDead[] = "Dead";
constexpr char kTest[] = "Test";
constexpr char kTestLive[] = "Test live";
constexpr char kTestDead[] = "Test Dead";

constexpr u32 kPellionHliInterface = 0xC0010A40;

/// The action that the log names for its own steps.
constexpr char kAction[] = "do_RetrieveTessaraCoreDump";

/// The firmware's count of components is not asked for: the dump always considers these.
constexpr int kComponentsConsidered = 4;

/// What the record says of a chip whose firmware did not describe it.
ChipFacts assumed_facts(u8 chip_state, u32 hli_intf) {
    return {.low_version = 1, .high_version = 0, .chip_state = chip_state, .hli_intf = hli_intf};
}

ChipFacts examine_chip(DumpFile& dump, const Function& nic) {
    ChipFacts facts{};
    Status status = VOKA_check_adapter_health(nic);
    if (status == kSuccess) status = ioctl_get_coredump_props(nic.about_port(0), facts);
    log_debug("%s:status = %d\n", kAction, status);
    if (status == kSuccess) return facts;

    // A refusal comes from a living firmware, but leaves the chip unknown: its register blocks cannot be dumped, and
    // the client, for whom the action still succeeds, learns why from the last status.
    const bool dead = status == kFailed;
    if (!dead) record(status);
    facts = dead ? assumed_facts(kChipDead, 0) : ChipFacts{};
    if (!dead || voka_get_hli_intf(nic, facts) != kSuccess) dump.mark_incomplete();
    return facts;
}

std::optional<Function> function_zero_of(Node& adapter) {
    for (Node& nic : instances(adapter, "NICPhysicalHBA")) {
        if (is_one_of(cached(nic, "PCI/FunctionNumber"), {"0x0", "0"})) return Function::serving(nic);
    }
    return std::nullopt;
}

/// The dump type that leaves nothing to the state of the chip.
std::string resolved_type(const std::string& given, u8 chip_state) {
    const bool alive = chip_state == kChipAlive;
    if (given.empty()) return alive ? kLive : kDead;
    if (iequals(given, kTest)) return alive ? kTestLive : kTestDead;
    return given;
}

void write_components(DumpFile& dump, const Function& first_nic, const Function& function_zero, Chip chip,
                      const std::string& type, u8 chip_state) {
    const bool dead_requested = is_one_of(type, {kDead, kTestDead});
    log_debug("%s:chip_state = %d user_req_dump = %d\n", kAction, chip_state, dead_requested);

    const TemplateTable* table = is_one_of(type, {kTestLive, kTestDead}) ? &test_template : template_of(chip);
    const DumpModes mode = dead_requested || chip_state == kChipDead ? kDeadDump : kLiveDump;
    VOKA_get_byte_code_info(dump, function_zero, chip, table, type, mode);
    if (!dead_requested) {
        write_firmware_components(dump, first_nic.about_port(0), function_zero,
                                  cached(*function_zero.group, "PCI/FunctionNumber"));
    }
}

Status write_dump(DumpFile& dump, const Function& first_nic, Call& call) {
    const std::string given_type = call["CoreDumpString"];
    log_info("%s:vx_port_number = %d domainid = %d phba_port = %d\n", kAction, first_nic.vx_port_number, 0, 0);
    ChipFacts facts = examine_chip(dump, first_nic);
    const auto function_zero = function_zero_of(*first_nic.adapter);
    if (!function_zero) {
        dump.mark_incomplete();
        return dump.VOKA_record_core_dump(facts, given_type);
    }

    const Chip chip = VOKA_get_asic_type(facts.hli_intf, facts.hli_asic_id);
    log_debug("%s:vx_type = %d\n", kAction, static_cast<int>(chip));
    log_debug("%s:low_version = %d,high_version = %d,chip_state = %d,hli_intf = %x asic_id = %x\n", kAction,
              facts.low_version, facts.high_version, facts.chip_state, facts.hli_intf.value(),
              facts.hli_asic_id.value());
    log_debug("%s:max_components = %d\n", kAction, kComponentsConsidered);
    const std::string type = resolved_type(given_type, facts.chip_state);
    if (iequals(type, kDead)) facts.chip_state = kChipDead;
    // The client learns which dump it got: the type that the record stores.
    call.put("CoreDumpString", type);

    write_components(dump, first_nic, *function_zero, chip, type, facts.chip_state);
    if (dump.VOKA_record_core_dump(facts, type) != kSuccess) return kFailed;

    // Reading these chips in dead mode may disturb them.
    const bool disturbed = facts.chip_state == kChipDead && (is_vx(chip) || chip == Chip::zephrin);
    return disturbed ? notice(VOKA_STATUS_IMMEDIATE_REBOOT_REQUIRED) : kSuccess;
}

}  // namespace

Status do_RetrieveTessaraCoreDump(Call& call) {
    // A file that may not be written may not be deleted either.
    const std::string& path = call["CoreDumpFileName"];
    if (!OutputFile::extend(path)) return fail(VOKA_STATUS_INVALID_FILE_PATH_NAME);
    OutputFile::discard(path);

    const bool is_pellion = get_vx_type(call.context) == Chip::pellion;
    const auto first_nic = Function::of_adapter(call.context, DriverType::nic);
    if (!is_pellion && !first_nic) return fail(VOKA_STATUS_FAILED);  // no function to ask for the dump

    auto file = OutputFile::create(path);
    if (!file) return fail(errno == EPERM ? VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED : VOKA_STATUS_INVALID_FILE_PATH_NAME);
    DumpFile dump(std::move(*file));

    if (is_pellion) {
        return dump.VOKA_record_core_dump(assumed_facts(kChipAlive, kPellionHliInterface), call["CoreDumpString"]);
    }
    return write_dump(dump, *first_nic, call);
}

}  // namespace voka
