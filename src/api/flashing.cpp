// Flashing through mailbox commands, for the hosting process.
#include <algorithm>

#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "base/memory.hpp"
#include "service/update/mailbox_flash.hpp"
#include "voka/backend_api.h"

using namespace voka;

VOKA_status_t VOKA_fw_download(node* adapter, int vx_port_number, const char* file_name, unsigned int domainId,
                               unsigned int phba_port, unsigned int driver_type, int chip_type) {
    if (adapter == nullptr || file_name == nullptr) return kFailed;
    return guarded(kFailed, [&] {
        const Mailbox mailbox = mailbox_of(driver_of_type(driver_type), vx_port_number, domainId, phba_port);
        return download_tfi(*node_of(adapter), mailbox, file_name, static_cast<Chip>(chip_type));
    });
}

VOKA_status_t VOKA_pellion_fw_download(node* adapter, int vx_port_number, const char* file_name, unsigned int domainId,
                                       unsigned int phba_port, unsigned int driver_type) {
    if (adapter == nullptr || file_name == nullptr) return kFailed;
    return guarded(kFailed, [&] {
        return download_object(mailbox_of(driver_of_type(driver_type), vx_port_number, domainId, phba_port), file_name);
    });
}

int if_required_redboot_flash(int vx_port_number, const char* file_name, unsigned int domainId, unsigned int phba_port,
                              unsigned int driver_type) {
    if (file_name == nullptr) return 0;
    return guarded(true, [&] {
        return redboot_differs(mailbox_of(driver_of_type(driver_type), vx_port_number, domainId, phba_port), file_name);
    });
}

VOKA_status_t ProcessFlashFirmwareCmd(const char* file_name, uint32_t region_start, uint32_t region_size,
                                      uint8_t** buffer) {
    if (file_name == nullptr || buffer == nullptr) return kFailed;
    *buffer = nullptr;
    return guarded(kFailed, [&] {
        const auto region = read_vx2_region(file_name, region_start, region_size);
        if (!region) return kFailed;
        *buffer = static_cast<uint8_t*>(allocate_counted(region->size()));
        std::ranges::copy(*region, *buffer);
        return kSuccess;
    });
}

void voka_dfree(void* block) {
    voka::voka_dfree(block);
}
