#include "sim/machine/publish.hpp"

#include "sim/machine/files.hpp"
#include "sim/machine/process.hpp"
#include "sim/model/hooks.hpp"

namespace voka::sim {
namespace {

constexpr std::size_t kConfigurationSize = 256;
constexpr std::size_t kExpressCapability = 0xc0;
constexpr std::uint32_t kEthernetClass = 0x020000;
constexpr std::uint32_t kStorageClass = 0x018000;
constexpr std::uint8_t kMailboxSignature = 0x37;
constexpr std::uint16_t kEightLanesAt8Gt = 8 << 4 | 3;

/// All that the host shows of a function. When any of it changes, the function is attached anew.
struct Presence {
    bool operator==(const Presence&) const = default;

    std::string pci_directory;
    Image configuration;
    std::string interface;
    std::string device_node;
    std::string scsi_host_directory;
    std::string driver_banner;
};

Presence wanted_presence(const Function& function) {
    Presence presence;
    if (!function.present) return presence;
    presence.pci_directory = function.pci_directory();
    presence.configuration = configuration_space(function);

    const Host& host = function.adapter.host;
    if (function.protocol == Protocol::nic) {
        if (host.nic_driver != NicDriver::none) presence.interface = function.interface;
        return presence;
    }
    if (host.iscsi_driver == IscsiDriver::none) return presence;
    presence.scsi_host_directory = function.scsi_host_directory();
    if (host.iscsi_driver == IscsiDriver::inbox) return presence;
    presence.device_node = function.device_node();
    presence.driver_banner = printed("Quenmar Tessara %s Driver version %s\n",
                                     host.iscsi_driver == IscsiDriver::open_iscsi ? "Open-iSCSI" : "iSCSI",
                                     host.iscsi_driver_version.c_str());
    return presence;
}

std::string net_directory(const Presence& presence) {
    return "/sys/class/net/" + presence.interface;
}

/// Returns the lines for `ip`.
std::string detach(const Presence& presence) {
    for (const std::string& path : {presence.pci_directory, presence.device_node, presence.scsi_host_directory})
        if (!path.empty()) remove_path(path);
    if (presence.interface.empty()) return {};
    remove_path(net_directory(presence));
    return "link delete dev " + presence.interface + "\n";
}

void write_pci_entries(const Presence& presence) {
    const Image& configuration = presence.configuration;
    const std::string& directory = presence.pci_directory;
    write_file(directory + "/config", configuration.string());
    write_file(directory + "/vendor", printed("0x%04x\n", configuration.u16(0)));
    write_file(directory + "/device", printed("0x%04x\n", configuration.u16(2)));
    write_file(directory + "/class", printed("0x%06x\n", configuration.u32(8) >> 8));
    write_file(directory + "/irq", "0\n");
    write_file(directory + "/resource", "");
}

/// A veth pair whose far end keeps the carrier up. The point in its name marks it as no function.
std::string interface_lines(const Function& function) {
    const char* const name = function.interface.c_str();
    return printed("link add name %s address %s type veth peer name wire.%u\n", name, mac_text(function.mac).c_str(),
                   function.unit) +
           printed("link set dev wire.%u up\nlink set dev %s up\n", function.unit, name);
}

/// Returns the lines for `ip`.
std::string attach(const Function& function, const Presence& presence) {
    write_pci_entries(presence);
    if (!presence.scsi_host_directory.empty()) make_directories(presence.scsi_host_directory);
    if (!presence.device_node.empty()) {
        write_file(presence.device_node, "");
        write_file(presence.scsi_host_directory + "/vxiscsi_drvr_ver", presence.driver_banner);
    }
    if (presence.interface.empty()) return {};
    make_link(net_directory(presence) + "/device", "../../../bus/pci/devices/" + function.pci_address());
    return interface_lines(function);
}

}  // namespace

Image configuration_space(const Function& function) {
    Image space(kConfigurationSize);
    space.put_u16(0x00, function.adapter.vendor_id);
    space.put_u16(0x02, function.device_id());
    space.put_u16(0x04, 0x0006);  // memory space, bus master
    space.put_u16(0x06, 0x0010);  // has capabilities
    space.put_u32(0x08, (function.protocol == Protocol::nic ? kEthernetClass : kStorageClass) << 8);
    space.put_u8(0x0e, 0x80);  // one of several functions
    space.put_u16(0x2c, function.adapter.vendor_id);
    space.put_u16(0x2e, 0xe000U | function.device_id());
    space.put_u8(0x34, kExpressCapability);
    space.put_u32(0x58, function.is_virtual ? 1 : 0);  // the HLI interface register
    if (function.pci_function() == 0) space.put_u8(0x88, kMailboxSignature);
    space.put_u32(kExpressCapability, 0x00020010);               // a version 2 endpoint; the last capability
    space.put_u32(kExpressCapability + 0x0c, kEightLanesAt8Gt);  // what the link can do
    space.put_u16(kExpressCapability + 0x12, kEightLanesAt8Gt);  // what it does
    return space;
}

std::string interfaces_shown(Host& host) {
    std::string lines;
    for (Function* function : host.functions())
        if (!function->state<Presence>().interface.empty()) lines += interface_lines(*function);
    return lines;
}

void publish(Host& host) {
    std::string lines;
    std::vector<Function*> arrivals;
    for (Adapter& adapter : host.adapters) {
        for (Function& function : adapter.functions) {
            auto& shown = function.state<Presence>();
            const Presence wanted = wanted_presence(function);
            if (shown == wanted) continue;
            lines += detach(shown);
            shown = wanted;
            if (function.present) arrivals.push_back(&function);
        }
    }
    for (Function* function : arrivals) lines += attach(*function, function->state<Presence>());
    configure_network(lines);
    for (Function* function : arrivals)
        for (const AttachHook& hook : OnAttach::rows()) hook.run(*function);
}

}  // namespace voka::sim
