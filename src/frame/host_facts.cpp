#include "frame/host_facts.hpp"

#include "base/text.hpp"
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

/// The tool run that stands for a command line of older versions, as the log shows it.
std::string command_line(const Arguments& arguments) {
    return join(arguments, " ");
}

std::string ifconfig_line(const Function& nic) {
    return command_line({"ifconfig", nic.ifname()});
}

}  // namespace

Status VOKA_update_nic_ifname(const Function& nic) {
    const Status status = set_prop_val(*nic.group, "IfName", nic.ifname());
    if (status != kSuccess) log_error("%s:Failed to update NIC Ifname\n", __func__);
    return status;
}

Status VOKA_update_nic_port_number(const Function& nic) {
    const std::string interface = nic.ifname();
    const auto settings = LinkSettings::of(interface);
    // A driver that names no PHY address leaves the port that the firmware gave: taken as port 0, every such
    // function would claim the first port and hide the others.
    if (!settings || !settings->phy_address) return kFailed;
    log_debug("%s: eth = %s, Portnumber = %d\n", __func__, interface.c_str(), *settings->phy_address);
    return set_prop_val(*nic.group, "PortNumber", *settings->phy_address);
}

Status VOKA_get_nic_mtusize(const Function& nic) {
    log_debug("cmd is %s\n", ifconfig_line(nic).c_str());
    return set_prop_val(*nic.group, "MTUSize", config_of(nic).mtu);
}

Status VOKA_get_nic_macaddress(const Function& nic) {
    log_debug("%s:cmd = %s\n", __func__, ifconfig_line(nic).c_str());
    const std::string shown = config_of(nic).mac;
    const std::string mac = replace_all(shown, ':', '-');
    log_debug("%s:MACAddress = %s\n", __func__, printable(shown).c_str());
    log_debug("%s:MAC = %s\n", __func__, printable(mac).c_str());
    return set_or(*nic.group, "MACAddress", mac, "00-00-00-00-00-00");
}

Status VOKA_set_nic_macaddress(const Function& nic, std::string_view mac) {
    log_debug("%s:value = %s\n", __func__, printable(mac).c_str());
    const Arguments change = {"ifconfig", nic.ifname(), "hw", "ether", replace_all(mac, '-', ':')};
    log_debug("%s:mac = %s\n", __func__, printable(change.back()).c_str());
    log_debug("cmd = %s\n", printable(command_line(change)).c_str());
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
    const int count = static_cast<int>(functions->size());
    log_debug("%s:buf = %s Count = %d\n", "VOKA_get_nic_logicalhba", decimal(count).c_str(), count);
    return count;
}

void add_virtual_functions(Node& nic_group, int count) {
    for (int added = 0; added < count; ++added) {
        if (initialize_NICLogicalHBA(nic_group) == nullptr) log_error("Failed to initialize NICLogicalHBA.\n");
    }
}

std::string VOKA_get_nic_ipaddress(const Function& nic, std::string_view if_type) {
    log_debug("%s:if_type = %s\n", __func__, printable(if_type).c_str());
    log_debug("%s:ifname = %s\n", __func__, printable(nic.ifname()).c_str());
    if (iequals(if_type, kNotAvailable)) return kNoIpv4Address;
    const bool ipv4 = iequals(if_type, "IPv4");
    if (!ipv4 && !is_one_of(if_type, {"IPv6", "IPv4/v6"})) return "";

    log_debug("%s:cmd = %s\n", __func__, ifconfig_line(nic).c_str());
    const InterfaceConfig config = config_of(nic);
    const std::string& address = ipv4 ? config.ipv4 : config.ipv6;
    log_debug("%s:str = %s\n", __func__, address.c_str());
    log_debug("%s:strlen(str) = %d str = %s\n", __func__, static_cast<int>(address.size()), address.c_str());
    return address;
}

Status VOKA_get_nic_iftype(const Function& nic, Node& cim) {
    const InterfaceConfig config = config_of(nic);
    log_debug("%s:strlen(ipv4) = %d strlen(ipv6) = %d\n", __func__, static_cast<int>(config.ipv4.size()),
              static_cast<int>(config.ipv6.size()));
    const char* with_ipv6 = config.ipv4.empty() ? "IPv6" : "IPv4/v6";
    const char* without_ipv6 = config.ipv4.empty() ? kNotAvailable : "IPv4";
    return set_prop_val(cim, "IPProtocolIfType", config.ipv6.empty() ? without_ipv6 : with_ipv6);
}

Status VOKA_get_nic_subnetmask(const Function& nic, Node& cim) {
    log_debug("cmd is %s\n", ifconfig_line(nic).c_str());
    return set_or(cim, "SubnetMask", config_of(nic).netmask, kNoIpv4Address);
}

Status VOKA_get_nic_gateway(const Function& nic, Node& cim) {
    const Arguments command = {"route", "-n"};
    log_debug("%s:cmd = %s\n", __func__, command_line(command).c_str());
    const std::string gateway = parse_gateway(query_output(command), nic.ifname());
    log_debug("%s:str = %s\n", __func__, printable(gateway).c_str());
    return set_or(cim, "GateWay", gateway, kNoIpv4Address);
}

Status VOKA_get_nic_ipv6gateway(const Function& nic, Node& cim) {
    const Arguments command = {"ip", "-6", "route", "show"};
    log_debug("cmd is %s\n", command_line(command).c_str());
    return set_or(cim, "IPv6GateWay", parse_ipv6_gateway(query_output(command), nic.ifname()), ipv6_text({}));
}

Status VOKA_get_address_origin(Node& cim, const std::string& interface, std::string_view mac, std::string_view ipv4) {
    constexpr std::size_t kShownSetting = 19;
    const std::string ifcfg = read_ifcfg(interface, mac);
    if (const std::size_t setting = ifcfg.find("BOOTPROTO"); setting != ifcfg.npos) {
        const std::string_view shown = std::string_view(ifcfg).substr(setting, kShownSetting);
        log_debug("%s:str = %s\n", __func__, printable(shown.substr(0, shown.find('\n'))).c_str());
    }
    const BootProtocol protocol = parse_boot_protocol(ifcfg);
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
    if (!info->firmware_on_flash.empty()) {
        return set_prop_val(*nic.adapter, "FirmwareVersionOnFlash", info->firmware_on_flash);
    }
    // The driver names a second version only when the flash holds another than the one that runs.
    const auto active = read_property(*nic.adapter, "ActiveFirmwareVersion");
    if (!active) return kFailed;
    return set_prop_val(*nic.adapter, "FirmwareVersionOnFlash", *active);
}

Status VOKA_get_over_temperature(const Function& nic, Node& base_t) {
    log_debug("%s:cmd = %s\n", __func__, command_line({"ethtool", "-S", nic.ifname()}).c_str());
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
