#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "pci_ids.hpp"
#include "sim/model/state.hpp"

/// What a simulated host consists of. The firmware and the stand-in tools read these fields live;
/// files, device nodes and interfaces follow them at the next `publish`.
namespace voka::sim {

using Chip = pci_ids::Chip;
using Mac = std::array<std::uint8_t, 6>;

/// Lower-case pairs with the separator between them.
std::string mac_text(const Mac& mac, char separator = ':');

enum class Protocol { nic, iscsi };
/// `legacy` is the maker's build of the in-box driver.
enum class NicDriver { none, maker, legacy, inbox };
enum class IscsiDriver { none, maker, open_iscsi, inbox };

struct Adapter;
struct Host;

struct Port : Stateful<Port> {
    Port(Adapter& owner, unsigned index) : adapter(owner), number(index) {}

    Adapter& adapter;
    unsigned number;
    bool link_up = true;
    unsigned speed_mbps = 10000;
    unsigned link_down_reason = 0;
};

/// An SR-IOV virtual function, as its NIC function's driver knows it.
struct VirtualFunction {
    Mac mac{};
    unsigned vlan = 0;
    unsigned tx_rate_mbps = 0;  ///< 0 for no limit
    std::string link_state = "auto";
};

/// A PCI function.
struct Function : Stateful<Function> {
    explicit Function(Adapter& owner) : adapter(owner) {}

    Port& port() const;
    // An adapter's ninth function is function 0 of the next PCI device.
    unsigned pci_device() const { return number / 8; }
    unsigned pci_function() const { return number % 8; }
    /// "0000:04:00.1"
    std::string pci_address() const;
    /// Its folder under /sys/bus/pci/devices.
    std::string pci_directory() const;
    /// "/dev/de2diziv_0", for an iSCSI function.
    std::string device_node() const;
    /// Its folder under /sys/class/scsi_host, for an iSCSI function.
    std::string scsi_host_directory() const;
    /// The table's identifier for the adapter's chip and this protocol.
    std::uint16_t device_id() const;
    /// Makes the table of virtual functions that long.
    void set_virtual_functions(unsigned count);

    Adapter& adapter;
    Protocol protocol = Protocol::nic;
    unsigned number = 0;  ///< the PF number: its place in `adapter.functions`
    unsigned port_number = 0;
    /// Counts the host's functions of this protocol: N of ethN, or of de2diziv_N and hostN.
    unsigned unit = 0;
    std::string interface;  ///< of a NIC function
    Mac factory_mac{};
    Mac mac{};
    bool present = true;      ///< false takes it off the bus
    bool is_virtual = false;  ///< a virtual function passed through to this machine
    std::vector<VirtualFunction> virtual_functions;
};

struct Adapter : Stateful<Adapter> {
    explicit Adapter(Host& owner) : host(owner) {}

    /// Adds the next PCI function, with a MAC address and a name of its own.
    Function& add_function(Protocol protocol, unsigned port_number);
    /// The functions of one protocol that are present: the n-th is the tree's instance n.
    std::vector<Function*> functions_of(Protocol protocol);
    Function& nic(unsigned instance = 0) { return *functions_of(Protocol::nic).at(instance); }
    Function& iscsi(unsigned instance = 0) { return *functions_of(Protocol::iscsi).at(instance); }
    Port& port(unsigned number = 0) { return ports.at(number); }
    /// The firmware version as the NIC driver reports it, with the one in flash in brackets if that differs.
    std::string firmware_banner() const;

    Host& host;
    unsigned index = 0;  ///< its place in `host.adapters`
    Chip chip{};
    std::uint16_t vendor_id = pci_ids::kVendors[0];
    unsigned pci_domain = 0;
    unsigned bus = 0;
    std::string serial;
    std::string model;
    std::string description;
    std::string firmware_version = "12.0.1261.0";
    std::string flash_version = "12.0.1261.0";  ///< what runs after the next reboot
    std::deque<Port> ports;
    std::deque<Function> functions;
};

struct Host : Stateful<Host> {
    /// Adds an adapter without functions, on a bus and with a serial number of its own.
    Adapter& add_adapter(Chip chip, unsigned port_count = 2);
    Adapter& adapter(unsigned index = 0) { return adapters.at(index); }
    /// Every function that is present.
    std::vector<Function*> functions();
    /// The NIC function behind an interface, or null.
    Function* find_interface(std::string_view interface);
    /// The module that drives the NIC functions.
    std::string nic_module() const { return nic_driver == NicDriver::maker ? "rvnic" : "ri2rov"; }

    std::string name;
    NicDriver nic_driver = NicDriver::maker;
    IscsiDriver iscsi_driver = IscsiDriver::maker;
    std::string nic_driver_version = "12.0.1216.1";
    std::string iscsi_driver_version = "12.0.1171.0";
    std::deque<Adapter> adapters;
};

/// Fills in one of the named hosts. Throws std::invalid_argument, listing the names, for another.
void describe_host(Host& host, std::string_view name);

}  // namespace voka::sim
