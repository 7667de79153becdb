#include "iscsi/target/targets.hpp"

#include "firmware/controller.hpp"
#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/login_options.hpp"

namespace voka {

const std::string& name_of_target(Node& target) {
    return cached(target, "TargetISCSIName");
}

Node* find_target(Node& lhba, std::string_view name) {
    for (Node* target : lhba.run_of("Target")) {
        if (iequals(name_of_target(*target), name)) return target;
    }
    return nullptr;
}

Status show_default_eto(Node& target) {
    MGMT_CONTROLLER_ATTRIBUTES attributes{};
    if (fetch_adapter_attribs(iscsi_function(target), attributes) != kSuccess) {
        log_error("ioctl_fetch_controller_attribs for ETO failed\n");
        return kFailed;
    }
    if (set_prop_val(target, "ETO", attributes.hba_attribs.default_extended_timeout) == kSuccess) return kSuccess;
    log_error("set ETO failed\n");
    return kFailed;
}

Node* setup_target(Node& lhba, std::string_view name, TargetType type, const Call* origin) {
    if (find_target(lhba, name) != nullptr) return nullptr;

    Node* target = initialize_Target(lhba, origin);
    if (target == nullptr) {
        log_error("%s: initialize_Target failed ,MAX Targets Reached!!\n", __func__);
        record(VOKA_STATUS_MAX_TARGETS_REACHED);
        return nullptr;
    }
    set_prop_val(*target, "TargetISCSIName", name);
    set_prop_val(*target, "TargetType", type == TargetType::discovered ? "Discovered" : "Static");
    if (!OPEN_ISCSI_DRIVER_LOADED && show_default_eto(*target) != kSuccess) {
        delete_node(*target);
        return nullptr;
    }
    copy_login_options(subgroup(*target, "TargetLoginOptions"), subgroup(lhba, "InitiatorLoginOptions"));
    return target;
}

Node* find_target_portal(Node& target, const Portal& portal) {
    for (Node* group : target.run_of("TargetPortal")) {
        if (Portal::of(*group) == portal) return group;
    }
    return nullptr;
}

Node* setup_portal(Node& target, const Portal& portal, std::string_view group_tag) {
    log_debug("%s:ip:port = %s:%s\n", __func__, portal.address().c_str(), portal.port_text().c_str());
    Node* group = initialize_TargetPortal(target);
    if (group == nullptr) return nullptr;
    set_prop_val(*group, "TargetIPAddress", portal.address());
    set_prop_val(*group, "TargetPortNumber", portal.port());
    set_prop_val(*group, "PortalGroupTag", group_tag);
    return group;
}

Node* ensure_portal(Node& target, const Portal& portal, std::string_view group_tag) {
    Node* known = find_target_portal(target, portal);
    return known != nullptr ? known : setup_portal(target, portal, group_tag);
}

std::optional<std::string> get_initiator_name(Node& lhba) {
    return read_property(lhba, "InitiatoriSCSIName/InitiatoriSCSIName");
}

Status handle_TargetAlias(Node& property, Value& value, Operation) {
    Node* session = get_first_instance(property.parent(), "Session");
    if (session == nullptr) return answer(property, value, "");
    const auto alias = read_property(*session, "iSCSISessionStatistics/SessionTargetAlias");
    if (alias) return answer(property, value, *alias);
    // The firmware no longer lists the session, as when another process has deleted the target: the counters' read
    // then says no more than that it failed (1).
    const Status said = last_status_code();
    return said == VOKA_STATUS_SUCCESS || said == VOKA_STATUS_FAILED ? fail(VOKA_STATUS_INVALID_SESSION_ID) : kFailed;
}

}  // namespace voka
