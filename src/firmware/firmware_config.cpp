#include "firmware/firmware_config.hpp"

#include "base/log.hpp"
#include "firmware/catalogue.hpp"
#include "firmware/wire/profile_selection.hpp"

namespace voka {

bool is_restricted(const Mailbox& mailbox) {
    VX_FW_CFG config{};
    return ioctl_get_fw_config(mailbox, config) == kSuccess && (config.function_caps & kCapsRestricted) != 0;
}

void update_switch_type(const Mailbox& mailbox) {
    VX_FW_CFG config{};
    const Status status = ioctl_get_fw_config(mailbox, config);
    log_info("%s:status = %d function_mode = %d\n", "VOKA_update_switch_type", status,
             static_cast<int>(config.function_mode));
    if (status != kSuccess || (config.function_mode & kModeNeedsSwitchReset) == 0) return;

    const IOCTL_COMMON_SET_SWITCH_TYPE_PARAMS request{.switch_type = 0};
    log_error("%s:status = %d\n", "VOKA_update_switch_type", ioctl_set_switch_type.send(mailbox, request));
}

}  // namespace voka
