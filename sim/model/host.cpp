#include "sim/model/host.hpp"

#include "sim/model/image.hpp"

namespace voka::sim {
namespace {

constexpr unsigned kFirstBus = 4;

/// A locally administered address that tells where it belongs.
Mac mac_for(const Function& function, std::size_t virtual_number) {
    const auto byte = [](std::size_t value) { return static_cast<std::uint8_t>(value); };
    return {0x02, 0x7a, 0x11, byte(function.adapter.index), byte(virtual_number), byte(0xa0 + function.number)};
}

const char* chip_name(Chip chip) {
    switch (chip) {
    case Chip::vx2: return "VX2";
    case Chip::vx3: return "VX3";
    case Chip::pellion: return "Pellion";
    case Chip::zephrin: return "Zephrin";
    default: return "Ryn";
    }
}

unsigned count_functions(const Host& host, Protocol protocol) {
    unsigned count = 0;
    for (const Adapter& adapter : host.adapters)
        for (const Function& function : adapter.functions)
            if (function.protocol == protocol) ++count;
    return count;
}

}  // namespace

std::string mac_text(const Mac& mac, char separator) {
    std::string text;
    for (const std::uint8_t byte : mac) text += printed("%02x%c", byte, separator);
    text.pop_back();
    return text;
}

Port& Function::port() const {
    return adapter.port(port_number);
}

std::string Function::pci_address() const {
    return printed("%04x:%02x:%02x.%x", adapter.pci_domain, adapter.bus, pci_device(), pci_function());
}

std::string Function::pci_directory() const {
    return "/sys/bus/pci/devices/" + pci_address();
}
std::string Function::device_node() const {
    return printed("/dev/de2diziv_%u", unit);
}
std::string Function::scsi_host_directory() const {
    return printed("/sys/class/scsi_host/host%u", unit);
}

std::uint16_t Function::device_id() const {
    const auto role = protocol == Protocol::nic ? pci_ids::Role::nic : pci_ids::Role::iscsi;
    for (const auto& [id, row_chip, row_role] : pci_ids::kDevices)
        if (row_chip == adapter.chip && row_role == role) return id;
    return 0;
}

void Function::set_virtual_functions(unsigned count) {
    while (virtual_functions.size() < count)
        virtual_functions.push_back({.mac = mac_for(*this, virtual_functions.size() + 1)});
    virtual_functions.resize(count);
}

Function& Adapter::add_function(Protocol protocol, unsigned port_number) {
    const unsigned unit = count_functions(host, protocol);
    Function& function = functions.emplace_back(*this);
    function.protocol = protocol;
    function.number = static_cast<unsigned>(functions.size() - 1);
    function.port_number = port_number;
    function.unit = unit;
    if (protocol == Protocol::nic) function.interface = printed("eth%u", unit);
    function.mac = function.factory_mac = mac_for(function, 0);
    return function;
}

std::vector<Function*> Adapter::functions_of(Protocol protocol) {
    std::vector<Function*> found;
    for (Function& function : functions)
        if (function.present && function.protocol == protocol) found.push_back(&function);
    return found;
}

std::string Adapter::firmware_banner() const {
    return flash_version == firmware_version ? firmware_version : firmware_version + " [" + flash_version + "]";
}

Adapter& Host::add_adapter(Chip chip, unsigned port_count) {
    Adapter& added = adapters.emplace_back(*this);
    added.index = static_cast<unsigned>(adapters.size() - 1);
    added.chip = chip;
    added.bus = kFirstBus + added.index;
    added.serial = printed("QM241000%02u", added.index + 1);
    added.model = printed("Tessara-%s-%uP", chip_name(chip), port_count);
    added.description = printed("Tessara %s %u-port 10Gb Converged Network Adapter", chip_name(chip), port_count);
    for (unsigned number = 0; number < port_count; ++number) added.ports.emplace_back(added, number);
    return added;
}

std::vector<Function*> Host::functions() {
    std::vector<Function*> found;
    for (Adapter& owner : adapters)
        for (Function& function : owner.functions)
            if (function.present) found.push_back(&function);
    return found;
}

Function* Host::find_interface(std::string_view interface) {
    for (Function* function : functions())
        if (function->protocol == Protocol::nic && function->interface == interface) return function;
    return nullptr;
}

}  // namespace voka::sim
