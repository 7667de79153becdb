// The way from a node to its adapter, its chip, and the PCI function through which its commands go.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "firmware/mailbox.hpp"
#include "frame/record.hpp"
#include "tree/node.hpp"

namespace voka {

enum class Chip {
    undetermined = 1,  ///< the last status 163 has been recorded
    vx2 = 2,
    vx3 = 3,
    pellion = 4,
    zephrin = 5,
    ryn = 6,
    unrecognised = 65535,
};

/// VX2 or VX3.
constexpr bool is_vx(Chip chip) {
    return chip == Chip::vx2 || chip == Chip::vx3;
}

/// The chip of the adapter that `node` is, or stands below.
Chip get_vx_type(Node& node);

/// The number of the adapter that `node` is, or stands below; 0 outside any.
int get_vx_instance(Node& node);

/// One PCI function, and the physical port and firmware domain that its commands are about.
///
/// A function's commands always take its own driver's route, so an iSCSI function's number is never mistaken for a
/// NIC function's. To change `port` or `domain` for a command, change them in a copy.
struct Function {
    Node* adapter;  ///< the Tarvex group, never null
    Node* group;    ///< the iSCSIPhysicalHBA or NICPhysicalHBA group, never null
    DriverType driver;
    int vx_port_number;
    unsigned port;
    unsigned domain;

    /// The function whose group holds `node`; below a port group, the one that serves that port; anywhere else
    /// below an adapter, of_adapter().
    static std::optional<Function> serving(Node& node);

    /// The function that speaks for the whole adapter of `node`: its first iSCSI function, else its first NIC function.
    static std::optional<Function> of_adapter(Node& node);
    /// The same function, for the commands that name port 0 whichever port it is on.
    static std::optional<Function> about_adapter(Node& node);
    /// The adapter's first function of one kind.
    static std::optional<Function> of_adapter(Node& node, DriverType driver);

    /// The first function on a physical port of the adapter of `node`: iSCSI before NIC.
    static std::optional<Function> on_port(Node& node, unsigned port);
    /// The first function of one kind on that port.
    static std::optional<Function> on_port(Node& node, unsigned port, DriverType driver);
    /// The first NIC function on the port of serving(): the way for what only the NIC driver carries.
    static std::optional<Function> nic_beside(Node& node);

    Chip chip() const { return get_vx_type(*adapter); }
    bool is_nic() const { return driver == DriverType::nic; }
    bool is_iscsi() const { return driver == DriverType::iscsi; }

    /// This function, with another physical port in its commands.
    Function about_port(unsigned other_port) const;

    /// A NIC function's network interface; empty for an iSCSI function.
    std::string ifname() const;
    /// The numbers in the function's PCI group; nothing when they are unreadable.
    std::optional<PciAddress> pci_address() const;

    operator Mailbox() const;
};

/// The functions of one group type on all adapters.
std::vector<Function> all_functions(std::string_view type);

/// The mailbox of a function that has no group yet, or that the hosting process names by its number.
Mailbox mailbox_of(DriverType driver, int vx_port_number, unsigned domain = 0, unsigned port = 0);

/// How a get is refused on a virtual function: "N/A" for the caller, the last status 256, and the result 1.
Status refuse_on_vm(Value& value);

}  // namespace voka
