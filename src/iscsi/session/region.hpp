// An iSCSI configuration region of flash as a value, and the entries that stand for a boot session.
#pragma once

#include <optional>
#include <vector>

#include "firmware/wire/iscsi_region.hpp"
#include "firmware/wire/session.hpp"

namespace voka {

struct RegionEntry {
    u8 type;
    Buffer value;
};

struct Region {
    /// Nothing unless the entries fill exactly the length that the header gives, within `image`.
    static std::optional<Region> parse(ByteView image);
    /// With the pad, if it takes one to make the entries a multiple of four bytes.
    Buffer image() const;

    ISCSI_OBJ_RGN_HEADER header;
    std::vector<RegionEntry> entries;  ///< without the pad
};

bool is_mutual_chap(const MGMT_SESSION_INFO& info);

/// The boot target's entry; nothing when the record has no address, or CHAP values longer than their fields.
std::optional<RegionEntry> VOKA_create_TLV(const MGMT_SESSION_INFO& info);

/// The entries for the initiator's CHAP name and secret; nothing when those are longer than their fields.
std::optional<std::vector<RegionEntry>> initiator_chap_entries(const MGMT_SESSION_INFO& info);

bool is_boot_entry(const RegionEntry& entry);
bool is_chap_entry(const RegionEntry& entry);

/// Whether an entry of the targets' region boots from this session; nothing when it is too short for what it claims.
std::optional<bool> boots_from(const RegionEntry& entry, const MGMT_SESSION_INFO& info);

}  // namespace voka
