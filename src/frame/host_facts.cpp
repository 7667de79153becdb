#include "frame/host_facts.hpp"

#include "frame/handler.hpp"
#include "host/ethtool.hpp"
#include "host/network.hpp"
#include "host/tool.hpp"
#include "host/virtual_functions.hpp"

namespace voka {
namespace {

constexpr char kNoIpv4Address[] = "0.0.0.0";

Status set_or(Node& group, std::string_view name, std::string_view text, std::string_view fallback) {
    return set_prop_val(group, name, text.empty() ? fallback : text);
}

InterfaceConfig config_of(const Function& nic) {
    return InterfaceConfig::of(nic.ifname());
}

}  // namespace

Status VOKA_update_nic_ifname(const Function& nic) {
    return set_prop_val(*nic.group, "IfName", nic.ifname());
}

Status VOKA_update_nic_port_number(const Function& nic) {
    const std::string interface = nic.ifname();
    const auto settings = LinkSettings::of(interface);
    if (!settings || !settings->phy_address) return kFailed;
    log_debug("%s: eth = %s, Portnumber = %d\n", __func__, interface.c_str(), *settings->phy_address);
    return set_prop_val(*nic.group, "PortNumber", *settings->phy_address);
}

Status VOKA_get_nic_mtusize(const Function& nic) {
    return set_prop_val(*nic.group, "MTUSize", config_of(nic).mtu);
}

Status VOKA_get_nic_macaddress(const Function& nic) {
    const std::string mac = replace_all(config_of(nic).mac, ':', '-');
    log_debug("%s:MACAddress = %s\n", __func__, mac.c_str());
    return set_or(*nic.group, "MACAddress", mac, "00-00-00-00-00-00");
}

Status VOKA_set_nic_macaddress(const Function& nic, std::string_view mac) {
    const Arguments change = {"ifconfig", nic.ifname(), "hw", "ether", replace_all(mac, '-', ':')};
    log_debug("%s:mac = %s\n", __func__, printable(change.back()).c_str());
    // The change is made twice, and the second attempt decides.
    run_tool(change);
    if (!run_tool(change).ok()) return kFailed;
    return set_prop_val(*nic.group, "MACAddress", replace_all(mac, ':', '-'));
}

Status show_interface_speed(Node& nic_group, const std::string& interface, int step_mbps) {
    const auto settings = LinkSettings::of(interface);
    if (!settings) return kFailed;
    return set_prop_val(nic_group, "MaxBitsPerSecond", settings->speed_mbps.value_or(0) / step_mbps);
}

std::optional<int> count_virtual_functions(const std::string& interface) {
    const auto functions = virtual_functions_of(interface);
    if (!functions) return std::nullopt;
    return static_cast<int>(functions->size());
}

void add_virtual_functions(Node& nic_group, int count) {
    for (int added = 0; added < count; ++added) {
        if (initialize_NICLogicalHBA(nic_group) == nullptr) log_error("Failed to initialize NICLogicalHBA.\n");
    }
}

std::string VOKA_get_nic_ipaddress(const Function& nic, std::string_view if_type) {
    if (iequals(if_type, kNotAvailable)) return kNoIpv4Address;
    if (iequals(if_type, "IPv4")) return config_of(nic).ipv4;
    return is_one_of(if_type, {"IPv6", "IPv4/v6"}) ? config_of(nic).ipv6 : "";
}

Status VOKA_get_nic_iftype(const Function& nic, Node& cim) {
    const InterfaceConfig config = config_of(nic);
    const char* with_ipv6 = config.ipv4.empty() ? "IPv6" : "IPv4/v6";
    const char* without_ipv6 = config.ipv4.empty() ? kNotAvailable : "IPv4";
    return set_prop_val(cim, "IPProtocolIfType", config.ipv6.empty() ? without_ipv6 : with_ipv6);
}

Status VOKA_get_nic_subnetmask(const Function& nic, Node& cim) {
    return set_or(cim, "SubnetMask", config_of(nic).netmask, kNoIpv4Address);
}

Status VOKA_get_nic_gateway(const Function& nic, Node& cim) {
    const ToolResult routes = query_tool({"route", "-n"});
    return set_or(cim, "GateWay", parse_gateway(routes.output, nic.ifname()), kNoIpv4Address);
}

Status VOKA_get_nic_ipv6gateway(const Function& nic, Node& cim) {
    const ToolResult routes = query_tool({"ip", "-6", "route", "show"});
    return set_or(cim, "IPv6GateWay", parse_ipv6_gateway(routes.output, nic.ifname()), ipv6_text({}));
}

Status VOKA_get_address_origin(Node& cim, const std::string& interface, std::string_view mac, std::string_view ipv4) {
    const BootProtocol protocol = parse_boot_protocol(read_ifcfg(interface, mac));
    if (protocol == BootProtocol::other) return kSuccess;
    if (protocol == BootProtocol::dhcp) return set_prop_val(cim, "AddressOrigin", "DHCP");
    const bool configured = protocol == BootProtocol::fixed || ipv4 != kNoIpv4Address;
    return set_prop_val(cim, "AddressOrigin", configured ? "STATIC" : "Not Configured");
}

Status VOKA_get_activefirmware_version(const Function& nic) {
    // An ethtool that fails has told nothing, and the version shown stays.
    const auto info = DriverInfo::of(nic.ifname(), voka_glob.nic_socket.get());
    if (!info) return kFailed;
    return set_prop_val(*nic.adapter, "ActiveFirmwareVersion", info->active_firmware);
}

Status get_onflash_version(const Function& nic) {
    const auto info = DriverInfo::of(nic.ifname(), voka_glob.nic_socket.get());
    if (!info) return kFailed;
    return set_or(*nic.adapter, "FirmwareVersionOnFlash", info->firmware_on_flash, info->active_firmware);
}

Status VOKA_get_over_temperature(const Function& nic, Node& base_t) {
    const std::string reason = driver_statistic(nic.ifname(), "link_down_reason").value_or("");
    log_debug("%s:over_temp = %s\n", __func__, reason.c_str());
    return set_or(base_t, "PHYLinkDownReason", reason, "0");
}

ExpressLink VOKA_get_pci_express_data(const Function& function) {
    if (const auto address = Mailbox(function).address) return ExpressLink::of(address->text());
    // Under the maker's driver, the PCI domain of an iSCSI function is unknown.
    const auto address = function.pci_address();
    if (!address) return {};
    return ExpressLink::of(format("%x:%x.%x", address->bus, address->device, address->function));
}

}  // namespace voka
