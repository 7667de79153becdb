#include "service/dump/templates.hpp"

#include "service/dump/programs.hpp"

namespace voka {
namespace {

using namespace cdbc;

constexpr u32 kKiB = 1024;
constexpr u32 kMiB = 1024 * kKiB;

constexpr DUMP_TEMPLATE block(u32 id, u32 length = 0, u32 max_instance = 0) {
    return {id, length, max_instance, Storage::plain, kDeadDump, not_captured};
}
constexpr DUMP_TEMPLATE memory(u32 id, u32 length = 0) {
    return {id, length, 0, Storage::compressed, kDeadDump, not_captured};
}
/// Counters and states, which can be read without disturbing a working adapter.
constexpr DUMP_TEMPLATE counters(u32 id, u32 length = 0) {
    return {id, length, 0, Storage::plain, kEveryDump, not_captured};
}
constexpr DUMP_TEMPLATE unused(DUMP_TEMPLATE row) {
    row.modes = kNeverDumped;
    return row;
}
constexpr DUMP_TEMPLATE zep_dram(u32 id) {
    return block(id, 6144, 6);
}
constexpr DUMP_TEMPLATE audit(u32 id, u32 length, std::span<const u32> code, DumpModes modes = kEveryDump,
                              u32 max_instance = 0) {
    return {id, length, max_instance, Storage::plain, modes, code};
}

constexpr DUMP_TEMPLATE kPciConfig{0x000D, 4096, 0, Storage::plain, kDeadDump, vx3_000D_pci_cfg};

// An embedded processor (ep_) has three segments: dram, iram and stats.
// clang-format off

constexpr DUMP_TEMPLATE kVx2Rows[] = {
    kPciConfig, block(0x000E), block(0x0010),                 // pci_cfg, vital_registers, cause_ue
    block(0x0020), memory(0x0024),                            // csr, ctx
    block(0x0026), block(0x0028),                             // cev, dt
    block(0x0040), block(0x0041), block(0x0042),              // ep_tpost
    block(0x0048), block(0x0049), block(0x004A),              // ep_tpre
    block(0x0050), block(0x0051), block(0x0052),              // ep_rxulp0
    block(0x0058), block(0x0059), block(0x005A),              // ep_rxulp1
    block(0x0060), block(0x0061), block(0x0062),              // ep_txulp0
    block(0x0068), block(0x0069), block(0x006A),              // ep_txulp1
    counters(0x0070), counters(0x0071),                       // uc_stats, in two segments
    counters(0x0072), counters(0x0073),                       // txp_stats, rxf_stats
    block(0x0088), block(0x008A),                             // ep_tpost_dram, txpb_buffers
    block(0x008C, 272, 44), block(0x00B0),                    // pqs, txp_txds
    memory(0x0100), memory(0x0120), block(0x0130),            // ddr, read_flash, eeprom
};

constexpr DUMP_TEMPLATE kVx3Rows[] = {
    kPciConfig, block(0x000E), block(0x0010),                 // pci_cfg, vital_registers, cause_ue
    block(0x0020), memory(0x0024, 672 * kKiB),                // csr, ctx
    block(0x0026), block(0x0028),                             // cev, dt
    block(0x0040), block(0x0041), block(0x0042),              // ep_tpost
    block(0x0048), block(0x0049), block(0x004A),              // ep_tpre
    block(0x0050), block(0x0051), block(0x0052),              // ep_rxulp0
    block(0x0058), block(0x0059), block(0x005A),              // ep_rxulp1
    block(0x0060), block(0x0061), block(0x0062),              // ep_txulp0
    block(0x0068), block(0x0069), block(0x006A),              // ep_txulp1
    counters(0x0070), counters(0x0071),                       // uc_stats, ptc_stats
    counters(0x0072), counters(0x0073, 1272),                 // txp_stats, rxf_stats
    counters(0x0080), counters(0x0081), counters(0x0082),     // ndma_status, rdma_status, wdma_status
    block(0x0088, 32864, 13), block(0x008A),                  // rxf_tables, txpb_buffers
    block(0x008C, 272, 27), block(0x008E),                    // pqs, pq2s
    block(0x00B0), block(0x00C8),                             // txp_txds, qos_settings
    memory(0x0100, 64 * kMiB), memory(0x0120, 16 * kMiB),     // ddr, read_flash
    block(0x0130),                                            // eeprom
};

constexpr DUMP_TEMPLATE kZephrinRows[] = {
    kPciConfig, block(0x000E), block(0x0010),                 // pci_cfg, vital_registers, cause_ue
    block(0x0020), memory(0x0024),                            // csr, ctx
    block(0x0026), block(0x0028),                             // cev, dt
    zep_dram(0x0038), block(0x0039), block(0x003A),           // ep_lltxulp
    zep_dram(0x0040), block(0x0041), block(0x0042),           // ep_tpost
    zep_dram(0x0048), block(0x0049), block(0x004A),           // ep_tpre
    zep_dram(0x0050), block(0x0051), block(0x0052),           // ep_rxulp0
    zep_dram(0x0058), block(0x0059), block(0x005A),           // ep_rxulp1
    zep_dram(0x0060), block(0x0061), block(0x0062),           // ep_txulp0
    unused(block(0x0063)),                                    // txulp0_consel_states
    zep_dram(0x0068), block(0x0069), block(0x006A),           // ep_txulp1
    unused(block(0x006B)),                                    // txulp1_consel_states
    counters(0x0070), counters(0x0071),                       // uc_stats, ptc_stats
    counters(0x0072), counters(0x0073),                       // txp_stats, rxf_stats
    counters(0x0080), counters(0x0081), counters(0x0082),     // ndma_status, rdma_status, wdma_status
    block(0x0088), block(0x008A),                             // rxf_tables, txpb_buffers
    block(0x008C), block(0x008E), memory(0x0090),             // pqs, pq2s, pmem_buffs
    block(0x00B0), block(0x00B2), block(0x00B4),              // txp_txds, txp_counts, lltxp_ldma_vq
    block(0x00C0), memory(0x00C4),                            // wcon_ram, uc_tag_ram
    block(0x00C8), block(0x00CC),                             // qos, rcon_lltxd_sge_pfrag
    block(0x00E0), block(0x00E2), block(0x00E4),              // loceth, ptctags, erxdata
    memory(0x0100, 128 * kMiB), memory(0x0120),               // ddr, read_flash
    memory(0x0130, 64 * kKiB),                                // eeprom
    block(0x0140), block(0x0142),                             // arm_sysreg, ddrregs
    unused(memory(0x0150, 128 * kKiB)),                       // netc_ram
};

constexpr DUMP_TEMPLATE kRynRows[] = {
    block(0x0020), memory(0x0024), memory(0x0100, 256 * kMiB),  // csr, ctx, ddr
};

// clang-format on

constexpr DUMP_TEMPLATE kTestRows[] = {
    audit(0x00D0, 4, test_00D0_audit_delaytime),
    audit(0x00D1, 4, test_00D1_audit_liveonly, kLiveDump),
    audit(0x00D2, 4, test_00D2_audit_deadonly, kDeadDump),
    audit(0x00D3, 128 * kKiB, test_00D3_audit_data),
    audit(0x00D4, 4099, test_00D4_audit_oddlength),
    audit(0x00D6, 4, test_00D6_audit_instances, kEveryDump, 4095),
    audit(0x00D7, 8, test_00D7_audit_smallwrites),
    audit(0x00D8, 12, test_00D8_audit_pcisizes, kDeadDump),
    audit(0x00D9, 4, test_00D9_audit_variables),
    audit(0x00DA, 4, test_00DA_audit_longcode),
    audit(0x00DB, 0, test_00DB_audit_nodata),
    audit(0x00DC, 0, test_00DC_audit_badstatus),
    audit(0x00DD, 4, test_00DD_audit_lengthsstatuses, kEveryDump, 2),
};

static_assert(std::size(kVx2Rows) == 36 && std::size(kVx3Rows) == 41 && std::size(kZephrinRows) == 58);

constexpr TemplateTable vx2_template{306, 0, 1, kVx2Rows};
constexpr TemplateTable vx3_template{306, 0, 1, kVx3Rows};
constexpr TemplateTable zep_template{338, 0, 1, kZephrinRows};
constexpr TemplateTable ryn_template{258, 0, 1, kRynRows};

}  // namespace

constexpr TemplateTable test_template{223, 0, 0, kTestRows};

const TemplateTable* template_of(Chip chip) {
    switch (chip) {
    case Chip::vx2: return &vx2_template;
    case Chip::vx3: return &vx3_template;
    case Chip::zephrin: return &zep_template;
    case Chip::ryn: return &ryn_template;
    default: return nullptr;
    }
}

}  // namespace voka
