#include "firmware/status_map.hpp"

#include "firmware/catalogue.hpp"

namespace voka {
namespace {

constexpr unsigned kAny = ~0U;

// The firmware has two statuses for "the command failed", and says why in the additional status.
constexpr unsigned kFailure = 1;
constexpr unsigned kOtherFailure = 2;

/// Returns `code`, and leaves the last status alone.
Status quietly(Status code) noexcept {
    return code;
}

struct Mapping {
    unsigned status;
    unsigned additional_status;
    unsigned opcode;  ///< in any subsystem: the command that a row names is only the one it is meant for
    Status (*report)(Status code) noexcept;
    Status code;
};

/// The first row that matches decides.
constexpr Mapping kMappings[] = {
    {0, kAny, kAny, quietly, kSuccess},

    {kFailure, 0, kAny, quietly, VOKA_STATUS_INTERNAL_ERROR},
    {kFailure, 16, kAny, fail, VOKA_STATUS_ERASE_CONFIG_FAILED},
    {kFailure, 17, kAny, fail, VOKA_STATUS_SESSION_ALREADY_EXISTS},
    {kFailure, 18, kAny, record, VOKA_STATUS_SESSION_ALREADY_CLOSED},
    {kFailure, 19, ioctl_get_activesessionid.opcode, quietly, VOKA_STATUS_DEST_HOST_UNREACHABLE},
    {kFailure, 19, kAny, record, VOKA_STATUS_DEST_HOST_UNREACHABLE},
    {kFailure, 21, kAny, fail, VOKA_STATUS_CONNECTION_FAILED},
    {kFailure, 22, kAny, quietly, VOKA_STATUS_EXCEED_ROUTE_ENTRIES},
    {kFailure, 23, kAny, fail, VOKA_STATUS_LINK_DOWN},
    {kFailure, 24, kAny, notice, VOKA_STATUS_DHCP_ERROR},
    {kFailure, 30, kAny, quietly, VOKA_STATUS_INVALID_OPCODE},
    {kFailure, 43, kAny, fail, VOKA_STATUS_INITIATOR_ERROR},
    {kFailure, 44, ioctl_add_persistent_target.opcode, quietly, VOKA_STATUS_AUTHENTICATION_FAILURE},
    {kFailure, 44, ioctl_login_target.opcode, quietly, VOKA_STATUS_AUTHENTICATION_FAILURE},
    {kFailure, 44, kAny, fail, VOKA_STATUS_AUTHENTICATION_FAILURE},
    {kFailure, 45, kAny, fail, VOKA_STATUS_AUTHORIZATION_FAILURE},
    {kFailure, 46, kAny, record, VOKA_STATUS_LOGIN_NOT_FOUND},
    {kFailure, 56, kAny, fail, VOKA_STATUS_LOGIN_SERVICE_UNAVAILABLE},
    {kFailure, 58, kAny, fail, VOKA_STATUS_SAME_CHAP_SECRET},
    {kFailure, 59, kAny, fail, VOKA_STATUS_INVALID_SECRET_LENGTH},
    {kFailure, 75, ioctl_set_port_speed.opcode, quietly, VOKA_STATUS_SET_PORTSPEED_NOT_SUPPORTED},
    {kFailure, 75, ioctl_get_mac.opcode, quietly, VOKA_STATUS_INVALID_OPCODE},
    {kFailure, 75, kAny, quietly, VOKA_STATUS_INVALID_REQUEST},
    {kFailure, 77, kAny, fail, VOKA_STATUS_CRC_MISMATCH},
    {kFailure, 79, kAny, quietly, VOKA_STATUS_PERSONALITY_NOT_SUPPORTED},
    {kFailure, 81, kAny, quietly, VOKA_STATUS_PERSONALITY_NOT_SUPPORTED},
    {kFailure, 83, kAny, record, VOKA_STATUS_LOOPBACK_MODE_NOT_SUPPORTED},
    {kFailure, 84, kAny, record, VOKA_STATUS_LOOPBACK_MODE_ALREADY_IN_LOOPBACK},
    {kFailure, 85, kAny, quietly, VOKA_STATUS_LOOPBACK_MODE_NOT_SET},
    {kFailure, 99, kAny, quietly, VOKA_STATUS_LOOPBACK_MODE_NO_MODULE},
    {kFailure, 100, kAny, quietly, VOKA_STATUS_LOGIN_DIGEST_ERROR},
    {kFailure, 104, kAny, quietly, VOKA_STATUS_XMC_ENABLED},
    {kFailure, 105, ioctl_get_mac.opcode, quietly, VOKA_STATUS_INVALID_OPCODE},
    {kFailure, 162, kAny, quietly, VOKA_STATUS_INCOMPATIBLE_IMAGE},
    {kFailure, kAny, kAny, quietly, VOKA_STATUS_UNKNOWN_ERROR},

    {3, kAny, ioctl_set_port_speed.opcode, quietly, VOKA_STATUS_SET_PORTSPEED_NOT_SUPPORTED},
    {4, kAny, kAny, quietly, VOKA_STATUS_INSUFFICIENT_BUFFER},
    {5, 0, kAny, record, VOKA_STATUS_NOT_SUPPORTED_FOR_VF},
    {5, 96, kAny, record, VOKA_STATUS_INSUFFICIENT_PRIVILEGE},
    {5, kAny, kAny, quietly, VOKA_STATUS_UNKNOWN_ERROR},
    {20, kAny, ioctl_login_target.opcode, fail, VOKA_STATUS_TGTTBL_FULL},
    {30, kAny, ioctl_set_factory_profile_config.opcode, quietly, VOKA_STATUS_REBOOT_REQUIRED},
    {30, kAny, kAny, quietly, VOKA_STATUS_UNKNOWN_ERROR},
    {31, kAny, ioctl_logout_target.opcode, quietly, kSuccess},
    {31, kAny, ioctl_del_persistent_target.opcode, quietly, kSuccess},
    {31, kAny, kAny, quietly, VOKA_STATUS_INVALID_SESSION_ID},
    {44, kAny, kAny, quietly, VOKA_STATUS_REBOOT_REQUIRED},
    {46, 0, kAny, fail, VOKA_STATUS_IPADDRESS_NOT_SET},
    {46, kAny, kAny, quietly, VOKA_STATUS_UNKNOWN_ERROR},
    {49, kAny, kAny, fail, VOKA_STATUS_TARGET_BUSY},
    {66, 103, ioctl_set_beacon_state.opcode, quietly, VOKA_STATUS_BEACON_OPERATION_ALREADY_ACTIVE},
    {66, kAny, ioctl_set_beacon_state.opcode, quietly, VOKA_STATUS_NOT_SUPPORTED},
    {66, kAny, ioctl_get_beacon_state.opcode, quietly, VOKA_STATUS_NOT_SUPPORTED},
    {66, kAny, ioctl_read_trans_recv.opcode, quietly, VOKA_STATUS_NOT_SUPPORTED},
    {66, kAny, ioctl_get_baseT_stats.opcode, quietly, VOKA_STATUS_NOT_SUPPORTED},
    {66, kAny, ioctl_get_nvp_value.opcode, quietly, VOKA_STATUS_NOT_SUPPORTED},
    {66, kAny, kAny, record, VOKA_STATUS_NOT_SUPPORTED},
};

bool matches(unsigned wanted, unsigned found) {
    return wanted == kAny || wanted == found;
}

}  // namespace

Status VokaStatusFromIOCTLResponse(unsigned status, unsigned additional_status, unsigned opcode) {
    if (status == kOtherFailure) status = kFailure;
    for (const Mapping& row : kMappings) {
        if (row.status == status && matches(row.additional_status, additional_status) && matches(row.opcode, opcode)) {
            return row.report(row.code);
        }
    }
    return kFailed;
}

}  // namespace voka
