// A NIC function as a CIM Ethernet port, with the IP configuration that the host gave its interface.

#include "frame/handler.hpp"
#include "frame/host_facts.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

constexpr char kCapabilities[] = "LoadBalancing,FailOver,WakeOnLAN";

struct AddressFamily {
    const char* name;
    const char* no_address;
};
constexpr AddressFamily kIpv4{"IPv4", "0.0.0.0"};
constexpr AddressFamily kIpv6{"IPv6", "0000:0000:0000:0000"};

using HostReader = Status(const Function& nic, Node& cim);

Status answer_from_host(Node& property, Value& value, HostReader& read) {
    const auto nic = Function::serving(property);
    return nic && read(*nic, property.parent()) == kSuccess ? answer_cached(property, value) : kFailed;
}

/// Also refreshes IPProtocolIfType, which says which addresses there are.
Status answer_address(Node& property, Value& value, const AddressFamily& family) {
    const auto nic = Function::serving(property);
    if (!nic || VOKA_get_nic_iftype(*nic, property.parent()) != kSuccess) return kFailed;
    const std::string address = VOKA_get_nic_ipaddress(*nic, family.name);
    return answer(property, value, address.empty() ? family.no_address : address);
}

}  // namespace

Status handle_ProtocolIfType(Node& property, Value& value, Operation) {
    return answer(property, value, "Ethernet CSMA/CD");
}

Status handle_LinkTechnology(Node& property, Value& value, Operation) {
    return answer(property, value, "Ethernet");
}

Status handle_Tarvex_NICPhysicalHBA_CIM_Capabilities(Node& property, Value& value, Operation) {
    return answer(property, value, kCapabilities);
}

Status handle_EnabledCapabilities(Node& property, Value& value, Operation) {
    return answer(property, value, kCapabilities);
}

Status handle_CIM_IPProtocolIfType(Node& property, Value& value, Operation) {
    return answer_from_host(property, value, VOKA_get_nic_iftype);
}

Status handle_NICPhysicalHBA_CIM_SubnetMask(Node& property, Value& value, Operation) {
    return answer_from_host(property, value, VOKA_get_nic_subnetmask);
}

Status handle_CIM_GateWay(Node& property, Value& value, Operation) {
    return answer_from_host(property, value, VOKA_get_nic_gateway);
}

Status handle_CIM_IPv6GateWay(Node& property, Value& value, Operation) {
    return answer_from_host(property, value, VOKA_get_nic_ipv6gateway);
}

Status handle_CIM_IPv4Address(Node& property, Value& value, Operation) {
    return answer_address(property, value, kIpv4);
}

Status handle_CIM_IPv6Address(Node& property, Value& value, Operation) {
    return answer_address(property, value, kIpv6);
}

Status handle_CIM_IPProtocolEndPointName(Node& property, Value& value, Operation) {
    const auto type = read_property(property.parent(), "IPProtocolIfType");
    if (!type) return kFailed;
    return answer_address(property, value, is_one_of(*type, {"IPv6", "IPv4/v6"}) ? kIpv6 : kIpv4);
}

Status handle_CIM_AddressOrigin(Node& property, Value& value, Operation) {
    Node& cim = property.parent();
    const auto mac = read_property(cim.parent(), "MACAddress");
    const auto address = read_property(cim, "IPv4Address");
    if (!mac || !address) return kFailed;
    if (VOKA_get_address_origin(cim, cached(cim.parent(), "IfName"), *mac, *address) != kSuccess) return kFailed;
    return answer_cached(property, value);
}

}  // namespace voka
