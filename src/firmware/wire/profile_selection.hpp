// What an adapter offers for its next start, and the choice among it: profiles, link configurations, ARI.
#pragma once

#include "base/bytes.hpp"

namespace voka {

struct HLI4_PROFILE_DESC {
    u8 profile_id;
    u8 rsvd0;
    u8 profile_index;
    u8 rsvd1;
    char profile_description_string[512];
};
static_assert(sizeof(HLI4_PROFILE_DESC) == 516);

/// The answer to a request of zeros; HLI4_PROFILE_DESC records follow.
struct GET_PROFILE_LIST_PARAMS {
    static constexpr std::size_t kSize = 52120;

    le32 profile_descriptor_count;
};

enum CapacityType : u8 {
    CAPS_DESC_PCIE = 0x90,
    CAPS_DESC_NIC = 0x91,
    CAPS_DESC_ISCSI = 0x92,
    CAPS_DESC_FCOE = 0x93,
    CAPS_DESC_RDMA = 0x94,
};

struct HLI4_CAPS_DESC_PCIE {
    u8 header[4];
    u8 max_pf_num;
    u8 rsvd0;
    u8 mission_roles;
    u8 rsvd1;
    le16 total_func;
    u8 rsvd2[30];
};
static_assert(sizeof(HLI4_CAPS_DESC_PCIE) == 40);

struct GET_PROFILE_CAPACITIES_PARAMS {
    static constexpr std::size_t kSize = 10284;

    struct Request {
        u8 profile_id;
    };
    /// The capacity descriptors follow.
    struct Response {
        le32 capacity_descriptor_count;
    };
};

struct GET_ACTIVE_PROFILE_PARAMS {
    le16 active_profile_id;
    le16 next_active_profile_id;
};
static_assert(sizeof(GET_ACTIVE_PROFILE_PARAMS) == 4);

/// The request that selects a profile (opcode 168), a link configuration (202) or the highest function number (95).
struct Selection {
    u8 id;
    u8 rsvd0[2];
    u8 flags;
};
static_assert(sizeof(Selection) == 4);
inline constexpr Selection kFactoryDefault{.flags = 0x80};

/// Opcode 169. The request of version 0 has no `operation`.
struct SET_FACTORY_PROFILE_CONFIG_PARAMS_V1 {
    enum Extent : u8 { kOneProfile = 0, kAllProfiles = 1 };
    u8 profile_id;  ///< 0 for the active one
    Extent operation;
    u8 rsvd0[2];
};
static_assert(sizeof(SET_FACTORY_PROFILE_CONFIG_PARAMS_V1) == 4);

struct GET_RESET_NEEDED_PARAMS {
    u8 change_status;  ///< not 0: changes wait for a reset
    u8 rsvd0[3];
};
static_assert(sizeof(GET_RESET_NEEDED_PARAMS) == 4);

struct GET_ARI_SETTINGS_PARAMS {
    u8 next_max_pf_id;
    u8 max_pf_id;  ///< of the initial program load
    u8 active_max_pf_id;
    u8 flags;

    /// Whether the maximum can be changed.
    bool cari() const { return bits(flags, 7) != 0; }
};
static_assert(sizeof(GET_ARI_SETTINGS_PARAMS) == 4);

struct LINK_CONFIG_DESC {
    u8 rsvd0[3];
    u8 link_config_id;
    char link_config_desc_string[32];
};
static_assert(sizeof(LINK_CONFIG_DESC) == 36);

struct GET_RECONFIG_LINK_INFO_PARAMS {
    u8 active_link_config_id;
    u8 rsvd0;
    u8 next_link_config_id;
    u8 rsvd1;
    le32 link_config_descriptor_count;
    LINK_CONFIG_DESC link_config_desc[33];
};
static_assert(sizeof(GET_RECONFIG_LINK_INFO_PARAMS) == 1196);

struct IOCTL_COMMON_SET_SWITCH_TYPE_PARAMS {
    le32 switch_type;
    le32 rsvd0;
};
static_assert(sizeof(IOCTL_COMMON_SET_SWITCH_TYPE_PARAMS) == 8);

struct GET_CAPABILITIES_PARAMS {
    le32 capabilities;  ///< a bit for each multichannel type
    le32 switch_type;
    le32 rsvd0;
};
static_assert(sizeof(GET_CAPABILITIES_PARAMS) == 12);

}  // namespace voka
