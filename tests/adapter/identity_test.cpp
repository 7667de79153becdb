// An adapter's identity, versions and health.

#include <gmock/gmock.h>

#include <functional>

#include "sim/firmware/additional_attributes.hpp"
#include "sim/firmware/attributes.hpp"
#include "sim/firmware/fru.hpp"
#include "sim/firmware/oem.hpp"
#include "sim/tools/self_test.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using namespace std::string_literals;
using testing::IsEmpty;
using testing::SizeIs;

using Identity = SimulatedHost;

TEST_F(Identity, TheCimViewFollowsTheNicFunctions) {
    // Changes to the machine take effect when it is published, so the NIC functions are removed
    // between boot and start.
    for (sim::Function* nic : boot("full").adapter(1).functions_of(sim::Protocol::nic)) nic->present = false;
    publish();
    start();
    EXPECT_EQ(tree.get("Tarvex0/NICCIM/PortControllerName"), "Quenmar Tessara at 0x4:0x0");
    EXPECT_EQ(tree.get("Tarvex0/NICCIM/ControllerType"), "Ethernet");
    EXPECT_EQ(tree.get("Tarvex0/NICCIM/ProtocolSupported"), "IEEE P802.3ae");
    EXPECT_EQ(tree.get("Tarvex0/NICCIM/MaxSupportedController"), "6");

    // Without a NIC function the CIM texts read N/A and the count is 0, while the three properties
    // after them report an error.
    for (const char* name : {"PortControllerName", "ControllerType", "ProtocolSupported"}) {
        EXPECT_EQ(tree.get("Tarvex1/NICCIM/"s + name), "N/A");
    }
    EXPECT_EQ(tree.get("Tarvex1/NICCIM/MaxSupportedController"), "0");
    for (const char* name : {"ControllerStatus", "Fleetsight", "AdvancedMode"}) {
        EXPECT_EQ(tree.try_get("Tarvex1/"s + name), failed(1)) << name;
    }
    // The iSCSI functions of the same adapter are still in the tree and readable.
    EXPECT_EQ(tree.get("Tarvex1/iSCSIPhysicalHBA0/PCI/DomainNumber"), "0x0000");
}

// A Zephrin's running profile and port speed are reached through a NIC function.
TEST_F(Identity, AZephrinWithoutNicFunctionSaysWhatItCannotReachWithoutOne) {
    for (sim::Function* nic : boot("zephrin").adapter().functions_of(sim::Protocol::nic)) nic->present = false;
    publish();
    start();
    // Both a read and an action are tried, and both end with status 1.
    EXPECT_EQ(tree.try_get("Tarvex0/ProfileManagement/ActiveProfile/Port0/Function0/SRIOVState"), failed(1));
    EXPECT_EQ(tree.run("Tarvex0/PortDiscoveryAndConfiguration0/SetPortSpeed", {{"Mode", "Default"}}), failed(1));
}

TEST_F(Identity, OnlyTheVersionOnFlashIsReadAgain) {
    start("full");
    // The versions change after the start, so a property that still shows the old one is answering
    // from what was read then.
    adapter(1).flash_version = adapter(2).flash_version = "13.0.1.0";
    adapter(1).state<sim::ControllerAttributes>().bios_version = "13.0.2.0";

    // Must come before the version on flash is read for Tarvex1, since that read renews the BIOS
    // version too.
    EXPECT_EQ(tree.get("Tarvex1/BIOSVersion"), "12.0.1110.0");
    EXPECT_EQ(tree.get("Tarvex2/FirmwareVersionOnFlash"), "13.0.1.0");  // from the NIC driver
    EXPECT_THAT(requests(), IsEmpty());
    EXPECT_EQ(tree.get("Tarvex1/FirmwareVersionOnFlash"), "13.0.1.0");
    EXPECT_EQ(tree.get("Tarvex1/BIOSVersion"), "13.0.2.0");

    // The sources are failed together to show which adapter uses which: Tarvex1 reports 109 from
    // the command, Tarvex2 reports 1 from the driver.
    fail(1, 32, sim::kFailed);
    fail_driver_report("*");
    EXPECT_EQ(tree.try_get("Tarvex1/FirmwareVersionOnFlash"), failed(109));
    EXPECT_EQ(tree.try_get("Tarvex2/FirmwareVersionOnFlash"), failed(1));
}

TEST_F(Identity, APellionIsAskedEveryTime) {
    start("pellion");
    // Changed after the start and read without a restart, which would show old values if the
    // answers were kept.
    adapter().state<sim::ControllerAttributes>().status = 4;
    // Exactly 16 characters, which must come back whole.
    adapter().state<sim::AdditionalAttributes>().ipl_file_name = "SIXTEEN-LETTERS!";
    EXPECT_EQ(tree.get("Tarvex0/FirmwareStatus"), "Unknown");
    EXPECT_EQ(tree.get("Tarvex0/IPLFileName"), "SIXTEEN-LETTERS!");
    EXPECT_EQ(tree.get("Tarvex0/PHYFirmwareVersion"), "N/A");
    EXPECT_EQ(tree.get("Tarvex0/PHYConfigurationId"), "N/A");
    EXPECT_EQ(tree.get("Tarvex0/ControllerStatus"), "N/A");

    fail(1, 121, sim::kFailed);
    EXPECT_EQ(tree.try_get("Tarvex0/UEFINICVersion"), failed(192));
}

TEST_F(Identity, APellionWithoutIscsiAsksTheNicDriverForItsFirmwareAlone) {
    for (sim::Function* iscsi : boot("pellion").adapter().functions_of(sim::Protocol::iscsi)) iscsi->present = false;
    publish();
    start();
    // Read before the flash version changes, to be compared at the end with what the property
    // still shows.
    const std::string bios = tree.get("Tarvex0/BIOSVersion");
    adapter().flash_version = "13.0.1.0";
    // Refusing 1/32 proves the point twice: the new version arrives all the same, and the list of
    // such requests stays empty.
    fail(1, 32, sim::kFailed);
    EXPECT_EQ(tree.get("Tarvex0/FirmwareVersionOnFlash"), "13.0.1.0");
    // These properties have nothing new to offer, but they keep their earlier values and report no
    // error.
    for (const char* name : {"BIOSVersion", "BootCodeVersion", "FirmwareStatus"}) {
        EXPECT_EQ(tree.try_get("Tarvex0/"s + name), succeeded()) << name;
    }
    EXPECT_EQ(tree.get("Tarvex0/BIOSVersion"), bios);
    EXPECT_THAT(requests(1, 32), IsEmpty());
}

TEST_F(Identity, EachBootCodeShowsItsOwnVersion) {
    start("zephrin");
    // The versions differ from one another, so two properties that were swapped would be noticed.
    const std::pair<const char*, const char*> versions[] = {
        {"FCoEUniversalVersion", "12.0.1101.0"}, {"FCoEx86BIOSVersion", "12.0.1102.0"},
        {"FCoEEFIVersion", "12.0.1103.0"},       {"FCoEFCODEVersion", "12.0.1104.0"},
        {"UEFIBIOSVersion", "12.0.1105.0"},      {"UEFINICVersion", "12.0.1106.0"},
        {"UEFIFCODEVersion", "12.0.1107.0"},     {"UEFISCSIVersion", "12.0.1108.0"},
        {"PXEBIOSVersion", "12.0.1110.0"},       {"PHYFirmwareVersion", "1.69.4"},
        {"PHYConfigurationId", "0x5A3C"},        {"IPLFileName", "TSR2PA01"},
    };
    for (const auto& [name, version] : versions) EXPECT_EQ(tree.get("Tarvex0/"s + name), version) << name;
    // The values were read during the start; the gets above sent no command.
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(Identity, AnUnnamedIplFileIsNamedAfterItsNumber) {
    // The name is built from the number in decimal and the second value in hex: 256 and 0x1a give
    // IPL2561A. Which numbers get a name depends on the chip, so 113 counts on a VX3 alone, and
    // 293 is the last one tested that a Zephrin names.
    const struct {
        std::uint16_t number;
        const char* zephrin;
        const char* vx3;
    } cases[] = {{0, "N/A", "N/A"},        {113, "N/A", "IPL1131A"}, {114, "N/A", "N/A"},
                 {256, "IPL2561A", "N/A"}, {293, "IPL2931A", "N/A"}, {294, "N/A", "N/A"}};
    start("full");
    for (const auto& one : cases) {
        // The adapters get the same number, so one restart serves both columns. The restart is
        // needed because the name is not read again by a get.
        for (sim::Adapter& each : host().adapters) each.state<sim::AdditionalAttributes>() = {one.number, 0x1a, ""};
        restart();
        EXPECT_EQ(tree.get("Tarvex0/IPLFileName"), one.zephrin) << one.number;
        EXPECT_EQ(tree.get("Tarvex1/IPLFileName"), one.vx3) << one.number;
    }
}

TEST_F(Identity, OemSerialNumbersMixLettersAndBytes) {
    auto& oem = boot("vx3").adapter().state<sim::OemAttributes>();
    // The s suffix keeps the zero byte in the middle, at which a plain C string would end. Of the
    // 12 bytes the first two are shown as letters and the other ten as two hex digits each, 22
    // characters in all.
    oem.maker_serial = "QM\x01\x02\x00\x04\x05\x06\x07\x08\x09\xfa"s;
    oem.oem_serial = std::string(24, 'S');
    oem.personality_management = 0x1f;
    start();
    EXPECT_EQ(tree.get("Tarvex0/OEM/QuenmarSerialNumber"), "QM010200040506070809fa");
    EXPECT_EQ(tree.get("Tarvex0/OEM/OEMSerialNumber"), oem.oem_serial);
    // The word is padded to eight digits, so 0x1f is shown as 0x0000001f.
    EXPECT_EQ(tree.get("Tarvex0/OEM/PersonalityManagementWord"), "0x0000001f");
}

TEST_F(Identity, APellionsSerialNumbersEndAtErasedFlash) {
    // In the first row the maker's number shows two letters and four bytes, so the seventh byte,
    // 05, is left out. The byte f4 must print as two digits although its top bit is set. The OEM
    // number stops at the first ff, and a single letter is too little to be shown.
    const struct {
        std::string maker, oem, maker_shown, oem_shown;
    } cases[] = {
        {"QM\x01\x02\x03\xf4\x05", "AB12\xff\xff", "QM010203f4", "AB12"},
        {"\xff\xff", "\xff\xff", "N/A", "N/A"},
        {"", "A", "N/A", "N/A"},
    };
    start("pellion");
    for (const auto& one : cases) {
        adapter().state<sim::OemAttributes>().maker_serial = one.maker;
        adapter().state<sim::OemAttributes>().oem_serial = one.oem;
        restart();
        EXPECT_EQ(tree.get("Tarvex0/OEM/QuenmarSerialNumber"), one.maker_shown);
        EXPECT_EQ(tree.get("Tarvex0/OEM/OEMSerialNumber"), one.oem_shown);
    }
}

TEST_F(Identity, TemperatureAndFleetManagement) {
    start("full");
    EXPECT_EQ(tree.get("Tarvex0/TarvexOnDieTemperature"), "54");
    // The highest value a byte can hold is a temperature like others, whereas 0 stands for none
    // and reads N/A.
    adapter(1).state<sim::AdditionalAttributes>().temperature = 255;
    adapter(2).state<sim::AdditionalAttributes>().temperature = 0;
    EXPECT_EQ(tree.get("Tarvex1/TarvexOnDieTemperature"), "255");
    EXPECT_EQ(tree.get("Tarvex2/TarvexOnDieTemperature"), "N/A");

    adapter(1).state<sim::OemAttributes>().fleet_managed = true;
    EXPECT_EQ(tree.get("Tarvex0/Fleetsight"), "Disabled");
    EXPECT_EQ(tree.get("Tarvex1/Fleetsight"), "Enabled");
    // The request is 16 bytes long: 0x14 and 15 zero bytes.
    EXPECT_EQ(last_request(1, 191).payload.hex(), "14" + std::string(30, '0'));
    // Tarvex2 has no such state to show, which is not an error.
    EXPECT_EQ(tree.get("Tarvex2/Fleetsight"), "N/A");

    // Both properties meet the same refusal but report it differently: the temperature returns 213
    // with status 192, Fleetsight a plain failure with 340.
    fail_any(sim::kFailed, sim::kInvalidOpcode);
    EXPECT_EQ(tree.try_get("Tarvex0/TarvexOnDieTemperature"), returned(213, 192));
    EXPECT_EQ(tree.try_get("Tarvex0/Fleetsight"), failed(340));
}

TEST_F(Identity, TheSelfTestComesBeforeAnyCommand) {
    start("full");
    // An error of -5 makes the self-test run a second time; the other two are final after one run.
    // In each case the adapter is declared dead before a command is sent.
    const struct {
        int error;
        std::size_t runs;
    } cases[] = {{-1, 1}, {-5, 2}, {-16, 1}};
    for (const auto& [error, runs] : cases) {
        // Runs are counted per case, so those of the case before must go.
        clear_history();
        adapter(1).state<sim::SelfTest>().error = error;
        EXPECT_EQ(tree.get("Tarvex1/ControllerStatus"), "Dead");
        EXPECT_THAT(tool_runs("ethtool -t eth6 online"), SizeIs(runs));
        EXPECT_THAT(requests(), IsEmpty());
    }

    // Two cases have to be told apart here: a failed link test lets the status go on to the
    // firmware, an error of the test itself does not.
    adapter(0).port(0).link_up = false;  // fails the self-test, but is no death
    EXPECT_EQ(tree.get("Tarvex0/ControllerStatus"), "Alive");
    // The firmware's own state is byte 2 of the answer: 1 is dead, and 2 leaves the status
    // unknown. The first pair fixes the type to which the second is converted.
    for (const auto& [state, text] : {std::pair{1, "Dead"}, {2, "N/A"}}) {
        patch(11, 21, [byte = state](sim::Request& request) { request.answer.put_u8(2, byte); }).once();
        EXPECT_EQ(tree.get("Tarvex0/ControllerStatus"), text);
    }
    fail(11, 21, sim::kFailed);
    EXPECT_EQ(tree.try_get("Tarvex0/ControllerStatus"), failed(265));
}

TEST_F(Identity, ThePciExpressLinkIsTheHosts) {
    start("full");
    EXPECT_EQ(tree.get("Tarvex0/PCIExpressBusWidth"), "x8");
    EXPECT_EQ(tree.get("Tarvex2/PCIExpressLinkSpeed"), "8GT/s");
    // Replaces what lspci prints for the device of Tarvex2, to show that a line without a number
    // for the speed becomes N/A.
    tool_prints("lspci -s 0000:06:00.0 -vvv", "\t\tLnkSta:\tSpeed unknown, Width x0\n");
    EXPECT_EQ(tree.get("Tarvex2/PCIExpressLinkSpeed"), "N/A");
}

TEST_F(Identity, TheFruEepromIsReadInTwoBlocks) {
    start("zephrin");
    sim::Image& eeprom = adapter().state<sim::Fru>().eeprom;
    // Adding the number of the 256-byte page shifts the pattern from page to page. Byte 0 is 10,
    // byte 256 is 11 and byte 1024 is 14, so data taken from the wrong block would not match.
    for (std::size_t at = 0; at < eeprom.size(); ++at) eeprom.put_u8(at, at + at / 256 + 10);
    const std::string hex = eeprom.hex();

    // A property holds 127 bytes, or 254 digits. This first get reads both blocks, and the three
    // that follow use what it has left.
    EXPECT_EQ(tree.get("Tarvex0/FRUVPD/FRUVPDData0"), hex.substr(0, 254));
    // Eight properties cover 1016 bytes, so this one gets the 8 bytes that remain of the first
    // block, and the next starts at byte 1024.
    EXPECT_EQ(tree.get("Tarvex0/FRUVPD/FRUVPDData8"), hex.substr(2 * 1016, 16));
    EXPECT_EQ(tree.get("Tarvex0/FRUVPD/FRUVPDData9"), hex.substr(2 * 1024, 254));
    // The last property starts at byte 1151 and shows 255 digits, one more than the others.
    EXPECT_EQ(tree.get("Tarvex0/FRUVPD/FRUVPDData10"), hex.substr(2 * (1024 + 127), 255));
    EXPECT_THAT(requests(19, 3), SizeIs(2));

    // The first block is still delivered; losing the second fails the whole read, including a
    // property that lies in the first block.
    fail(19, 3, sim::kFailed).nth(2);
    EXPECT_EQ(tree.try_get("Tarvex0/FRUVPD/FRUVPDData0"), failed(116));
    EXPECT_THAT(log_text(), testing::HasSubstr("Reading Block One Data Failed."));
}

TEST_F(Identity, AnFfvNameIsSentWithNothingBehindIt) {
    start("full");
    // The suffix makes the string carry the text behind the zero byte. It must be cut there,
    // before the name goes to the firmware.
    EXPECT_EQ(tree.set("Tarvex0/FFVName", "abcde\0secret"s), succeeded());
    // The payload has 36 bytes: 4 in front and 32 for the name, padded with zeros. The second byte
    // says 0x20, the size of the field and not the 5 letters used.
    EXPECT_EQ(last_request(19, 2).payload.hex(), "012000006162636465" + std::string(54, '0'));
    EXPECT_EQ(tree.get("Tarvex0/FFVName"), "abcde");

    const std::string longest(32, 'x');
    EXPECT_EQ(tree.set("Tarvex0/FFVName", longest), succeeded());
    // The length in the answer is obeyed up to the 32 bytes of the field: 40 still shows 32
    // letters, 3 shows three.
    for (const auto& [length, shown] : {std::pair{40, longest}, {3, "xxx"}}) {
        patch(19, 2, [byte = length](sim::Request& request) { request.answer.put_u8(1, byte); }).once();
        EXPECT_EQ(tree.get("Tarvex0/FFVName"), shown);
    }

    // An adapter without this name reads N/A but refuses to set it with a status. The same split
    // holds below, when the firmware says that the command is not supported.
    EXPECT_EQ(tree.get("Tarvex1/FFVName"), "N/A");
    EXPECT_EQ(tree.set("Tarvex1/FFVName", "abcde"), failed(298));
    fail(19, 2, sim::kNotSupported);
    EXPECT_EQ(tree.try_get("Tarvex0/FFVName").value, "N/A");
    EXPECT_EQ(tree.set("Tarvex0/FFVName", "abcde").result, 1);
}

TEST_F(Identity, AFirmwareRefusalSaysWhy) {
    start("full");
    const std::string vepa = "Tarvex0/NICPhysicalHBA1/VEPAState";
    // The calls are stored as functions because each may run only after its refusal has been
    // installed. The names in the first column identify the row when a check fails.
    const struct {
        const char* what;
        unsigned subsystem;
        unsigned opcode;
        unsigned additional;
        std::function<Outcome()> call;
        int status;
    } cases[] = {
        {"FFV name read", 19, 2, 0, [&] { return tree.try_get("Tarvex0/FFVName"); }, 116},
        {"FFV name write", 19, 2, 0, [&] { return tree.set("Tarvex0/FFVName", "abcde"); }, 116},
        {"NC-SI version read", 1, 32, 0, [&] { return tree.try_get("Tarvex1/NCSI/NCSIVersion"); }, 116},
        {"VEPA read", 1, 152, 0, [&] { return tree.try_get(vepa); }, 116},
        {"VEPA write", 1, 153, 0, [&] { return tree.set(vepa, "Enabled"); }, 116},
        {"running SR-IOV state read", 1, 164, sim::kInvalidOpcode,
         [&] { return tree.try_get("Tarvex0/ProfileManagement/ActiveProfile/Port0/Function0/SRIOVState"); }, 213},
    };
    // Each refusal is used up by its own call, so a row does not disturb the next. In the last row
    // the additional status turns the result into 213.
    for (const auto& one : cases) {
        fail(one.subsystem, one.opcode, sim::kFailed, one.additional).once();
        EXPECT_EQ(one.call(), failed(one.status)) << one.what;
    }
}

TEST_F(Identity, AVirtualFunctionChangesNothing) {
    start("vm");
    const std::string nic = "Tarvex0/NICPhysicalHBA0/";
    const std::string boot = nic + "NetworkBootConfiguration/";
    // These paths are refused with 256 and still leave N/A as their value.
    for (const std::string& path :
         {"Tarvex0/FRUVPD/FRUVPDData0"s, "Tarvex0/NCSI/NCSIVersion"s, nic + "VEPAState", nic + "MaxBitsPerSecond",
          nic + "vNIC/vNICName", nic + "vNIC/MinBandwidth", boot + "NetworkBootState"}) {
        const Outcome outcome = tree.try_get(path);
        EXPECT_EQ(outcome, failed(256)) << path;
        EXPECT_EQ(outcome.value, "N/A") << path;
    }
    EXPECT_EQ(tree.try_get("Tarvex0/ControllerStatus"), failed(256));
    EXPECT_EQ(tree.get("Tarvex0/OEM/OEMSerialNumber"), "N/A");
    EXPECT_EQ(tree.set("Tarvex0/FFVName", "abcde"), failed(256));
    EXPECT_EQ(tree.set(nic + "VEPAState", "Enabled"), failed(256));
    EXPECT_EQ(tree.set(boot + "VolatileMACAddress", "02-00-00-00-00-01"), failed(256));
    EXPECT_EQ(tree.run(boot + "ConfigureVLAN", {{"VLANId", "5"}}), failed(256));
    // This action ends with a status of its own, 272, where the other writes and actions give 256.
    EXPECT_EQ(tree.run(boot + "SetNetworkBoot", {{"NetworkBootState", "Disabled"}}), failed(272));
    EXPECT_EQ(tree.run(nic + "EraseNICConfiguration"), failed(256));
    EXPECT_EQ(tree.run("Tarvex0/EraseAllConfiguration"), failed(256));
    // Covers the reads, writes and actions above together. It has to stand before the next loop,
    // whose reads do send commands.
    EXPECT_THAT(requests(), IsEmpty());

    // These ask the firmware, which refuses.
    for (const std::string& path : {"Tarvex0/Fleetsight"s, "Tarvex0/FFVName"s, "Tarvex0/NCSI/NCSISupport"s,
                                    boot + "VLANId", boot + "VolatileMACAddress"}) {
        const Outcome outcome = tree.try_get(path);
        // The status may differ from path to path, so the check asks just for some failure and for
        // N/A as the value.
        EXPECT_NE(outcome.result, 0) << path;
        EXPECT_EQ(outcome.value, "N/A") << path;
    }
}

}  // namespace
}  // namespace voka::test
