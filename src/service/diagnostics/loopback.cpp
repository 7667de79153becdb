// Loopback modes, which the firmware alone remembers, and the packet test that runs through them.
#include "firmware/wire/controller.hpp"
#include "firmware/wire/diagnostics.hpp"
#include "frame/handler.hpp"
#include "service/diagnostics/traffic.hpp"
#include "service/handlers.hpp"
#include "service/startup.hpp"

namespace voka {
namespace {

constexpr char kPortGroup[] = "PortDiscoveryAndConfiguration";

constexpr Named kLoopbackTypes[] = {
    {kMacLoopback, "MacLoopBack"},
    {kPhyLoopback, "PhyLoopBack"},
    {kOnePortLoopback, "OnePortLoopBack"},
    {kTwoPortLoopback, "TwoPortLoopBack"},
};

constexpr int kLongestMacLoopbackPacket = 4056;
constexpr u32 kHasPhyLoopback = 0x100;  // in functionalities_supported

// Clients know both spellings.
constexpr char kNoDestination[] = "There is no PhysicalHBA for the given DestinationPortNumber.";
constexpr char kNoDestinationMisspelt[] = "There is no PhysicalHBA for thie given DestinationPortNumber.";

/// The two ends of a loopback, and the function that serves the first.
struct Loop {
    Function function;
    u8 source;
    u8 destination;
    std::string action;  ///< the handler that the log names
};

/// The handler of the running action, as the log names it.
std::string handler_of(const Call& call) {
    return "do_" + std::string(call.action.name());
}

Status check_loopback_support(const Call& call) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    if (contains(cached(call.context, "IsLoopbackSupported"), "False")) return fail(VOKA_STATUS_LOOPBACK_NOT_SUPPORTED);
    if (get_vx_type(call.context) != Chip::undetermined) return kSuccess;
    log_error("%s:Failed to get vx_type\n", handler_of(call).c_str());
    return kFailed;
}

/// The port group of the source; null, mostly with a last status, when a port does not exist.
Node* find_source(Node& adapter, int source, int destination, const char* no_destination) {
    if (!Function::on_port(adapter, source)) {
        record(VOKA_STATUS_NO_PORT_FOUND);
        return nullptr;
    }
    if (!Function::on_port(adapter, destination)) {
        voka_set_last_status(VOKA_STATUS_NO_PORT_FOUND, no_destination);
        return nullptr;
    }
    Node* port = get_matchnode_by_propvalue(adapter, kPortGroup, "PortNumber", decimal(source));
    if (port == nullptr && get_first_instance(adapter, kPortGroup) != nullptr) record(VOKA_STATUS_NO_PHBA_FOUND);
    return port;
}

std::optional<Loop> loop_of(const Call& call, const char* no_destination) {
    if (check_loopback_support(call) != kSuccess) return std::nullopt;
    const auto source = call.integer("SourcePortNumber", Base::detect);
    const auto destination = source ? call.integer("DestinationPortNumber", Base::detect) : std::nullopt;
    if (!destination) return std::nullopt;

    Node* port = find_source(call.context.parent(), *source, *destination, no_destination);
    const auto function = port != nullptr ? Function::serving(*port) : std::nullopt;
    if (!function) return std::nullopt;
    return Loop{*function, static_cast<u8>(*source), static_cast<u8>(*destination), handler_of(call)};
}

std::optional<u8> requested_mode(const Call& call) {
    return call.code("LoopbackType", kLoopbackTypes);
}

Status check_ends(const Loop& loop, u8 mode) {
    const bool one_port = loop.source == loop.destination;
    if (mode < kTwoPortLoopback && !one_port) return fail(VOKA_STATUS_PORT_NOT_SAME);
    if (mode == kTwoPortLoopback && one_port) return fail(VOKA_STATUS_PORT_SAME);
    return kSuccess;
}

Status check_phy_loopback(const Loop& loop, u8 mode) {
    if (mode != kPhyLoopback || loop.function.chip() == Chip::pellion) return kSuccess;

    MGMT_CONTROLLER_ATTRIBUTES attributes{};
    if (const Status status = ioctl_fetch_controller_attribs(loop.function, attributes); status != kSuccess) {
        record(VOKA_STATUS_CNTR_ATTRIBS_FAILED);
        return status;
    }
    const bool supported = (attributes.hba_attribs.functionalities_supported & kHasPhyLoopback) != 0;
    return supported ? kSuccess : fail(VOKA_STATUS_PHYLOOPBACK_NOT_SUPPORTED);
}

Status query_mode(const Function& port, u8& mode) {
    const IOCTL_LOWLEVEL_GET_LOOPBACK_MODE_PARAMS::Request request{.port_num = static_cast<u8>(port.port)};
    IOCTL_LOWLEVEL_GET_LOOPBACK_MODE_PARAMS::Response answer{};
    const Status status = ioctl_get_loopbackmode(port, request, answer);
    mode = answer.loopback_mode;
    return status;
}

/// Reports a failed command as `code`, unless the firmware has said that the adapter lacks the mode.
Status refuse(Status command_status, Status code) {
    return command_status == VOKA_STATUS_LOOPBACK_MODE_NOT_SUPPORTED ? kFailed : fail(code);
}

std::optional<u8> current_mode(const Loop& loop) {
    u8 mode = kNoLoopback;
    const Status status = query_mode(loop.function, mode);
    if (status == kSuccess) return mode;
    log_error("%s: ioctl_get_loopbackmode failed with status = %d\n", loop.action.c_str(), status);
    refuse(status, VOKA_STATUS_GET_LOOPBACK_FAILED);
    return std::nullopt;
}

Status change_mode(const Loop& loop, u8 mode) {
    const IOCTL_LOWLEVEL_SET_LOOPBACK_MODE_PARAMS request{
        .src_port = loop.source,
        .dest_port = loop.destination,
        .loopback_mode = mode,
        .loopback_state = mode == kNoLoopback ? kExitLoopback : kEnterLoopback,
    };
    return ioctl_set_loopbackmode.send(loop.function, request);
}

Status VOKA_check_loop_back_status(u32 test_status) {
    switch (test_status) {
    case 0: return kSuccess;
    case 1: return fail(VOKA_STATUS_LOOPBACK_TRANSMIT_FAILURE);
    case 2: return fail(VOKA_STATUS_LOOPBACK_RECEIVE_FAILURE);
    case 3: return fail(VOKA_STATUS_LOOPBACK_DATA_MISMATCH);
    case 4: return fail(VOKA_STATUS_LOOPBACK_TIMEOUT);
    case 5: return fail(VOKA_STATUS_LINK_DOWN);
    default: return fail(VOKA_STATUS_LOOP_BACK_TEST);
    }
}

Status send_packets(Node& diagnostics, const Loop& loop, const IOCTL_LOWLEVEL_LOOPBACK_TEST_PARAMS::Request& request) {
    IOCTL_LOWLEVEL_LOOPBACK_TEST_PARAMS::Response answer{};
    const Status status = ioctl_loop_back_test(loop.function, request, answer);
    if (status == VOKA_STATUS_LOOPBACK_MODE_NOT_SUPPORTED) return kFailed;
    if (status != kSuccess) {
        show_result(diagnostics, {});
        const bool says_why =
            status == VOKA_STATUS_LOOPBACK_MODE_NOT_SET || status == VOKA_STATUS_LOOPBACK_MODE_NO_MODULE;
        return fail(says_why ? status : VOKA_STATUS_LOOP_BACK_TEST);
    }
    if (VOKA_check_loop_back_status(answer.status) != kSuccess) return kFailed;

    const u32 packets = request.number_packets;
    const TrafficResult result{
        .loop_count = packets,
        .send_errors = packets - std::min<u32>(answer.number_transfered, packets),
        .receive_errors = packets - std::min<u32>(answer.number_received, packets),
        .time = std::max<u32>(answer.num_ticks_completion, 1),
    };
    show_result(diagnostics, result);
    return kSuccess;
}

}  // namespace

Status do_EnterLoopBackMode(Call& call) {
    const auto loop = loop_of(call, kNoDestination);
    const auto mode = loop ? requested_mode(call) : std::nullopt;
    if (!mode || check_ends(*loop, *mode) != kSuccess) return kFailed;

    const auto current = current_mode(*loop);
    if (!current) return kFailed;
    if (current == mode) return fail(VOKA_STATUS_MODE_ALREADY_SET);
    if (const Status status = check_phy_loopback(*loop, *mode); status != kSuccess) return status;

    const Status status = change_mode(*loop, *mode);
    if (status != kSuccess) log_error("%s: ioctl_set_loopbackmode failed with status = %d\n", __func__, status);
    switch (status) {
    case kSuccess: return kSuccess;
    case VOKA_STATUS_LOOPBACK_MODE_ALREADY_IN_LOOPBACK: return kFailed;
    default: return refuse(status, VOKA_STATUS_ENTER_LOOPBACK_FAILED);
    }
}

Status do_ExitLoopBackMode(Call& call) {
    const auto loop = loop_of(call, kNoDestinationMisspelt);
    const auto current = loop ? current_mode(*loop) : std::nullopt;
    if (!current) return kFailed;
    if (*current == kNoLoopback) return fail(VOKA_STATUS_NO_LOOPBACK_SET);
    if (check_ends(*loop, *current) != kSuccess) return kFailed;

    const Status status = change_mode(*loop, kNoLoopback);
    return status == kSuccess ? kSuccess : refuse(status, VOKA_STATUS_EXIT_LOOPBACK_FAILED);
}

Status do_NetworkLoopBackTest(Call& call) {
    const auto loop = loop_of(call, kNoDestinationMisspelt);
    const auto mode = loop ? requested_mode(call) : std::nullopt;
    if (!mode) return kFailed;
    if (const Status status = check_phy_loopback(*loop, *mode); status != kSuccess) return status;

    const auto pattern = pattern_of(call["Pattern"]);
    if (!pattern || check_ends(*loop, *mode) != kSuccess) return kFailed;
    const auto byte_count = call.integer("ByteCount");
    const auto loop_count = call.integer("LoopCount");
    if (!byte_count || !loop_count) return kFailed;
    if (*mode == kMacLoopback && *byte_count > kLongestMacLoopbackPacket) return fail(VOKA_STATUS_MAC_MAX_BYTECOUNT);

    const IOCTL_LOWLEVEL_LOOPBACK_TEST_PARAMS::Request request{
        .loopback_type = *mode,
        .number_packets = *loop_count,
        .pattern = *pattern,
        .src_port = loop->source,
        .dest_port = loop->destination,
        .packet_size = *byte_count,
    };
    return send_packets(call.context, *loop, request);
}

Status VOKA_update_diagnostics_prop(Node& adapter) {
    Node* port = get_first_instance(adapter, kPortGroup);
    const auto function = port != nullptr ? Function::serving(*port) : std::nullopt;
    if (!function) return kFailed;

    u8 mode = kNoLoopback;
    if (const Status status = query_mode(*function, mode); status != kSuccess) {
        log_error("%s:Get Loopback IOCTL failed with status %d\n", __func__, status);
        return kFailed;
    }
    return set_prop_val(adapter, "Diagnostics/IsLoopbackSupported", true_false(mode != kLoopbackUnsupported));
}

}  // namespace voka
