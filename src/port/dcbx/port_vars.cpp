// The DCBX protocol itself on a port: its variables and counters, its mode, and whether it runs.
#include <cstdint>

#include "firmware/firmware_config.hpp"
#include "firmware/wire/firmware_config.hpp"
#include "frame/handler.hpp"
#include "port/dcbx/feature.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

// Used in both directions: get_mode finds the name for a code, and set_mode the code for a name.
constexpr Named kModes[] = {{0, "CEE"}, {1, "CIN"}, {2, "Auto-CEE"}, {3, "Auto-IEEE"}};

// The paths start at the DCBX group, because one answer fills two subgroups below it.
void show_mib(Node& dcbx, const DCBX_PORT_VARS& port, const DCBX_FEATURE_VARS& features, const DCBX_STATS& stats) {
    // The protocol's versions and sequence numbers keep the signed form that clients know; the packet counters pass
    // 2^31 on a busy link, so they are unsigned.
    const std::pair<const char*, u32> variables[] = {
        {"DCBXPortVars/OperatingVersion", port.port_operating_version},
        {"DCBXPortVars/MaxVersion", port.port_max_version},
        {"DCBXPortVars/SequenceNumber", port.sequence_number},
        {"DCBXPortVars/AckNumber", port.ack_number},
        {"DCBXPortVars/PeerSequenceNumber", port.Peer_sequence_number},
        {"DCBXPortVars/PeerAckNumber", port.peer_ack_number},
        {"DCBXPortVars/PFCFeatureSequenceNumber", features.pfc_feature_sequence_number},
        {"DCBXPortVars/PGFeatureSequenceNumber", features.pg_feature_sequence_number},
        {"DCBXPortVars/AppFeatureSequenceNumber", features.app_feature_sequence_number},
    };
    // A sequence number of 0xFFFFFFFF is thus shown as -1.
    for (const auto& [path, number] : variables) set_prop_val(dcbx, path, static_cast<std::int32_t>(number));
    const std::pair<const char*, u32> counters[] = {
        {"DCBXStatistics/TxPacketCount", stats.num_tx_packets},
        {"DCBXStatistics/RxPacketCount", stats.num_rx_packets},
        {"DCBXStatistics/NumPacketsDropped", stats.num_packets_dropped},
    };
    // Passed on without a cast, so a count of 0x80000000 stays 2147483648 and does not turn
    // negative.
    for (const auto& [path, number] : counters) set_prop_val(dcbx, path, number);
}

// The two answers are different structs that share the three member names used here, so one body
// serves both. Mib is named by the caller and must have the size that the command was declared
// with; otherwise the call does not compile.
template <class Mib>
Status read_mib(const Command<sizeof(Mib)>& query, const Function& function, Node& dcbx) {
    Mib mib{};
    // A failed query returns before show_mib, so the properties keep what they last showed.
    if (const Status status = query(function, mib); status != kSuccess) {
        log_error("ioctl_get_dcbx_mib_params failed.\n");
        record(VOKA_STATUS_GET_DCBX_MIB_FAILED);
        return status;
    }
    show_mib(dcbx, mib.port_vars, mib.feature_vars, mib.dcbx_stats);
    return kSuccess;
}

/// Fills DCBXPortVars and DCBXStatistics from one read.
Status get_port_vars(Node& dcbx) {
    const auto function = Function::serving(dcbx);
    // A missing function is folded into the undetermined chip, which returns at once. The cases
    // that dereference `function` therefore have one.
    switch (function ? function->chip() : Chip::undetermined) {
    case Chip::undetermined: return kFailed;
    case Chip::pellion:
        return read_mib<PELLION_IOCTL_GET_DCBX_MIB_INFO_PARAMS>(ioctl_pellion_get_dcbx_mib_params, *function, dcbx);
    default: return read_mib<GET_DCBX_MIB_INFO_PARAMS>(ioctl_get_dcbx_mib_params, *function, dcbx);
    }
}

Status get_mode(const Function& function, Node& property, Value& value) {
    if (vm_flag) return refuse_on_vm(value);
    DCBX_GET_DCBX_MODE_PARAMS mode{};
    if (const Status status = ioctl_get_dcbx_mode(function, mode); status != kSuccess) {
        record(VOKA_STATUS_GET_DCBX_MODE_FAILED);
        return status;
    }
    // A mode that this library does not know leaves the one last shown.
    const char* name = name_of(kModes, mode.dcbx_mode, nullptr);
    return name != nullptr ? answer(property, value, name) : answer_cached(property, value);
}

Status set_mode(const Function& function, Node& property, const Value& value) {
    Value current;
    // The current mode has to be known before a change. A failed read ends the set with kFailed in
    // place of the command's status; get_mode has already recorded the reason for a failed
    // command.
    if (get_mode(function, property, current) != kSuccess) return kFailed;
    // Asking for the mode that the get just reported sends nothing to the firmware and gives no
    // reboot notice.
    if (iequals(value, current)) return kSuccess;
    const auto code = code_of(kModes, value);
    // "Auto-CEE" becomes 2; a name outside the table is refused before the set command is sent.
    if (!code) return fail(VOKA_STATUS_INVALID_VALUE);

    const DCBX_SET_DCBX_MODE_PARAMS request{.dcbx_mode = static_cast<u8>(*code)};
    if (const Status status = ioctl_set_dcbx_mode.send(function, request); status != kSuccess) {
        record(VOKA_STATUS_SET_DCBX_MODE_FAILED);
        return status;
    }
    // Cached only once the firmware has taken the mode. The notice comes last, since its result is
    // what the caller gets.
    property.set_value(value);
    return notice(VOKA_STATUS_DCBX_CHANGED_REBOOT);
}

Status show_dcbx_state(Node& group, const DcbxConfig& config) {
    // The whole value is compared, not a single bit.
    return set_prop_val(group, "DCBXState", enabled_disabled(config.dcbx_state == kDcbxEnabled));
}

Status change_dcbx_state(DcbxConfig& config, Node& property, const Value& value) {
    const auto enable = switch_of(property, value);
    if (!enable) return kFailed;
    // Enabling keeps the other bits that were read, while disabling clears the whole value.
    config.dcbx_state = *enable ? config.dcbx_state | kDcbxEnabled : 0;
    return kSuccess;
}

/// Whether the function's firmware offers no DCBX; an unanswered query counts as offering it.
bool lacks_dcbx(Node& node, const char* handler) {
    const auto function = Function::serving(node);
    // False lets the caller go on to the ordinary path, which reports a missing function itself.
    // For this chip the capabilities are not asked.
    if (!function || function->chip() == Chip::pellion) return false;
    VX_FW_CFG config{};
    // A refused read may leave bytes of the firmware's in the record, which tell nothing.
    if (ioctl_get_fw_config(*function, config) != kSuccess) config = {};
    log_info("%s:function_caps = %d\n", handler, static_cast<int>(config.function_caps.value()));
    return (config.function_caps & kCapsRestricted) != 0;
}

/// Every DCBX variable and counter of a port comes from one read, which refreshes all twelve together.
Status serve_port_vars(Node& property, Value& value, const char* handler) {
    if (vm_flag) return refuse_on_vm(value);
    // The property sits in DCBXPortVars or DCBXStatistics, so the DCBX group from which show_mib's
    // paths start is two levels up.
    const Status status = get_port_vars(property.parent().parent());
    // show_mib has just cached the property together with its neighbours, so the answer comes from
    // there.
    if (status == kSuccess) return answer_cached(property, value);
    log_error("In %s, get_port_vars failed.\n", handler);
    return status;
}

}  // namespace

Status handle_dcbx_port_vars(Node& property, Value& value, Operation) {
    return serve_port_vars(property, value, __func__);
}

Status handle_dcbx_stats_props(Node& property, Value& value, Operation) {
    return serve_port_vars(property, value, __func__);
}

Status handle_DCBXMode(Node& property, Value& value, Operation operation) {
    // Looked up once for both operations, since a set also needs it for the get that it begins
    // with.
    const auto function = Function::serving(property);
    if (!function) return kFailed;
    return operation == Operation::get ? get_mode(*function, property, value) : set_mode(*function, property, value);
}

Status handle_DCBXState(Node& property, Value& value, Operation operation) {
    // Asked before the configuration is read, so such firmware gets no DCBX read for this
    // property. A set does not pass through this test.
    if (operation == Operation::get && !vm_flag && lacks_dcbx(property, __func__)) {
        return answer(property, value, kNotAvailable);
    }
    return serve_feature({show_dcbx_state, change_dcbx_state, __func__}, property, value, operation);
}

}  // namespace voka
