#include "frame/function.hpp"

#include "base/number.hpp"
#include "base/text.hpp"
#include "pci_ids.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"
#include "tree/values.hpp"

namespace voka {
namespace {

std::span<Node* const> function_groups(const Node* adapter, DriverType driver) {
    if (adapter == nullptr) return {};
    return adapter->run_of(driver == DriverType::iscsi ? "iSCSIPhysicalHBA" : "NICPhysicalHBA");
}

unsigned port_of(Node& group) {
    return leading_int(read_property(group, "PortNumber").value_or(""));
}

Function function_of(Node& group) {
    const NodeHandle& handle = group.handle();
    return {&group.parent(), &group, handle.driver, handle.vx_port_number, port_of(group), 0};
}

/// A port group carries a copy of the handle of the function that serves it.
std::optional<Function> function_of_port_group(Node& port) {
    for (Node* group : function_groups(&port.parent(), port.handle().driver)) {
        if (group->handle().vx_port_number == port.handle().vx_port_number) {
            return function_of(*group).about_port(port_of(port));
        }
    }
    return std::nullopt;
}

std::optional<unsigned> pci_number(Node& function_group, std::string_view name) {
    const auto number = parse_number(cached(subgroup(function_group, "PCI"), name), Base::hex);
    if (!number || *number < 0) return std::nullopt;
    return static_cast<unsigned>(*number);
}

template <class Record>
const Record* record_of(const std::vector<Record>& records, int vx_port_number) {
    return vx_port_number >= 1 && vx_port_number <= std::ssize(records) ? &records[vx_port_number - 1] : nullptr;
}

}  // namespace

Chip get_vx_type(Node& node) {
    const auto first = Function::of_adapter(node);
    const auto device = first ? pci_number(*first->group, "DeviceID") : std::nullopt;
    if (!device) {
        record(VOKA_STATUS_FAILED_GET_VXTYPE);
        return Chip::undetermined;
    }
    for (const pci_ids::Device& known : pci_ids::kDevices) {
        if (known.device == *device) return static_cast<Chip>(known.chip);
    }
    return Chip::unrecognised;
}

int get_vx_instance(Node& node) {
    const Node* adapter = enclosing(node, "Tarvex");
    return adapter != nullptr ? adapter->instance() : 0;
}

std::optional<Function> Function::serving(Node& node) {
    unsigned domain = 0;
    for (Node* up = &node; !up->is_root(); up = &up->parent()) {
        if (!up->is_instance()) continue;
        if (up->name() == "LogicalHBA") domain = up->instance();
        if (up->name() == "PortDiscoveryAndConfiguration") return function_of_port_group(*up);
        if (up->name() == "iSCSIPhysicalHBA" || up->name() == "NICPhysicalHBA") {
            Function function = function_of(*up);
            function.domain = domain;
            return function;
        }
    }
    return of_adapter(node);
}

std::optional<Function> Function::of_adapter(Node& node) {
    const auto iscsi = of_adapter(node, DriverType::iscsi);
    return iscsi ? iscsi : of_adapter(node, DriverType::nic);
}

std::optional<Function> Function::about_adapter(Node& node) {
    const auto function = of_adapter(node);
    return function ? std::optional(function->about_port(0)) : std::nullopt;
}

std::optional<Function> Function::of_adapter(Node& node, DriverType driver) {
    const auto groups = function_groups(enclosing(node, "Tarvex"), driver);
    if (groups.empty()) return std::nullopt;
    return function_of(*groups.front());
}

std::optional<Function> Function::on_port(Node& node, unsigned port) {
    const auto iscsi = on_port(node, port, DriverType::iscsi);
    return iscsi ? iscsi : on_port(node, port, DriverType::nic);
}

std::optional<Function> Function::on_port(Node& node, unsigned port, DriverType driver) {
    if (port >= kMaxPorts) return std::nullopt;
    for (Node* group : function_groups(enclosing(node, "Tarvex"), driver)) {
        if (port_of(*group) == port) return function_of(*group);
    }
    return std::nullopt;
}

std::optional<Function> Function::nic_beside(Node& node) {
    const auto function = serving(node);
    return function ? on_port(node, function->port, DriverType::nic) : std::nullopt;
}

Function Function::about_port(unsigned other_port) const {
    Function copy = *this;
    copy.port = other_port;
    return copy;
}

std::string Function::ifname() const {
    return mailbox_of(driver, vx_port_number).interface;
}

std::optional<PciAddress> Function::pci_address() const {
    const auto pci_domain = pci_number(*group, "DomainNumber");
    const auto bus = pci_number(*group, "BusNumber");
    const auto device = pci_number(*group, "DeviceNumber");
    const auto function = pci_number(*group, "FunctionNumber");
    if (!pci_domain || !bus || !device || !function) return std::nullopt;
    return PciAddress{*pci_domain, *bus, *device, *function};
}

Function::operator Mailbox() const {
    return mailbox_of(driver, vx_port_number, domain, port);
}

std::vector<Function> all_functions(std::string_view type) {
    std::vector<Function> functions;
    if (tree().root() == nullptr) return functions;
    for (Node* adapter : tree().root()->run_of("Tarvex")) {
        for (Node* group : adapter->run_of(type)) functions.push_back(function_of(*group));
    }
    return functions;
}

Mailbox mailbox_of(DriverType driver, int vx_port_number, unsigned domain, unsigned port) {
    if (const NicRecord* nic = record_of(voka_glob.nic, vx_port_number); nic != nullptr && driver == DriverType::nic) {
        const int socket = voka_glob.nic_socket.get();
        return {driver, VOKA_NIC_INBOX_DRIVER_LOADED, socket, nic->ifname, nic->address, domain, port};
    }
    const IscsiRecord* iscsi = record_of(voka_glob.iscsi, vx_port_number);
    if (iscsi == nullptr || driver != DriverType::iscsi) return {};
    return {driver, VOKA_ISCSI_INBOX_DRIVER_LOADED, iscsi->device.get(), "", iscsi->address, domain, port};
}

Status refuse_on_vm(Value& value) {
    value = kNotAvailable;
    return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
}

}  // namespace voka
