#include "iscsi/function_setup.hpp"

#include "frame/handler.hpp"
#include "iscsi/lun/luns.hpp"
#include "iscsi/network/network.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {

Status setup_iscsi(Node& lhba) {
    const Function function = iscsi_function(lhba);
    if (set_prop_val(lhba, "Enabled", "True") != kSuccess) return kFailed;

    Node& network = subgroup(*function.group, "Network");
    Value mac;
    if (const Status status = internal_get_property(network, "NICConfiguration/MACAddress", mac); status != kSuccess) {
        log_error("%s:Failed to get iSCSI MACAddress.\n", __func__);
        return status;
    }
    Node& tcpip = subgroup(network, "TCPIPConfiguration");
    read_routable_addresses(function, tcpip);

    // Each is read whatever became of the one before, and the caller sees what all of them said.
    Status combined = get_all_interfaces(function, tcpip);
    combined |= get_routeEntry_attribs(function, tcpip);
    combined |= get_Arp_Entry_attribs(function, tcpip);
    if (!OPEN_ISCSI_DRIVER_LOADED) combined |= get_all_targets(lhba, Discovery::skip);
    if (combined != kSuccess) return combined;

    get_all_sessions(lhba);
    if (!OPEN_ISCSI_DRIVER_LOADED) {
        for (Node& target : instances(lhba, "Target")) get_all_luns(target);
        return kSuccess;
    }
    for (Node& target : instances(lhba, "Target")) VOKA_op_get_all_luns(target);
    VOKA_list_op_iscsi_targets(lhba, TargetListing::all);
    VOKA_list_op_sessions_luns(lhba);
    return kSuccess;
}

}  // namespace voka
