#include "firmware/boot_config.hpp"

#include "firmware/catalogue.hpp"

namespace voka {

std::optional<BootConfig> read_boot_config(const Mailbox& mailbox) {
    BootConfig config{};
    if (ioctl_get_boot_config(mailbox, config) == kSuccess) return config;
    record(VOKA_STATUS_GET_BOOT_CONFIG);
    return std::nullopt;
}

Status write_boot_config(const Mailbox& mailbox, const BootConfig& config) {
    return ioctl_set_boot_config.send(mailbox, config) == kSuccess ? kSuccess : fail(VOKA_STATUS_SET_BOOT_CONFIG);
}

}  // namespace voka
