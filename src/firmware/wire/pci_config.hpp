// A function's PCI configuration space, read by the firmware (opcode 72).
#pragma once

#include "base/bytes.hpp"

namespace voka {

struct IOCTL_COMMON_READ_PCI_CONFIG_SPACE_PARAMS {
    le32 offset;
    le32 data_length;
    u8 pci_data[256];  ///< from address 0, whatever the offset
};
static_assert(sizeof(IOCTL_COMMON_READ_PCI_CONFIG_SPACE_PARAMS) == 264);

}  // namespace voka
