// Profiles: how an adapter's PCI functions, protocols and ports are laid out, as a list of resource descriptors.
#pragma once

#include <array>

#include "base/bytes.hpp"
#include "base/names.hpp"

namespace voka {

// ---- Descriptors ----

enum RESC_DESC_TYPE_CODES : u8 {
    RESC_DESC_PCIE = 0x50,  ///< a PCI function; it comes before the function's other descriptors
    RESC_DESC_NIC = 0x51,
    RESC_DESC_ISCSI = 0x52,
    RESC_DESC_FCOE = 0x53,
    RESC_DESC_RDMA = 0x54,  ///< RoCE; it follows the function's NIC descriptor, and has no port of its own
    RESC_DESC_PORT = 0x55,
    RESC_DESC_ISAP = 0x56,
};

inline constexpr std::size_t kDescriptorSize = 88;

/// How resource and capacity descriptors begin.
struct DescriptorHeader {
    u8 type;
    u8 descriptor_length;
    le16 flags;
};
static_assert(sizeof(DescriptorHeader) == 4);

/// Some bits of the little-endian word at an offset of a descriptor.
struct DescriptorField {
    unsigned offset;
    unsigned first_bit;
    unsigned width;
};

/// Fills a field of any width with ones, which asks the firmware to leave it as it is.
inline constexpr u32 kUnchanged = 0xffffffff;

namespace any_desc {
inline constexpr DescriptorField res_desc_type{0, 0, 8};
inline constexpr DescriptorField descriptor_length{0, 8, 8};
inline constexpr DescriptorField immediate{0, 30, 1};
inline constexpr DescriptorField no_save{0, 31, 1};
inline constexpr DescriptorField pf_number{4, 16, 10};  ///< not of a port
}  // namespace any_desc

namespace pcie_desc {
inline constexpr DescriptorField sriov_state{12, 0, 8};
inline constexpr DescriptorField pf_state{13, 0, 8};  ///< 1: enabled
inline constexpr DescriptorField pf_type{14, 0, 8};
inline constexpr DescriptorField number_vfs{16, 0, 16};
inline constexpr DescriptorField mission_roles{20, 0, 8};      ///< the protocols that the function may take
inline constexpr DescriptorField presentation_chg{20, 27, 1};  ///< it may also take none
inline constexpr DescriptorField sriov_state_chg{20, 28, 1};
}  // namespace pcie_desc

/// What NIC, iSCSI and FCoE descriptors have in the same place.
namespace protocol_desc {
inline constexpr DescriptorField logical_link_disable_valid{0, 23, 1};
inline constexpr DescriptorField mac_addr_valid{0, 25, 1};
inline constexpr DescriptorField vlan_valid{0, 26, 1};
inline constexpr DescriptorField vf_template{0, 27, 1};  ///< also of RDMA: it describes the virtual functions
inline constexpr DescriptorField qos_units{0, 28, 1};    ///< 0: percent
}  // namespace protocol_desc

/// What they have in different places.
struct ProtocolFields {
    unsigned mac_offset;
    DescriptorField link_number;  ///< the physical port
    DescriptorField lld;          ///< 1: the logical link is disabled
    DescriptorField bw_min;
    DescriptorField bw_max;
};
inline constexpr ProtocolFields kNicFields{10, {44, 0, 6}, {44, 9, 1}, {48, 0, 32}, {52, 0, 32}};
inline constexpr ProtocolFields kIscsiFields{14, {32, 0, 6}, {32, 9, 1}, {36, 0, 32}, {40, 0, 32}};
inline constexpr ProtocolFields kFcoeFields{40, {52, 0, 6}, {52, 9, 1}, {56, 0, 32}, {60, 0, 32}};

namespace nic_desc {
inline constexpr DescriptorField mac_unicast_count{8, 0, 16};
inline constexpr DescriptorField vlan_count{18, 0, 16};
inline constexpr DescriptorField mac_mcast_count{20, 0, 16};
inline constexpr DescriptorField lro_queue_count{28, 0, 16};
inline constexpr DescriptorField toe_conn_count{32, 0, 16};
inline constexpr DescriptorField vlan_id{36, 0, 16};
inline constexpr DescriptorField iface_count{38, 0, 16};
inline constexpr DescriptorField channel_id{44, 16, 12};  ///< the outer VLAN
inline constexpr DescriptorField channel_id_type{44, 28, 4};
inline constexpr DescriptorField tunnel_iface_count{60, 0, 16};
inline constexpr DescriptorField direct_tenant_iface_count{62, 0, 16};
}  // namespace nic_desc

namespace port_desc {
inline constexpr DescriptorField link_number{4, 0, 6};
inline constexpr DescriptorField mc_type{4, 8, 8};
inline constexpr DescriptorField max_pf_count{12, 0, 12};
inline constexpr DescriptorField max_storage_pf_count{12, 16, 12};
inline constexpr DescriptorField max_nic_pf_count{16, 0, 12};
inline constexpr DescriptorField max_roce_pf_count{16, 16, 12};
inline constexpr DescriptorField max_iscsi_pf_count{20, 0, 12};
inline constexpr DescriptorField max_fcoe_pf_count{20, 16, 12};
}  // namespace port_desc

/// One multichannel type for each physical port.
using McTypes = std::array<u8, 4>;

/// The adapter-wide settings that end a whole profile.
struct HLI4_RESC_DESC_ISAP {
    DescriptorHeader header;
    u8 storage_modes[48];
    McTypes MC_Type;
    u8 rsvd0[12];
};
static_assert(sizeof(HLI4_RESC_DESC_ISAP) == 68 && offsetof(HLI4_RESC_DESC_ISAP, MC_Type) == 52);

/// The values of `pf_type`, and the bits of `mission_roles`.
enum PF_TYPE_CODES : u8 { PF_TYPE_NIC = 1, PF_TYPE_ISCSI = 2, PF_TYPE_FCOE = 4, PF_TYPE_ROCE = 8 };
inline constexpr Named kPfTypeNames[] = {
    {PF_TYPE_NIC, "NIC"},
    {PF_TYPE_ISCSI, "iSCSI"},
    {PF_TYPE_FCOE, "FCoE"},
    {PF_TYPE_ROCE, "RoCE"},
};

inline constexpr Named kSriovStates[] = {{0, "Disabled"}, {1, "Enabled"}};

inline constexpr u8 kMcTypeNone = 1;
/// Spelt as the profile trees show them. Clients write "BraskFlex" and "BraskFlexQBG".
inline constexpr Named MC_TYPE_CODES[] = {
    {kMcTypeNone, "None"}, {0, "None"}, {2, "XMC"},  {3, "BRASKFLEX"},    {4, "VCH1"},
    {5, "NPAR"},           {6, "FPM"},  {7, "VCH2"}, {8, "BraskFlEXQBG"}, {10, "BraskXMC"},
};

// ---- Reading and writing a profile (opcodes 164 and 165) ----

enum ProfileConfigType : u8 { PROFILE_CFG_CONFIGURED = 0, PROFILE_CFG_BY_ID = 1, PROFILE_CFG_CURRENT = 2 };

struct GET_PROFILE_CONFIG_PARAMS {
    static constexpr std::size_t kSize = 22620;
    static constexpr u8 kCensusMode = 0x04;

    struct Request {
        u8 profile_id;
        u8 mode;  ///< a ProfileConfigType, with or without kCensusMode
        le16 rsvd0;
    };
    /// The descriptors follow.
    struct Response {
        le16 resource_descriptor_count;
        le16 flags;
    };
};
static_assert(sizeof(GET_PROFILE_CONFIG_PARAMS::Request) == 4 && sizeof(GET_PROFILE_CONFIG_PARAMS::Response) == 4);

/// The descriptors follow.
struct SET_PROFILE_CONFIG_PARAMS {
    static constexpr std::size_t kShortSize = 184;
    static constexpr std::size_t kLongSize = 22624;
    static constexpr u8 kEndsWithIsap = 0x80;

    u8 profile_id;
    u8 rsvd0[2];
    u8 flags;
    le32 resource_descriptor_count;
};
static_assert(sizeof(SET_PROFILE_CONFIG_PARAMS) == 8);

}  // namespace voka
