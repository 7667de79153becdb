/*
 * Builds the Mailbox that tests send commands through, taking driver, address and descriptor from
 * a simulated function and from the host's kind of driver.
 */
#pragma once

#include <fcntl.h>
#include <sys/socket.h>

#include "firmware/catalogue.hpp"
#include "host/file.hpp"
#include "support/simulated_machine.hpp"

namespace voka::test {

/// Mailboxes of simulated functions, made without discovery.
class Firmware : public SimulatedMachine {
protected:
    Mailbox mailbox(const sim::Function& function) {
        const bool is_nic = function.protocol == sim::Protocol::nic;
        Mailbox way = {.driver = is_nic ? DriverType::nic : DriverType::iscsi,
                       .in_box = host().nic_driver == sim::NicDriver::inbox,
                       .interface = function.interface,
                       .address = PciAddress::parse(function.pci_address())};
        if (!way.in_box) {
            // A NIC is reached through a datagram socket and its interface name, an iSCSI function
            // through its device node. With the inbox driver neither is opened.
            way.descriptor = is_nic ? socket(AF_INET, SOCK_DGRAM, 0) : open(function.device_node().c_str(), O_RDWR);
            descriptors_.emplace_back(way.descriptor);
        }
        return way;
    }

    Mailbox nic() { return mailbox(adapter().nic()); }
    Mailbox iscsi() { return mailbox(adapter().iscsi()); }

    /// The firmware takes the command, whatever it holds, and answers with zeros.
    static void accept(const Opcode& command) {
        replace(static_cast<unsigned>(command.subsystem), command.opcode, [](sim::Request&) {});
    }

private:
    // Kept for the life of the fixture, because mailbox() returns a Mailbox whose descriptor is
    // used long after the call.
    std::vector<FileDescriptor> descriptors_;
};

}  // namespace voka::test
