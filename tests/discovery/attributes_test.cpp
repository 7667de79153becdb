// What adapters and functions show from the start on.

#include "sim/firmware/attributes.hpp"

#include <gmock/gmock.h>

#include "sim/firmware/profiles.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;

struct StartAttributes : SimulatedHost {
    const std::string nic = "Tarvex0/NICPhysicalHBA1/";
    const std::string iscsi = "Tarvex0/iSCSIPhysicalHBA0/";
};

TEST_F(StartAttributes, NameTheAdaptersCapabilities) {
    auto& attributes = boot("vx3").adapter().state<sim::ControllerAttributes>();
    // 0x12 sets two bits and gives two names, and 0x2c1 sets four and gives four. 0x8011 shares
    // bit 4 with the first row and bit 0 with the second, yet one bit without a name makes the
    // whole text "Invalid".
    for (const auto& [modes, text] : {std::pair{0x12, "Raw Ethernet,iSCSI Initiator"},
                                      {0x2c1, "TCP offload,FCoE Initiator,FCoE Target,LRO"},
                                      {0x8011, "Invalid"},
                                      {0, ""}}) {
        attributes.supported_modes = modes;
        restart();
        EXPECT_EQ(tree.get("Tarvex0/Capabilities"), text);
    }
}

TEST_F(StartAttributes, ComeFromTheFunctionsOwnAnswer) {
    // The serial number fills its 32 bytes at offset 192, which leaves no room for a terminating
    // null. The text put at 224 follows directly, so a read that ran on to the next null would
    // show both.
    boot("vx3").adapter().serial = std::string(32, 'S');
    patch(1, 32, [](sim::Request& request) {
        request.answer.put_text(224, 32, "not the serial number");
        request.answer.put_u16(420, 12);
        // One byte holds both iSCSI versions: of 0x21 the low half gives the minimum, 1, and the
        // high half the maximum, 2.
        request.answer.put_u8(442, 0x21);
        request.answer.put_u16(504, 0x0abc);
    });
    start();
    const std::pair<std::string, std::string> expected[] = {
        {"Tarvex0/SerialNumber", std::string(32, 'S')},
        {"Tarvex0/Manufacturer", "Quenmar Corporation"},
        {nic + "PCI/VendorID", sim::printed("0x%04x", adapter().vendor_id)},
        {nic + "PCI/DeviceID", sim::printed("0x%04x", adapter().nic().device_id())},
        {nic + "PCI/SubsysVendorID", "0x0abc"},
        {nic + "PCI/DeviceNumber", "0x0"},
        {nic + "IsVF", "False"},
        {iscsi + "PCI/DomainNumber", "0x0000"},
        {iscsi + "iSCSIVersionMin", "1"},
        {iscsi + "iSCSIVersionMax", "2"},
        {iscsi + "MaxCDBLength", "12"},
        {iscsi + "DefaultETO", "30"},
    };
    for (const auto& [path, value] : expected) EXPECT_EQ(tree.get(path), value) << path;
}

TEST_F(StartAttributes, ThePhyAddressOverridesTheFirmwaresPortOnlyWhenThereIsOne) {
    boot("zephrin");
    // Both functions end with port 1, but by different ways: eth0 takes it from its PHYAD line,
    // while the output for eth1 has no such line and leaves the firmware's number standing.
    tool_prints("ethtool eth0", "Settings for eth0:\n\tPHYAD: 1\n");
    tool_prints("ethtool eth1", "Settings for eth1:\n\tLink detected: yes\n");
    start();
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA0/PortNumber"), "1");
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/PortNumber"), "1");
}

TEST_F(StartAttributes, TheFactoryMacIsEachFunctionsOwnOnTheChipsThatTellIt) {
    sim::Adapter& card = boot("vx3").adapter();
    for (const sim::Chip chip :
         {sim::Chip::vx2, sim::Chip::vx3, sim::Chip::pellion, sim::Chip::zephrin, sim::Chip::ryn}) {
        card.chip = chip;
        // A changed chip has to be published before the restart, because a start reads the host as
        // it was last published as well as the firmware's answers.
        publish();
        restart();
        const bool told = chip != sim::Chip::ryn;
        // The two spellings tell the source apart: an address that the chip told is joined with
        // hyphens, the default with colons. The last digits differ between the two functions, so
        // one function's address shown for the other would be noticed.
        EXPECT_EQ(tree.get(nic + "FactoryDefaultMACAddress"), told ? "02-7a-11-00-00-a1" : "00:00:00:00:00:00");
        EXPECT_EQ(tree.get(iscsi + "Network/NICConfiguration/FactoryDefaultMACAddress"),
                  told ? "02-7a-11-00-00-a2" : "00:00:00:00:00:00");
    }
}

TEST_F(StartAttributes, AFunctionNumberPastTheSeepromAndAFailedVpdReadLeaveTheDefaults) {
    boot("vx3");
    // The attributes still arrive, but with 8 as the function number, for which there is no
    // factory address.
    patch(1, 32, [](sim::Request& request) { request.answer.put_u8(510, 8); });
    fail(1, 91, sim::kFailed);
    start();
    EXPECT_EQ(tree.get(nic + "FactoryDefaultMACAddress"), "00:00:00:00:00:00");
    // A segment filled from a complete read has 254 characters, so a shorter one shows that
    // nothing of the failed read was taken for data.
    EXPECT_LT(tree.get(nic + "VPD/VPDData0").size(), 254U);
}

TEST_F(StartAttributes, TheVpdIsCutIntoNineProperties) {
    boot("vx3");
    patch(1, 91, [](sim::Request& request) {
        // Each byte of the answer holds the low byte of its own offset, so a shifted or swapped
        // piece shows up in the text.
        for (std::size_t offset = 0; offset < 1032; ++offset) request.answer.put_u8(offset, offset);
    });
    start();
    std::string whole;
    for (int segment = 0; segment < 9; ++segment) {
        const std::string text = tree.get(iscsi + "VPD/VPDData" + std::to_string(segment));
        // The data is 1024 bytes, or 2048 hexadecimal digits: eight segments of 254 and a last one
        // of 2048 - 8 * 254 = 16. As 254 is even, no byte is split between two segments.
        EXPECT_EQ(text.size(), segment < 8 ? 254U : 16U);
        whole += text;
    }
    for (unsigned offset = 0; offset < 1024; ++offset) {
        ASSERT_EQ(whole.substr(offset * 2, 2), sim::printed("%02x", offset & 0xFF));
    }
}

TEST_F(StartAttributes, EachChipIsAskedForItsVpdInItsOwnWay) {
    const auto vpd_requests = [this](sim::Chip chip) {
        adapter().chip = chip;
        publish();
        // The stop comes before the history is cleared, so that whatever it sends is not counted
        // with the requests of the start that follows.
        stop();
        clear_history();
        try_start();
        std::vector<std::string> sent;
        for (const sim::Request& request : requests(1, 91)) {
            // A request is told by its version and the first three bytes of its payload, which are
            // six hexadecimal digits.
            sent.push_back(sim::printed("v%u %s", request.version, request.payload.hex().substr(0, 6).c_str()));
        }
        return sent;
    };
    boot("vx3");
    EXPECT_THAT(vpd_requests(sim::Chip::vx3), ElementsAre("v0 020001", "v0 030001", "v0 000000", "v0 010000"));
    EXPECT_THAT(vpd_requests(sim::Chip::vx2), ElementsAre("v0 020001", "v0 030001", "v0 020000", "v0 030000"));
    adapter().state<sim::Profiles>().has_profile_commands = false;
    // The failure holds for one request of version 1. The expected list shows the effect: the
    // first read is refused, is followed by one of version 0, and the later reads use version 1
    // again.
    fail(1, 91, sim::kFailed).version(1).once();
    EXPECT_THAT(vpd_requests(sim::Chip::pellion),
                ElementsAre("v1 000000", "v0 020001", "v1 000000", "v1 000000", "v1 000000"));
}

struct VirtualMachine : SimulatedHost, testing::WithParamInterface<const char*> {};

TEST_P(VirtualMachine, IsToldByARefusalOrTheInterfaceRegisterButNotByAFailure) {
    boot(GetParam());
    // Both requests fail in the plain way, which says nothing about the function. Were that taken
    // for a refusal, a physical function would be shown as a virtual one.
    fail(1, 72, sim::kFailed);
    fail(11, 21, sim::kFailed);
    start();
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/IsVF"), "False");

    // This takes back the failures above, so that the second start gets the simulated firmware's
    // own answers.
    behave();
    for (sim::Function* function : adapter().functions_of(sim::Protocol::nic)) function->is_virtual = true;
    publish();
    restart();
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA0/IsVF"), "True");
}

// The prefix is empty and the parameter itself serves as the name, so a test is called by its
// chip, such as "pellion".
INSTANTIATE_TEST_SUITE_P(, VirtualMachine, testing::Values("vx3", "pellion", "zephrin"),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace voka::test
