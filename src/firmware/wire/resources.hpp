// The layout of PCI functions as the chips from before profiles describe it.
#pragma once

#include <algorithm>
#include <span>

#include "base/bytes.hpp"

namespace voka {

/// A count and room for entries of one size.
template <class Entry, std::size_t Capacity>
struct ResourceList {
    le32 resource_descriptor_count;
    Entry resources[Capacity];

    /// Those that are counted, as far as there is room for them.
    std::span<Entry> entries() { return {resources, std::min<std::size_t>(resource_descriptor_count, Capacity)}; }
    bool overflows() const { return resource_descriptor_count > Capacity; }
};

// ---- VX2 and VX3: configuration and resources (opcodes 81 and 82) ----

inline constexpr u8 kVxPcieResource = 0;
inline constexpr u8 kVxFunctionOn = 0;
inline constexpr u8 kVxFunctionOff = 1;
enum VxPfType : u8 { kVxNic = 0, kVxIscsi = 1, kVxFcoe = 2 };

/// With the fields of a PCI function's entry. The entry after that one is its protocol's, and has others.
struct VX_RESOURCES {
    u8 resource_type;
    u8 rsvd0[3];
    u8 pf_num;
    u8 pf_state;
    u8 pf_type;
    u8 sriov_state;
    le16 msix_vectors;
    le16 number_of_vf;
    u8 msix_per_vf;
    u8 rsvd1[3];
    le32 port_num;
    u8 rsvd2[32];
};
// Where the entry of a protocol keeps the function's MAC address.
inline constexpr std::size_t kVxNicMacOffset = 8;
inline constexpr std::size_t kVxIscsiMacOffset = 12;

using GET_VX_CONFIGURATION_AND_RESOURCES_PARAMS = ResourceList<VX_RESOURCES, 16>;
static_assert(sizeof(GET_VX_CONFIGURATION_AND_RESOURCES_PARAMS) == 836);

struct VX_RESOURCES_V1 {
    u8 resource_type;
    u8 rsvd0[3];
    u8 pf_num;
    u8 pf_state;
    u8 pf_type;
    u8 rsvd1;
    le32 valid_fields;
    u8 sriov_state;
    u8 rsvd2;
    le16 msix_vectors;
    le16 number_of_vf;
    u8 msix_per_vf;
    u8 rsvd3;
    le32 port_num;
    u8 link_status;
    u8 rsvd4[43];
};
using GET_VX_CONFIGURATION_AND_RESOURCES_PARAMS_V1 = ResourceList<VX_RESOURCES_V1, 16>;
static_assert(sizeof(GET_VX_CONFIGURATION_AND_RESOURCES_PARAMS_V1) == 1092);

// ---- Pellion: the common profile configuration (opcode 164, version 0) ----

inline constexpr u8 kCommonPcieDescriptor = 0x40;

/// The states and types are those of a profile's PCIe descriptor.
struct PCIE_RESOURCE_DESCRIPTORS {
    u8 descriptor_type;
    u8 rsvd0[3];
    le32 function;
    le32 rsvd1;
    u8 sriov_state;
    u8 pf_state;
    u8 pf_type;
    u8 rsvd2;
    le16 num_of_vfs;
    le16 rsvd3;
    le32 roles_and_flags;
    u8 rsvd4[48];

    unsigned pf_number() const { return bits(function, 16, 10); }
};
using GET_COMMON_PROFILE_CONFIG_PARAMS = ResourceList<PCIE_RESOURCE_DESCRIPTORS, 256>;
static_assert(sizeof(GET_COMMON_PROFILE_CONFIG_PARAMS) == 18436);

}  // namespace voka
