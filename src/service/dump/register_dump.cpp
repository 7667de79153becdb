#include "service/dump/register_dump.hpp"

#include "base/log.hpp"
#include "base/text.hpp"
#include "service/dump/pci_bars.hpp"
#include "tree/values.hpp"

namespace voka {
namespace {

constexpr u32 kRegisterComponent = 1;

// In the configuration resource.
constexpr u32 kHliInterfaceRegister = 0x58;
constexpr u32 kAsicIdRegister = 0x9C;

constexpr u32 kZephrinAsics[] = {0x410, 0x411};
constexpr u32 kRynAsic = 0x500;

SegmentPiece VOKA_process_byte_code(DumpFile& dump, const DUMP_TEMPLATE& row, cdbc::RegisterBus& registers,
                                    const cdbc::RunRequest& request, std::span<u8> buffer) {
    log_debug("%s:component_id = %d\n", __func__, kRegisterComponent);
    const cdbc::RunResult run = cdbc_get_dump(cdbc::image_bytes(row.program), registers, request, buffer);
    log_debug("%s:status = %d\n", __func__, run.status);
    log_debug("%s:offset = %d bytecode[CDBC_REG_OFST] = %d\n", __func__, request.offset,
              static_cast<int>(request.offset + run.data.size()));

    // A program does not notice that one of its instructions was skipped.
    if (run.errors != 0) dump.mark_incomplete();
    return {run.status, run.data};
}

void write_row(DumpFile& dump, const TemplateTable& table, const DUMP_TEMPLATE& row, cdbc::RegisterBus& registers,
               const std::string& function_number) {
    log_debug("%s:core_dump_template[%d].max_instance = %d,seg_len = %x,compress_flag = %d\n",
              "VOKA_get_byte_code_info", row.segment_id, row.max_instance, row.length,
              row.storage == Storage::compressed);

    Buffer buffer(kDumpPieceSize);
    const auto read_piece = [&](const Segment& segment, Piece piece) {
        log_piece_request("VOKA_get_coredump_segment", &function_number, segment, piece,
                          static_cast<u32>(row.program.size()));
        const cdbc::RunRequest request{.offset = piece.offset, .instance = segment.instance, .length = piece.count};
        return VOKA_process_byte_code(dump, row, registers, request, buffer);
    };

    Segment segment{kRegisterComponent, row.segment_id, 0, row.length, table.ver_lo, table.ver_hi, row.storage};
    for (; segment.instance <= row.max_instance; ++segment.instance) {
        VOKA_write_each_segment_data(dump, segment, read_piece);
    }
}

}  // namespace

Chip VOKA_get_asic_type(u32 hli_intf, u32 asic_id) {
    constexpr std::size_t kFamilyDigit = 5;
    const std::string digits = format("%x", hli_intf);
    if (digits.size() <= kFamilyDigit) return Chip::unrecognised;
    log_debug("%s:asic_id = 0x%x\n", __func__, asic_id);
    log_debug("%s:buffer[5] = %c\n", __func__, digits[kFamilyDigit]);

    const Chip zephrin = std::ranges::count(kZephrinAsics, asic_id) != 0 ? Chip::zephrin : Chip::unrecognised;
    switch (digits[kFamilyDigit]) {
    case '0': return Chip::vx2;
    case '1': return Chip::vx3;
    case 'a':
    case 'b': return Chip::pellion;
    case '2': return zephrin;
    case 'f': return asic_id == kRynAsic ? Chip::ryn : zephrin;
    default: return Chip::unrecognised;
    }
}

Status voka_get_hli_intf(const Function& function, ChipFacts& facts) {
    const auto address = function.pci_address();
    if (!address) return kFailed;
    log_debug("%s:bus = %02lx dev = %02lx\n", __func__, static_cast<unsigned long>(address->bus),
              static_cast<unsigned long>(address->device));

    // The chip is not known yet, and a VX2 has these registers in resource 1.
    const PciAddress zero = address->function_zero();
    MapFault fault = MapFault::none;
    auto config = MappedResource::map(zero, 0, Bar::config, __func__, fault);
    if (!config && fault == MapFault::cannot_open) config = MappedResource::map(zero, 1, Bar::config, __func__, fault);
    if (fault == MapFault::cannot_open) {
        log_error("%s:Cannot open PCI Config file %s\n", __func__,
                  format("/sys/bus/pci/devices/%s/resource1", zero.text().c_str()).c_str());
    }
    if (fault == MapFault::cannot_map) log_error("%s:mmap failed for PCI Config bar %d\n", __func__, errno);
    if (!config) return kFailed;

    const auto hli_intf = config->read(kHliInterfaceRegister, sizeof(u32));
    const auto asic_id = config->read(kAsicIdRegister, sizeof(u32));
    if (!hli_intf || !asic_id) return kFailed;
    log_debug("%s:*hli_intf = %x\n", __func__, *hli_intf);
    log_debug("%s:*asic_id = %x\n", __func__, *asic_id);
    facts.hli_intf = *hli_intf;
    facts.hli_asic_id = *asic_id;
    return kSuccess;
}

void VOKA_get_byte_code_info(DumpFile& dump, const Function& function_zero, Chip chip, const TemplateTable* table,
                             std::string_view dump_type, DumpModes mode) {
    log_debug("%s:asic_type = %d\n", __func__, static_cast<int>(chip));
    if (chip == Chip::pellion) return;
    log_debug("%s:dump_type = %s\n", __func__, printable(dump_type).c_str());
    if (table == nullptr) return;
    log_debug("%s:num_of_segments from template = %d\n", __func__, table->segment_count);

    const std::string& function_number = cached(*function_zero.group, "PCI/FunctionNumber");
    log_debug("%s:fun = %s\n", __func__, printable(function_number).c_str());
    const auto address = function_zero.pci_address();
    if (!address) return dump.mark_incomplete();
    log_debug("%s:bus = %02lx dev = %02lx fun = %lx\n", __func__, static_cast<unsigned long>(address->bus),
              static_cast<unsigned long>(address->device), static_cast<unsigned long>(address->function));
    log_debug("%s:bdf = %s\n", __func__, address->text().c_str());

    auto registers = voka_pci_bars::map(*address, chip);
    if (!registers) {
        log_error("%s:Mapping PCI Bars Failed.\n", __func__);
        return dump.mark_incomplete();
    }
    for (const DUMP_TEMPLATE& row : table->rows) {
        if ((row.modes & mode) != 0) write_row(dump, *table, row, *registers, function_number);
    }
}

}  // namespace voka
