// The regions of flash from which the iSCSI boot code takes its target and its credentials.
#pragma once

#include "base/bytes.hpp"

namespace voka {

/// The entries follow without gaps. There is no checksum.
struct ISCSI_OBJ_RGN_HEADER {
    le32 signature;
    le32 length;  ///< of the entries
    u8 version;
    u8 type;
    u8 rg_no;
    u8 port_no;
    le16 instance_no;
    le16 revert_flags;
};
static_assert(sizeof(ISCSI_OBJ_RGN_HEADER) == 16);

/// An entry's value follows.
struct GENERIC_ISCSI_TYPE_LEN {
    u8 type;
    le16 length;
};
static_assert(sizeof(GENERIC_ISCSI_TYPE_LEN) == 3);

inline constexpr u8 kPadTlv = 255;
/// What a value that is in use begins with.
inline constexpr u8 kTlvInUse = 3;

// The initiator's region. Each value is kTlvInUse, then the name or secret.
inline constexpr unsigned kInitiatorRegion = 2;
inline constexpr u8 kChapNameTlv = 2;
inline constexpr u8 kChapSecretTlv = 3;

// The targets' region.
inline constexpr unsigned kTargetRegion = 3;
inline constexpr u8 kBootTargetTlv = 3;
inline constexpr u8 kSecondBootTargetTlv = 4;

enum class BootChap : u8 { none, one_way, mutual };
enum class BootIpVersion : u8 { v4, v6 };

/// The start of a boot target's value. Then come the address (4 or 16 bytes), the target's name, CHAP name and
/// secret, a byte each for the lengths of the initiator's CHAP name and secret, and those two.
struct ISCSI_TGT_BOOT_TLV {
    u8 status = kTlvInUse;
    u8 target_num = 1;
    u8 priority = 1;
    u8 source = 0;
    u8 connectivity = 1;
    u8 boot_lun[8] = {};
    BootChap chap_auth;
    le16 isid_qualifier;
    u8 header_digest;
    u8 data_digest;
    le16 tcp_port_tlv;
    BootIpVersion ip_ver;
    u8 tgt_iscsi_iqn_name_len;
    u8 tgt_chap_id_len;
    u8 tgt_chap_secret_len;
};
static_assert(sizeof(ISCSI_TGT_BOOT_TLV) == 24);

}  // namespace voka
