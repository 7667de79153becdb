// The PCI identifiers of the adapter family.
//
// These are placeholders under unassigned vendor numbers, so that the library can never write to somebody else's
// device. For real adapters, copy this file, fill in the two tables and configure with -DVOKA_PCI_IDS=/path/to/copy.
// Code includes the chosen file as "pci_ids.hpp".
#pragma once

#include <cstdint>

namespace voka::pci_ids {

enum class Chip { vx2 = 2, vx3 = 3, pellion = 4, zephrin = 5, ryn = 6 };
enum class Role { nic, nic_vf, iscsi };

struct Device {
    std::uint16_t device;
    Chip chip;
    Role role;
};

/// The first is the primary vendor: only its devices have the configuration-space mailbox.
inline constexpr std::uint16_t kVendors[] = {0x7a11, 0x7a12};

/// Under the in-box driver, iSCSI functions are numbered in the order of their rows.
inline constexpr Device kDevices[] = {
    {0x0210, Chip::vx2, Role::nic},       {0x0218, Chip::vx2, Role::nic_vf},     {0x0220, Chip::vx2, Role::iscsi},
    {0x0310, Chip::vx3, Role::nic},       {0x0318, Chip::vx3, Role::nic_vf},     {0x0320, Chip::vx3, Role::iscsi},
    {0x0410, Chip::pellion, Role::nic},   {0x0418, Chip::pellion, Role::nic_vf}, {0x0420, Chip::pellion, Role::iscsi},
    {0x0510, Chip::zephrin, Role::nic},   {0x0518, Chip::zephrin, Role::nic_vf}, {0x0520, Chip::zephrin, Role::iscsi},
    {0x0521, Chip::zephrin, Role::iscsi}, {0x0610, Chip::ryn, Role::nic},        {0x0618, Chip::ryn, Role::nic_vf},
    {0x0620, Chip::ryn, Role::iscsi},
};

}  // namespace voka::pci_ids
