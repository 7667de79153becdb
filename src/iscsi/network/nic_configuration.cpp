// The Ethernet side of an iSCSI function, as its firmware sees it.
#include "firmware/wire/interface.hpp"
#include "firmware/wire/link.hpp"
#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

constexpr Named kMaxSpeeds[] = {{0, "Unknown"}, {1, "less than 1Mb"}, {2, "less than 1Gb"}, {3, "1Gb"},
                                {4, "10Gb"},    {5, "20Gb"},          {6, "40Gb"}};
constexpr Named kLogicalLinks[] = {{0, "Down"}, {kLogicalLinkUp, "Up"}};
constexpr Named kActivePorts[] = {{0, "0"}, {1, "1"}, {15, "None"}};

/// The name of a code; `previous` for one without a name.
std::string name_or(std::span<const Named> names, u32 code, const std::string& previous) {
    return name_of(names, code, previous.c_str());
}

Status VOKA_get_iscsi_ntwk_params(Node& group) {
    NIC_CONFIG_PARAMS configuration{};
    if (ioctl_get_NIC_params(iscsi_function(group), configuration) != kSuccess) {
        return fail(VOKA_STATUS_NIC_CONFIG_FAILED);
    }
    const MGMT_NIC_PORT_INFO& port = configuration.nic_ports.front();
    set_prop_val(group, "MaxMTUSize", port.max_frame_size);
    return set_prop_val(group, "PortMaxSpeed", name_or(kMaxSpeeds, port.max_speed, cached(group, "PortMaxSpeed")));
}

/// Caches the function's address in the named property. A refusal says why as the firmware's status maps, or with 1
/// where that says nothing (a command that could not be sent or went unanswered).
Status VOKA_get_iscsi_ntwk_mac(Node& group, std::string_view name) {
    NTWK_MAC_QUERY_PARAMS addresses{};
    const Status status = ioctl_get_mac_query(iscsi_function(group), MacRequest{.permanent = 1}, addresses);
    if (status != kSuccess) {
        explain_refusal(status, VOKA_STATUS_FAILED);
        return kFailed;
    }
    return set_prop_val(group, name, mac_text(addresses.mac.MACAddress));
}

}  // namespace

Status handle_NICprop(Node& property, Value& value, Operation) {
    return VOKA_get_iscsi_ntwk_params(property.parent()) == kSuccess ? answer_cached(property, value) : kFailed;
}

Status handle_iSCSIPhysicalHBA_Network_NICConfiguration_MACAddress(Node& property, Value& value, Operation) {
    const Status status = VOKA_get_iscsi_ntwk_mac(property.parent(), property.name());
    return status == kSuccess ? answer_cached(property, value) : status;
}

Status handle_logical_link_status(Node& property, Value& value, Operation) {
    VX_LINK_STATUS_V1 link{};
    if (ioctl_get_link_status_v1(iscsi_function(property), link) != kSuccess) {
        return fail(VOKA_STATUS_LOGICAL_LINK_STATUS);
    }
    log_info("LogicalLinkStatus = %d\n", link.logical_link_status);
    return answer(property, value, name_or(kLogicalLinks, link.logical_link_status, property.value()));
}

Status handle_activeport(Node& property, Value& value, Operation) {
    VX_LINK_STATUS link{};
    if (ioctl_get_NIC_link_params(iscsi_function(property), link) != kSuccess) return fail(VOKA_STATUS_ACTIVE_PORT);
    log_info("ActivePort = %d\n", link.physical_port);
    return answer(property, value, name_or(kActivePorts, link.physical_port, property.value()));
}

Status do_RefreshNICConfig(Call& call) {
    const Status parameters = VOKA_get_iscsi_ntwk_params(call.context);
    const Status mac = VOKA_get_iscsi_ntwk_mac(call.context, "PermanentMACAddress");
    return parameters == kSuccess && mac == kSuccess ? kSuccess : kFailed;
}

}  // namespace voka
