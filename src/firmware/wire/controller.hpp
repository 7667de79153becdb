// The firmware's description of one PCI function and of its adapter. Read the texts with text_of().
#pragma once

#include "base/bytes.hpp"

namespace voka {

struct MGMT_HBA_ATTRIBUTES {
    char flashrom_version_string[32];
    char manufacturer_name[32];
    le32 supported_modes;
    std::int8_t seeprom_version_lo;
    std::int8_t seeprom_version_hi;
    u8 rsvd0[2];
    le32 ioctl_data_struct_version;
    le32 ep_fw_data_struct_version;
    char ncsi_version_string[12];
    le32 default_extended_timeout;
    char controller_model_number[32];
    char controller_description[64];
    char controller_serial_number[32];
    char ip_version_string[32];
    char firmware_version_string[32];
    char bios_version_string[32];
    char redboot_version_string[32];
    char driver_version_string[32];
    char fw_on_flash_version_string[32];
    le32 functionalities_supported;
    le16 max_cdblength;
    u8 asic_revision;
    u8 generational_guid[16];
    u8 hba_port_count;
    le16 default_link_down_timeout;
    u8 iscsi_ver_min_max;  ///< the minimum in the low four bits, the maximum in the high four
    u8 multifunction_device;
    u8 cache_valid;
    u8 hba_status;
    u8 max_domains_supported;
    u8 phy_port;
    le32 firmware_post_status;
    le32 hba_mtu[8];
    u8 iSCSI_features;
    u8 asic_generation;
    u8 future_u8[2];
    le32 future_u32[3];
};
static_assert(sizeof(MGMT_HBA_ATTRIBUTES) == 500);

struct MGMT_CONTROLLER_ATTRIBUTES {
    MGMT_HBA_ATTRIBUTES hba_attribs;
    le16 pci_vendor_id;
    le16 pci_device_id;
    le16 pci_sub_vendor_id;
    le16 pci_sub_system_id;
    u8 pci_bus_number;
    u8 pci_device_number;
    u8 pci_function_number;
    u8 interface_type;
    le64 unique_identifier;
    u8 netfilters;
    u8 rsvd0[3];
    le32 future_u32[4];
};
static_assert(sizeof(MGMT_CONTROLLER_ATTRIBUTES) == 540);

}  // namespace voka
