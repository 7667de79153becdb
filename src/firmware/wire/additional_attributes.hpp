// The versions of an adapter's boot code and PHY, and its temperature (opcode 121). Read the texts with text_of().
#pragma once

#include "base/bytes.hpp"

namespace voka {

struct GET_CNTL_ADDITIONAL_ATTRIBUTES_PARAMS {
    le16 ipl_file_number;
    u8 ipl_file_version;
    u8 rsvd0;
    u8 on_die_temperature;  ///< degrees Celsius; 0 when unknown
    u8 rsvd1[3];
    le32 driver_advanced_features_supported;
    le32 rsvd2[4];
    char fcoe_universal_bios_version[32];
    char fcoe_x86_bios_version[32];
    char fcoe_efi_bios_version[32];
    char fcoe_fcode_version[32];
    char uefi_bios_version[32];
    char uefi_nic_version[32];
    char uefi_fcode_version[32];
    char uefi_iscsi_version[32];
    char iscsi_x86_bios_version[32];
    char pxe_x86_bios_version[32];
    u8 fcoe_default_wwpn[8];
    char ext_phy_version[32];
    char fc_universal_bios_version[32];
    char fc_x86_bios_version[32];
    char fc_efi_bios_version[32];
    char fc_fcode_version[32];
    char ext_phy_crc_label[8];
    char ipl_file_name[16];
    u8 rsvd3[72];
};
static_assert(sizeof(GET_CNTL_ADDITIONAL_ATTRIBUTES_PARAMS) == 612);
static_assert(offsetof(GET_CNTL_ADDITIONAL_ATTRIBUTES_PARAMS, fcoe_default_wwpn) == 348);
static_assert(offsetof(GET_CNTL_ADDITIONAL_ATTRIBUTES_PARAMS, ipl_file_name) == 524);

}  // namespace voka
