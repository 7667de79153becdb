// The iSNS servers and send-target portals that the tree shows, from where they are really kept.
#include <algorithm>
#include <set>

#include "firmware/wire/discovery.hpp"
#include "frame/handler.hpp"
#include "iscsi/discovery/parameters.hpp"
#include "iscsi/function_setup.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {

Status get_all_isns(Node& isns, Node* action) {
    return get_all_isns(isns, action, iscsi_function(isns));
}

Status get_all_isns(Node& isns, Node* action, const Function& function) {
    if (OPEN_ISCSI_DRIVER_LOADED) return VOKA_get_all_op_isns(isns.parent());

    DISCOVERY_PARAMS parameters{};
    if (const Status status = read_discovery_params(function, parameters); status != kSuccess) return status;
    if (parameters.isns_param.srv_count == 0) return purge_nodes_within(isns, "iSNSServer");

    const MGMT_ISNS_SERVER& first = parameters.isns_param.srv_list[0];
    log_debug("%s:ip_type = 0x%x\n", __func__, first.ipaddr.IPType);
    const Portal server(ipaddr_to_string(first.ipaddr), first.tcp_port);
    const auto shows_server = [&](Node* group) { return Portal::of(*group) == server; };
    if (std::ranges::any_of(isns.run_of("iSNSServer"), shows_server)) return kSuccess;

    if (action == nullptr) action = find_node(isns, "ConfigureiSNSServer", Kind::action);
    const Call origin{isns, *action, {server.address(), server.port_text()}};
    Node* group = initialize_iSNSServer(isns, &origin);
    if (group == nullptr) return kFailed;
    // A server is shown whole or not at all.
    Status status = internal_set_property(*group, "IPAddress", server.address());
    if (status == kSuccess) status = internal_set_property(*group, "PortNumber", server.port_text());
    if (status != kSuccess) delete_node(*group);
    return status;
}

Status group_iSNS(Node& isns) {
    return get_all_isns(isns) == kSuccess ? kSuccess : kFailed;
}

Status group_Discovery(Node& discovery) {
    const auto lines = saved_send_target_portals(discovery.parent());
    std::set<Portal> saved;
    for (const SavedSendTargetPortal& line : lines) saved.insert(line.portal);

    std::set<Portal> shown;
    for (Node& group : instances(discovery, "SendTargetPortal")) {
        const Portal portal = Portal::of(group);
        if (!saved.contains(portal)) delete_node(group);
        shown.insert(portal);
    }
    for (const SavedSendTargetPortal& line : lines) {
        if (!shown.insert(line.portal).second || restore_send_target_portal(discovery, line) != nullptr) continue;
        log_error("%s:Failed to get SendTargetPortal node.\n", __func__);
        break;
    }
    return kSuccess;
}

}  // namespace voka
