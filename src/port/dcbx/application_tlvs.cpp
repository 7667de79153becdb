// Instances are numbered without gaps while the firmware's table may have some, so each keeps its entry in its handle.
#include "port/dcbx/application_tlvs.hpp"

#include <bitset>
#include <climits>

#include "frame/handler.hpp"
#include "port/dcbx/feature.hpp"
#include "port/handlers.hpp"
#include "port/input.hpp"
#include "tree/tree.hpp"
#include "tree/validate.hpp"

namespace voka {
namespace {

constexpr char kTlvType[] = "ApplicationTLV";
/// The routine that the log names for the actions' work on firmware that has only version 0 of the payload.
constexpr char kVersion0Routine[] = "VOKA_get_dcbx_cfg_v0";
constexpr char kAdd[] = "do_AddApplicationTLV";
constexpr char kDefaultOui[] = "6945";

/// In the order of DcbxView.
constexpr Constructor kViews[] = {
    initialize_AdministratorTLVSetting_ApplicationTLV,
    initialize_OperationalTLVSettings_ApplicationTLV,
    initialize_PeerTLVSetting_ApplicationTLV,
};

Status show_settings(Node& group, const DcbxConfig& config) {
    show_state(group, config.features.appl_state);
    return kSuccess;
}

Status change_settings(DcbxConfig& config, Node& property, const Value& value) {
    return change_flag(config.features.appl_state, property, value);
}

Status show_tlv(Node& tlv, const DcbxConfig& config) {
    const DCBX_APP_SETTINGS& entry = config.features.app_settings.at(tlv.handle().index);
    set_prop_val(tlv, "ProtocolSelector", entry.protocol_selector);
    set_prop_val(tlv, "ProtocolID", hex_text(entry.app_protocol_id));
    set_prop_val(tlv, "OUI", hex_text(entry.oui));
    return set_prop_val(tlv, "PriorityBitMap", hex_text(bitmap_of(entry.user_priority)));
}

Status change_tlv(DcbxConfig& config, Node& property, const Value& value) {
    return change_priorities(config.features.app_settings.at(property.handle().index).user_priority, value);
}

/// The new instance, or nothing when it could not be made or shown.
Node* create_tlv(Node& view, const DcbxConfig& config, unsigned entry, const Call* origin = nullptr) {
    Node* tlv = kViews[static_cast<u8>(view_of(view))](view, origin);
    if (tlv == nullptr) return nullptr;
    tlv->handle().index = static_cast<int>(entry);
    return show_tlv(*tlv, config) == kSuccess ? tlv : nullptr;
}

/// The parameters with which AddApplicationTLV would make this entry.
Params parameters_of(const DCBX_APP_SETTINGS& entry) {
    return {decimal(entry.protocol_selector), decimal(entry.app_protocol_id), decimal(bitmap_of(entry.user_priority)),
            decimal(entry.oui)};
}

/// One instance for each entry in use that has none among `shown`; with `add`, the saved configuration takes them for
/// that action's work.
Status create_tlvs(Node& view, const DcbxConfig& config, Node* add = nullptr,
                   std::bitset<kApplicationEntries> shown = {}) {
    for (unsigned index = 0; index < kApplicationEntries; ++index) {
        const DCBX_APP_SETTINGS& entry = config.features.app_settings[index];
        if (!entry.in_use() || shown.test(index)) continue;
        std::optional<Call> origin;
        if (add != nullptr) origin.emplace(Call{view, *add, parameters_of(entry)});
        if (create_tlv(view, config, index, origin ? &*origin : nullptr) == nullptr) return kFailed;
    }
    return kSuccess;
}

Status read_view(Node& view, DcbxConfig& config) {
    const auto function = Function::serving(view);
    return function ? read_dcbx(*function, view_of(view), HeaderVersion::v0, config) : kFailed;
}

Status refresh_tlvs(Node& view, const char* handler) {
    DcbxConfig config{};
    if (read_view(view, config) != kSuccess) {
        log_error("%s:Failed to get DCBX CFG params.\n", handler);
        return fail(VOKA_STATUS_GET_DCBX_FAILED);
    }
    // An instance that a link stands for cannot go: it shows its entry anew while the entry is in use, and stays with
    // status 4 once the entry has gone.
    std::bitset<kApplicationEntries> shown;
    bool stale = false;
    for (Node& tlv : instances(view, kTlvType)) {
        if (delete_node(tlv) == kSuccess) continue;
        const auto entry = static_cast<unsigned>(tlv.handle().index);
        if (config.features.app_settings.at(entry).in_use() && show_tlv(tlv, config) == kSuccess) {
            shown.set(entry);
        } else {
            stale = true;
        }
    }
    const Status status = create_tlvs(view, config, nullptr, shown);
    if (status != kSuccess || !stale) return status;
    return fail(VOKA_STATUS_RESOURCE_BUSY);
}

/// After a failed read of the administrator's view in version 1 (which the caller has logged): the view in version
/// 0 from firmware that does not know version 1. The status, with 101 recorded for a failure.
Status read_version0(const Function& function, Status status, DcbxConfig& config) {
    if (status == VOKA_STATUS_INVALID_OPCODE) {
        status = read_dcbx(function, DcbxView::administrator, HeaderVersion::v0, config);
        if (status != kSuccess) log_error("%s:Get DCBX CFG params failed.\n", kVersion0Routine);
    }
    if (status != kSuccess) record(VOKA_STATUS_GET_DCBX_FAILED);
    return status;
}

Status write_table(const Function& function, DcbxConfig& config, const char* action) {
    const auto in_use = std::ranges::count_if(config.features.app_settings, &DCBX_APP_SETTINGS::in_use);
    config.num_app_entries_valid = static_cast<u8>(in_use);
    return write_dcbx(function, config, config.version == HeaderVersion::v1 ? action : kVersion0Routine);
}

/// The entry that AddApplicationTLV asks for, with its priorities as the client gave them.
struct Request {
    DCBX_APP_SETTINGS entry;
    std::int64_t bitmap;
};

/// Nothing, with the reason recorded, for a bad parameter. Without an OUI the default goes into the parameters, the
/// client's among them, so that the saved configuration carries it; a bad bitmap leaves them as given.
std::optional<Request> requested_entry(Call& call) {
    const auto bitmap = natural_of(call["PriorityBitMap"], "PriorityBitMap");
    if (!bitmap) return std::nullopt;
    if (!call.given("OUI")) call.put("OUI", kDefaultOui);
    const auto oui = unsigned_of(call["OUI"], INT_MAX, "OUI");
    if (!oui) return std::nullopt;
    const auto selector = call.integer("ProtocolSelector");
    const auto protocol = call.integer("ProtocolID", Base::detect);
    if (!selector || !protocol) return std::nullopt;
    if (*protocol > UINT16_MAX) {
        refuse_text(VOKA_STATUS_VALUE_OUT_OF_RANGE, integer(0, UINT16_MAX), "ProtocolID");
        return std::nullopt;
    }
    const DCBX_APP_SETTINGS entry{.app_protocol_id = static_cast<u16>(*protocol),
                                  .protocol_selector = static_cast<u8>(*selector),
                                  .valid = 1,
                                  .oui = *oui,
                                  .user_priority = priorities_of(priorities_in(*bitmap))};
    return Request{entry, *bitmap};
}

void log_read_failure(DcbxView view) {
    constexpr char kDiscovery[] = "VOKA_get_port_discovery_config";
    switch (view) {
    case DcbxView::administrator:
        log_error("%s:Get DCBX CFG params failed for Administrator TLV.\n", kDiscovery);
        break;
    case DcbxView::operational: log_error("%s:Get DCBX CFG params failed for Operational TLV.\n", kDiscovery); break;
    case DcbxView::peer: log_error("%s:Get DCBX CFG params failed for Peer TLV.\n", kDiscovery); break;
    }
}

/// Adds the entry to the table as read, and its instance. A failure records its own status.
Status add_entry(Call& call, const Function& function, DcbxConfig& config, const Request& request) {
    auto& table = config.features.app_settings;
    const auto index = static_cast<unsigned>(std::ranges::find_if(table, &DCBX_APP_SETTINGS::is_free) - table.begin());
    if (index != table.size()) {
        table[index] = request.entry;
        // Congestion notification follows the priorities of the newest TLV.
        config.qcn_cnpv_bv = bitmap_of(request.entry.user_priority);
        log_debug("%s:prior_bit = 0x%x\n", config.version == HeaderVersion::v1 ? kAdd : kVersion0Routine,
                  static_cast<unsigned>(request.bitmap));
    }
    if (index == table.size() || call.context.run_of(kTlvType).size() == table.size()) {
        return fail(VOKA_STATUS_CANNOT_ADD_TLV);
    }

    if (const Status status = write_table(function, config, kAdd); status != kSuccess) return status;
    Node* tlv = create_tlv(call.context, config, index, &call);
    if (config.version == HeaderVersion::v1) return tlv != nullptr ? kSuccess : kFailed;
    // On the older payload the new instance shows the priorities as the client gave them, until a get reads the entry.
    const Status status =
        tlv != nullptr ? set_prop_val(*tlv, "PriorityBitMap", hex_text(static_cast<u32>(request.bitmap))) : kFailed;
    log_error("%s:set_prop_val status = %d\n", kVersion0Routine, status);
    return status;
}

/// On firmware that knows only version 0 of the table, a change that fails after the read is told as a table that
/// could not be obtained, whatever the step.
Status told_for_version(const DcbxConfig& config, Status status) {
    if (config.version == HeaderVersion::v0 && status != kSuccess) record(VOKA_STATUS_GET_DCBX_FAILED);
    return status;
}

}  // namespace

Status discover_application_tlvs(Node& port) {
    Node& views = subgroup(port, "DCBX/ApplicationTLVGroups");
    for (const Constructor& initialize : kViews) {
        Node& view = subgroup(views, initialize.within);
        DcbxConfig config{};
        if (read_view(view, config) != kSuccess) {
            log_read_failure(view_of(view));
            return kFailed;
        }
        create_tlvs(view, config, internal_get_node(view, "AddApplicationTLV", Kind::action));
    }
    return kSuccess;
}

Status group_AdministratorTLVSetting(Node& group) {
    return refresh_tlvs(group, __func__);
}

Status group_PeerTLVSetting(Node& group) {
    return vm_flag ? kSuccess : refresh_tlvs(group, __func__);
}

Status group_OperationalTLVSettings(Node& group) {
    return vm_flag ? kSuccess : refresh_tlvs(group, __func__);
}

Status handle_app_feature_vars(Node& property, Value& value, Operation operation) {
    return serve_feature({show_settings, change_settings, __func__}, property, value, operation);
}

Status handle_apptlv_feature_vars(Node& property, Value& value, Operation operation) {
    constexpr Feature kTlv{show_tlv, change_tlv, __func__, FeatureLog::instance};
    if (operation == Operation::set) {
        return vm_flag ? fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM) : VOKA_set_feature_vars(kTlv, property, value);
    }
    if (vm_flag) value = kNotAvailable;
    return VOKA_get_feature_vars(kTlv, property, value);
}

Status do_AddApplicationTLV(Call& call) {
    const auto entry = requested_entry(call);
    const auto function = Function::serving(call.context);
    if (!entry || !function) return kFailed;
    DcbxConfig config{};
    if (const Status status = read_dcbx(*function, DcbxView::administrator, HeaderVersion::v1, config);
        status != kSuccess) {
        log_error("%s:Get DCBX CFG params V1 ioctl Failed.\n", __func__);
        if (read_version0(*function, status, config) != kSuccess) return kFailed;
    }

    const Status status = told_for_version(config, add_entry(call, *function, config, *entry));
    return config.version == HeaderVersion::v0 && status != kSuccess ? kFailed : status;
}

Status do_DeleteApplicationTLV(Call& call) {
    log_debug("%s: params[0] = %s\n", __func__, printable(call["InstanceNumber"]).c_str());
    // The instance is named by the text as given, so "01" or "0x1" names none.
    Node* tlv = get_selected_group_node(call.context, kTlvType, call["InstanceNumber"]);
    if (tlv == nullptr) return fail(VOKA_STATUS_INVALID_INSTANCE_NUM);
    log_debug("%s:NODE_INSTANCE(app_tlv) = %d\n", __func__, tlv->instance());
    if (is_held_by_link(*tlv)) return VOKA_STATUS_RESOURCE_BUSY;

    const auto function = Function::serving(call.context);
    if (!function) return kFailed;
    DcbxConfig config{};
    if (Status status = read_dcbx(*function, DcbxView::administrator, HeaderVersion::v1, config); status != kSuccess) {
        log_error("%s:Get DCBX CFG params V1 ioctl failed.\n", __func__);
        status = read_version0(*function, status, config);
        if (status != kSuccess) return status;
    }
    // The version-0 payload has no congestion-notification priorities to show.
    const bool has_qcn = config.version == HeaderVersion::v1;
    if (has_qcn) log_debug("%s:Get qcn_cnpv_bv = 0x%x\n", __func__, config.qcn_cnpv_bv);

    config.features.app_settings.at(tlv->handle().index).valid = 0;
    if (has_qcn) log_debug("%s:Set qcn_cnpv_bv = 0x%x\n", __func__, config.qcn_cnpv_bv);
    const Status status = write_table(*function, config, __func__);
    return told_for_version(config, status == kSuccess ? delete_node(*tlv) : status);
}

}  // namespace voka
