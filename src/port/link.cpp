// How a port's link runs, and how much of its speed each function gets.
#include "firmware/link_speed.hpp"
#include "firmware/wire/additional_attributes.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

constexpr char kNoWwpn[] = "00:00:00:00:00:00:00:00";
constexpr u32 kWholePort = 100;
/// The Mbit/s in one unit of MaxBitsPerSecond, and the slowest link for which it is known.
constexpr unsigned kSoftCapUnit = 100;
constexpr unsigned kSlowestCappedLink = 1000;

/// The command's status, with 93 recorded for a failure.
Status read_link_status(Node& node, VX_LINK_STATUS_V1& link) {
    const auto function = Function::serving(node);
    if (!function) return kFailed;
    const Status status = ioctl_get_link_status_v1(*function, link);
    if (status != kSuccess) record(VOKA_STATUS_NIC_CONFIG_FAILED);
    return status;
}

/// A link that cannot be read counts as up, and its failure is no failure of the caller's.
bool reads_down(Node& group, std::string_view name) {
    return iequals(read_passing_over(group, name).value_or(""), "Down");
}

/// Whether the port of a function is down, read from the first port group of its number (cached numbers, so the
/// search sets no status); a port that cannot be found counts as up.
bool port_reads_down(const Function& function) {
    Node* port = get_matchnode_by_propvalue(*function.adapter, "PortDiscoveryAndConfiguration", "PortNumber",
                                            decimal(function.port));
    return port != nullptr && reads_down(*port, "PhysicalLinkStatus");
}

/// The text of the effective speed of the function whose link `group` shows; "0 (Link Down)" while that is down.
std::optional<std::string> get_portspeed(Node& group) {
    const auto function = Function::serving(group);
    const Chip chip = get_vx_type(group);
    if (!function || chip == Chip::undetermined) {
        record_unless_said(VOKA_STATUS_FAILED);
        return std::nullopt;
    }
    // The function's own link is read first, and a failure of that read does not end the get.
    const bool logical_down = reads_down(group, "LogicalLinkStatus");
    Node* caps = function->is_nic() ? function->group : find_group(*function->group, "LogicalHBA0/iSCSIQoS");
    if (caps == nullptr) {
        record_unless_said(VOKA_STATUS_FAILED);
        return std::nullopt;
    }
    if (port_reads_down(*function) && logical_down) return kLinkDown;

    VX_LINK_STATUS_V1 link{};
    if (read_link_status(group, link) != kSuccess) return std::nullopt;
    const unsigned port_mbps = link_speed_mbps(link.physical_port_speed);
    if (chip != Chip::zephrin || vm_flag) {
        return speed_text(link.qos_link_speed != 0 ? link.qos_link_speed * kQosSpeedUnit : port_mbps);
    }

    // A Zephrin keeps the function's limit in its profile; while that cannot be read, the last speed shown stays.
    const auto cap = read_passing_over(*caps, "MaxBitsPerSecond");
    if (!cap) return cached(group, "PortSpeed");
    return speed_text(port_mbps < kSlowestCappedLink ? port_mbps : scaled_decimal(*cap, kSoftCapUnit).value_or(0));
}

/// Only the mode in force decides where the shares are: a VX3's configured mode is not read, so its query is not sent.
std::optional<ChannelModes> mode_in_force(Node& port) {
    if (get_vx_type(port) != Chip::vx3) return channel_modes(port);
    const auto current = read_property(port.parent(), "ChannelManagement/CurrentManagementType");
    return current ? std::optional(ChannelModes{.current = *current}) : std::nullopt;
}

/// The percentage of a port's speed that its FCoE function may use.
std::optional<u32> fcoe_share(Node& port) {
    if (const Chip chip = get_vx_type(port); chip == Chip::vx2 || chip == Chip::pellion) return kWholePort;
    const auto modes = mode_in_force(port);
    const auto profile = modes ? VOKA_get_profile(port, modes->bandwidth_profile()) : std::nullopt;
    if (!profile) return std::nullopt;

    const unsigned number = leading_int(cached(port, "PortNumber"));
    for (const ResourceDescriptor& fcoe : profile->of_type(RESC_DESC_FCOE)) {
        if (fcoe.link_number() == number) return fcoe.bw_max() != 0 ? fcoe.bw_max() : kWholePort;
    }
    return kWholePort;
}

}  // namespace

Status handle_PhysicalLinkStatus(Node& property, Value& value, Operation) {
    VX_LINK_STATUS_V1 link{};
    if (const Status status = read_link_status(property, link); status != kSuccess) return status;
    return answer(property, value, link.physical_port_speed != 0 ? "Up" : "Down");
}

Status handle_portspeed(Node& property, Value& value, Operation) {
    const auto speed = get_portspeed(property.parent());
    return speed ? answer(property, value, *speed) : kFailed;
}

Status handle_FCoEWWPN(Node& property, Value& value, Operation) {
    const auto function = Function::serving(property);
    if (!function) return kFailed;
    GET_CNTL_ADDITIONAL_ATTRIBUTES_PARAMS attributes{};
    if (const Status status = ioctl_get_cnt_additional_attribs(*function, attributes); status != kSuccess) {
        record(VOKA_STATUS_CNTR_ADDITIONAL_ATTRIBS_FAILED);
        return status;
    }
    return answer(property, value, to_hex(attributes.fcoe_default_wwpn, ":"));
}

Status handle_FCoELinkSpeed(Node& property, Value& value, Operation) {
    Node& port = property.parent();
    Value wwpn;
    if (const Status status = internal_get_property(port, "FCoEWWPN", wwpn); status != kSuccess) return status;
    if (wwpn == kNoWwpn) return answer(property, value, kNotAvailable);

    VX_LINK_STATUS_V1 link{};
    if (const Status status = read_link_status(port, link); status != kSuccess) {
        log_error("%s: Failed to get the physical port speed\n", __func__);
        return status;
    }
    if (link.physical_port_speed == 0) return answer(property, value, kLinkDown);
    const auto share = fcoe_share(port);
    return share ? answer(property, value, fcoe_speed_text(link.physical_port_speed, *share)) : kFailed;
}

}  // namespace voka
