// The iSNS switch of an iSCSI function, and the servers through which it finds targets.
#include <algorithm>

#include "frame/handler.hpp"
#include "iscsi/action_parameters.hpp"
#include "iscsi/discovery/parameters.hpp"
#include "iscsi/function_setup.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

constexpr int kDefaultIsnsPort = 3205;

bool is_enabled(const DISCOVERY_PARAMS& parameters) {
    return (parameters.isns_param.flags & kIsnsEnabled) != 0;
}

Status get_discovery_params(Node& isns) {
    DISCOVERY_PARAMS parameters;
    if (read_discovery_params(iscsi_function(isns), parameters) != kSuccess) return kFailed;
    return set_prop_val(isns, "iSNSEnabled", yes_no(is_enabled(parameters)));
}

/// Writes `parameters` with one source of servers and the initiator's name, and mirrors the server that results as
/// made by `action`.
Status use_server_source(Node& isns, Node& action, Node& lhba, DISCOVERY_PARAMS parameters, u16 source) {
    const auto name = get_initiator_name(lhba);
    if (!name) return kFailed;

    MGMT_ISNS_PARAMS& settings = parameters.isns_param;
    set_text(settings.entity.initiator_iscsiname, *name);
    settings.flags = static_cast<u16>((settings.flags & ~(kIsnsServerConfigured | kIsnsThroughDhcp)) | source);
    const Status status = write_discovery_params(iscsi_function(lhba), parameters);
    if (status != kSuccess && status != VOKA_STATUS_DEST_HOST_UNREACHABLE) return status;

    if (status != kSuccess) notice(status);
    return get_all_isns(isns, &action, iscsi_function(lhba));
}

void put_first_server(MGMT_ISNS_PARAMS& settings, const MGMT_PORTAL& server) {
    MGMT_ISNS_SERVER& first = settings.srv_list[0];
    if (settings.srv_count == 0) {
        settings.srv_count = 1;
    } else {
        first = {};
    }
    first.ipaddr.IPType = server.ip_address.IPType;
    first.ipaddr.IPAddress = server.ip_address.IPAddress;
    first.tcp_port = server.port_number;
}

/// The parameters that take `server` off the list; nothing when it is not on it.
std::optional<DISCOVERY_PARAMS> without_server(const DISCOVERY_PARAMS& current, const Portal& server) {
    const MGMT_ISNS_PARAMS& before = current.isns_param;
    const auto listed =
        std::span(before.srv_list).first(std::min<std::size_t>(before.srv_count, std::size(before.srv_list)));

    MGMT_ISNS_PARAMS after{.flags = static_cast<u16>((before.flags & kIsnsEnabled) | kIsnsServerConfigured),
                           .entity = before.entity};
    for (const MGMT_ISNS_SERVER& entry : listed) {
        if (Portal(ipaddr_to_string(entry.ipaddr), entry.tcp_port) != server) after.srv_list[after.srv_count++] = entry;
    }
    if (after.srv_count == listed.size()) return std::nullopt;
    return DISCOVERY_PARAMS{.isns_param = after};
}

Status delete_from_firmware(const Function& function, const Portal& server) {
    DISCOVERY_PARAMS current;
    if (const Status status = read_discovery_params(function, current); status != kSuccess) return status;
    const auto changed = without_server(current, server);
    if (!changed) return kSuccess;

    const Status written = ioctl_set_discoveryparams.send(function, *changed);
    if (written == kSuccess) return kSuccess;

    // The firmware may have taken the list, and only failed to say goodbye to the server.
    if (const Status status = read_discovery_params(function, current); status != kSuccess) return status;
    if (!without_server(current, server)) return kSuccess;
    return fail(written == VOKA_STATUS_DEST_HOST_UNREACHABLE ? written : VOKA_STATUS_SET_DISCOVERY_FAILED);
}

Status delete_from_open_iscsi(Node& server) {
    return delete_op_iscsi_isns(server) == kSuccess ? kSuccess : fail(VOKA_STATUS_SET_DISCOVERY_FAILED);
}

}  // namespace

Status handle_discoveryparams(Node& property, Value& value, Operation operation) {
    Node& isns = property.parent();
    if (operation == Operation::get) {
        return get_discovery_params(isns) == kSuccess ? answer_cached(property, value) : kFailed;
    }

    const Function function = iscsi_function(isns);
    DISCOVERY_PARAMS current;
    if (const Status status = read_discovery_params(function, current); status != kSuccess) return status;
    const auto enable = switch_of(property, value, "Yes");
    if (!enable) return kFailed;
    if (*enable && is_enabled(current)) return kSuccess;

    const DISCOVERY_PARAMS changed{
        .isns_param = {.flags = *enable ? kIsnsEnabled : u16{0}, .entity = current.isns_param.entity}};
    if (const Status status = write_discovery_params(function, changed); status != kSuccess) {
        record(VOKA_STATUS_SET_DISCOVERY_FAILED);
        return status;
    }
    return get_discovery_params(isns);
}

Status do_ConfigureiSNSServer(Call& call) {
    Node& isns = call.context;
    const Chip chip = get_vx_type(isns);
    Node* lhba = get_first_instance(isns.parent(), "LogicalHBA");
    if (chip == Chip::undetermined || lhba == nullptr) return kFailed;
    if (chip == Chip::vx3 && get_first_instance(isns, "iSNSServer") != nullptr) {
        return fail(VOKA_STATUS_SET_DISCOVERY_FAILED);
    }

    const auto port = call.integer_or("PortNum", kDefaultIsnsPort);
    if (!port) return kFailed;
    const Portal server(call["IPAddress"], static_cast<u16>(*port));
    const auto address = server.record(AddressType::host);
    if (!address) return fail(VOKA_STATUS_API_INVALID_VALUE);

    if (OPEN_ISCSI_DRIVER_LOADED) {
        if (VOKA_op_add_isns(*lhba, server) != kSuccess) return fail(VOKA_STATUS_SET_DISCOVERY_FAILED);
        // open-iscsi keeps the server; only the listing that would show it failed.
        return get_all_isns(isns, &call.action) == kSuccess ? kSuccess : fail(VOKA_STATUS_GET_DISCOVERY_FAILED);
    }

    DISCOVERY_PARAMS parameters;
    if (const Status status = read_discovery_params(iscsi_function(isns), parameters); status != kSuccess)
        return status;
    put_first_server(parameters.isns_param, *address);
    return use_server_source(isns, call.action, *lhba, parameters, kIsnsServerConfigured);
}

Status do_DeleteiSNSServer(Call& call) {
    Node* server = selected_instance(call, "iSNSServer");
    if (server == nullptr) return kFailed;
    if (is_held_by_link(*server)) return VOKA_STATUS_RESOURCE_BUSY;

    const Status status = OPEN_ISCSI_DRIVER_LOADED ? delete_from_open_iscsi(*server)
                                                   : delete_from_firmware(iscsi_function(*server), Portal::of(*server));
    if (status == kSuccess) delete_node(*server);
    return status;
}

Status do_DiscoveryiSNSThruDHCP(Call& call) {
    if (OPEN_ISCSI_DRIVER_LOADED) return fail(VOKA_STATUS_ISNS_DHCP_NOT_SUPPORTED);

    for (Node& lhba : instances(call.context.parent(), "LogicalHBA")) {
        DISCOVERY_PARAMS parameters;
        Status status = read_discovery_params(iscsi_function(lhba), parameters);
        if (status == kSuccess)
            status = use_server_source(call.context, call.action, lhba, parameters, kIsnsThroughDhcp);
        if (status != kSuccess) return status;
    }
    return kSuccess;
}

}  // namespace voka
