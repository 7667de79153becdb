// A NIC function's link, and its SR-IOV virtual functions. The host's tools are the only way to them.

#include "host/virtual_functions.hpp"

#include "firmware/link_speed.hpp"
#include "frame/handler.hpp"
#include "frame/host_facts.hpp"
#include "host/ethtool.hpp"
#include "host/tool.hpp"
#include "port/handlers.hpp"
#include "tree/tree.hpp"

namespace voka {
namespace {

constexpr char kUp[] = "Up";
constexpr char kDown[] = "Down";
constexpr char kNoVlan[] = "0";

/// The virtual function that a property of a NICLogicalHBA is about.
class LogicalFunction {
public:
    explicit LogicalFunction(const Node& property) : group_(property.parent()) {}

    Node& nic() const { return group_.parent(); }
    const std::string& interface() const { return cached(nic(), "IfName"); }

    /// Nothing when the host fails to list it.
    std::optional<VirtualFunction> listed() const { return find_virtual_function(interface(), group_.instance()); }

    /// `handler` is the property handler that the log names.
    Status change(const char* handler, const Arguments& settings) const {
        Arguments command = {"ip", "link", "set", interface(), "vf", decimal(group_.instance())};
        command.insert(command.end(), settings.begin(), settings.end());
        const ToolResult result = run_tool(command);
        if (result.ok()) return kSuccess;
        log_error("%s:ip failed with status %d: %s\n", handler, result.exit_status,
                  printable(trim(result.errors)).c_str());
        return fail(VOKA_STATUS_SETTING_VF_PROP_NOT_SUPPORTED);
    }

private:
    Node& group_;
};

std::string vlan_of(const VirtualFunction& function) {
    return function.vlan.empty() ? kNoVlan : function.vlan;
}

Status answer_port_link(Node& nic, Node& property, Value& value) {
    Node* port = get_matchnode_by_propvalue(nic.parent(), "PortDiscoveryAndConfiguration", "PortNumber",
                                            cached(nic, "PortNumber"));
    if (port == nullptr) return answer_cached(property, value);
    const auto link = read_property(*port, "PhysicalLinkStatus");
    return link ? answer(property, value, *link) : kFailed;
}

/// The get of handle_niclogicalhba_txrate, which its log lines name.
Status get_tx_rate(Node& property, Value& value) {
    constexpr char kHandler[] = "handle_niclogicalhba_txrate";
    const Chip chip = get_vx_type(property);
    if (chip == Chip::undetermined) return kFailed;
    if (chip == Chip::zephrin) {
        const auto link = read_property(property.parent(), "LinkStatus");
        if (!link) {
            log_error("%s:Failed to get LinkStatus.\n", kHandler);
            return kFailed;
        }
        if (iequals(*link, kDown)) return answer(property, value, "0");
    }

    const LogicalFunction function(property);
    const auto listed = function.listed();
    if (!listed) return answer(property, value, "");
    if (!listed->tx_rate.empty()) return answer(property, value, listed->tx_rate);

    // Without a limit of its own, it sends as fast as its NIC function.
    const auto speed = read_property(function.nic(), "PortSpeed");
    if (!speed) {
        log_error("%s:Failed to get PortSpeed.\n", kHandler);
        return kFailed;
    }
    const auto mbps = speed_mbps(*speed);
    return answer(property, value, mbps ? decimal(*mbps) : *speed);
}

}  // namespace

Status group_NICPhysicalHBA(Node& group) {
    const auto nic = Function::serving(group);
    if (!nic || purge_nodes_within(group, "NICLogicalHBA") != kSuccess) return kFailed;
    add_virtual_functions(group, count_virtual_functions(nic->ifname()).value_or(0));
    return kSuccess;
}

Status handle_nic_logical_link_status(Node& property, Value& value, Operation) {
    const auto settings = LinkSettings::of(cached(property.parent(), "IfName"));
    return answer(property, value, settings && settings->link_detected ? kUp : kDown);
}

Status handle_niclogicalhba_macaddress(Node& property, Value& value, Operation operation) {
    const LogicalFunction function(property);
    if (operation == Operation::get) return answer(property, value, function.listed().value_or(VirtualFunction{}).mac);

    const auto mac = validateMACAddress(value);
    return mac ? function.change(__func__, {"mac", mac_text(*mac, ":")}) : fail(VOKA_STATUS_API_INVALID_VALUE);
}

Status handle_niclogicalhba_vlanid(Node& property, Value& value, Operation operation) {
    const LogicalFunction function(property);
    if (operation == Operation::get) {
        return answer(property, value, vlan_of(function.listed().value_or(VirtualFunction{})));
    }
    const auto vlan = integer_of(property, value);
    return vlan ? function.change(__func__, {"vlan", decimal(*vlan)}) : fail(VOKA_STATUS_API_INVALID_VALUE);
}

Status handle_LinkStatus(Node& property, Value& value, Operation) {
    const Chip chip = get_vx_type(property);
    if (chip == Chip::undetermined) return kFailed;
    const LogicalFunction function(property);
    if (chip != Chip::zephrin || !virtual_functions_of(function.interface())) return answer_cached(property, value);

    const std::string state = function.listed().value_or(VirtualFunction{}).link_state;
    if (iequals(state, "enable")) return answer(property, value, kUp);
    if (iequals(state, "disable")) return answer(property, value, kDown);
    return answer_port_link(function.nic(), property, value);
}

Status handle_niclogicalhba_txrate(Node& property, Value& value, Operation operation) {
    if (operation == Operation::get) return get_tx_rate(property, value);

    const auto rate = integer_of(property, value);
    if (!rate) return kFailed;
    // The command names the VLAN too: without knowing it, a new rate would take the function off its VLAN.
    const LogicalFunction function(property);
    const auto listed = function.listed();
    if (!listed) return fail(VOKA_STATUS_FAILED);
    return function.change(__func__, {"vlan", vlan_of(*listed), "rate", decimal(*rate)});
}

}  // namespace voka
