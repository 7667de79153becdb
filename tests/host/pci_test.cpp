/*
 * Runs the PCI code against simulated hosts: which functions it lists, which devices it writes to,
 * and what it does without a PCI bus. The tests change an adapter's vendor in the model and call
 * publish() before they ask the library.
 */
#include "host/pci.hpp"

#include "support/simulated_machine.hpp"

namespace voka::test {
namespace {

using Pci = SimulatedMachine;

constexpr u16 kForeignVendor = 0x7abc;
constexpr unsigned kScratchRegister = 0xF0;

TEST_F(Pci, ListsTheFamilysFunctionsInOrder) {
    // Adapter 0 turns foreign and must vanish from the list, while adapter 2 gets the family's
    // other vendor number and must stay.
    boot("full").adapter(0).vendor_id = kForeignVendor;
    adapter(2).vendor_id = pci_ids::kVendors[1];
    publish();

    std::vector<std::pair<std::string, u16>> expected;
    for (const sim::Function* function : host().functions()) {
        if (function->adapter.index != 0) expected.emplace_back(function->pci_address(), function->device_id());
    }
    decltype(expected) listed;
    for (const PciFunction& function : family_pci_functions()) {
        listed.emplace_back(function.address.text(), function.device_id);
    }
    EXPECT_EQ(listed, expected);
}

TEST_F(Pci, WritesOnlyToTheFamilysDevices) {
    boot("full").adapter(1).vendor_id = kForeignVendor;
    publish();

    const auto own = PciDevice::open({0, adapter(0).bus, 0, 0}).value();
    EXPECT_EQ(own.device_id(), adapter(0).nic().device_id());
    EXPECT_TRUE(own.write_long(kScratchRegister, 0x11223344));
    EXPECT_TRUE(own.write_byte(kScratchRegister + 3, 0xAA));
    // The byte at offset 3 is the highest of the little-endian register, so 0x11 becomes 0xAA and
    // the rest stays.
    EXPECT_EQ(own.read_long(kScratchRegister), 0xAA223344);

    const auto foreign = PciDevice::open({0, adapter(1).bus, 0, 0}).value();
    EXPECT_FALSE(foreign.write_long(kScratchRegister, 0x11223344));
    EXPECT_FALSE(foreign.write_byte(kScratchRegister, 0x11));
    // A foreign device can be opened and read; the zero shows that neither refused write reached
    // it.
    EXPECT_EQ(foreign.read_long(kScratchRegister), 0U);
}

TEST_F(Pci, AHostWithoutABusDoesNotEndTheProcess) {
    boot("empty");
    sim::remove_path("/sys/bus/pci");
    EXPECT_TRUE(family_pci_functions().empty());
    EXPECT_FALSE(PciDevice::open({0, 4, 0, 0}));
}

}  // namespace
}  // namespace voka::test
