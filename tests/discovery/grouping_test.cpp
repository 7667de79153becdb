// Which functions are shown, and below which adapter.

#include <gmock/gmock.h>

#include <cerrno>
#include <functional>

#include "sim/firmware/oem.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::SizeIs;

struct Grouping : SimulatedHost {
    /// Each adapter's functions: "I" for an iSCSI function, and the name of an interface.
    std::vector<std::string> layout() const {
        std::vector<std::string> adapters;
        for (const int number : tree.instances("Tarvex")) {
            const std::string path = "Tarvex" + std::to_string(number);
            // One "I" stands for each iSCSI function, and each interface name below brings its own
            // leading space. An adapter with two of both reads "II eth0 eth1", and one without
            // iSCSI functions begins with a space.
            std::string functions(tree.instances(path + "/iSCSIPhysicalHBA").size(), 'I');
            for (const int nic : tree.instances(path + "/NICPhysicalHBA")) {
                functions += " " + tree.get(path + "/NICPhysicalHBA" + std::to_string(nic) + "/IfName");
            }
            adapters.push_back(functions);
        }
        return adapters;
    }

    /// A host with the maker's NIC driver and one adapter that has NIC functions only.
    sim::Adapter& boot_with_nics(sim::Chip chip, unsigned count) {
        // The host starts without adapters, so the first one added becomes Tarvex0 and its
        // interfaces begin at eth0.
        boot("empty").nic_driver = sim::NicDriver::maker;
        return add_nics(chip, count);
    }

    static sim::Adapter& add_nics(sim::Chip chip, unsigned count) {
        sim::Adapter& added = host().add_adapter(chip);
        for (unsigned number = 0; number < count; ++number) added.add_function(sim::Protocol::nic, number % 2);
        publish();
        return added;
    }

    static void fail_attributes_of(const sim::Function& function) {
        // The function is recognised by its address and captured by reference, so it has to stay
        // in place until the starts that ask about it are done.
        fail(1, 32, sim::kFailed).where([&function](const sim::Request& sent) {
            return &sent.function() == &function;
        });
    }
};

TEST_F(Grouping, TheSameBusAndSerialNumberInAnotherDomainIsAnotherAdapter) {
    const sim::Adapter& first = boot_with_nics(sim::Chip::vx3, 2);
    sim::Adapter& twin = add_nics(sim::Chip::vx3, 1);
    // The twin gets the first adapter's bus and serial number, which leaves the PCI domain as the
    // one thing that can keep the two apart.
    twin.bus = first.bus;
    twin.serial = first.serial;
    twin.pci_domain = 0x1a;
    publish();
    start();
    EXPECT_THAT(layout(), ElementsAre(" eth0 eth1", " eth2"));
    EXPECT_EQ(tree.get("Tarvex1/NICPhysicalHBA0/PCI/DomainNumber"), "0x001a");
}

TEST_F(Grouping, NicFunctionsJoinTheirIscsiFunctionsInAnyDomain) {
    // The iSCSI functions are placed first, and the NIC functions must then find their adapter
    // although it is not in domain 0.
    boot("vx3").adapter().pci_domain = 2;
    publish();
    start();
    EXPECT_THAT(layout(), ElementsAre("II eth0 eth1"));
}

TEST_F(Grouping, TheSerialNumberSpansDevicesAndWithoutOneTheDeviceDecides) {
    // A PCI device has at most eight functions, so the ninth lies on a second device. A real
    // serial number such as "QM1" holds both devices together, while "0" counts as none and leaves
    // one adapter for each device.
    sim::Adapter& wide = boot_with_nics(sim::Chip::zephrin, 9);
    for (const auto& [serial, adapters] : {std::pair{"QM1", 1U}, {"", 1U}, {"0", 2U}}) {
        wide.serial = serial;
        restart();
        EXPECT_THAT(layout(), SizeIs(adapters)) << serial;
    }
}

TEST_F(Grouping, APellionWithBlankOemDataHasNoSerialNumberButStaysOneAdapter) {
    auto& oem = boot_with_nics(sim::Chip::pellion, 2).state<sim::OemAttributes>();
    // The entry checked at the end is written only at a high log level, so the level is set before
    // the first of the starts below.
    sim::write_file("/etc/opt/voka/libvoka.conf", "VOKALogLevel 6\n");
    const struct {
        const char* makers;
        const char* oems;
        std::string shown;
    } cases[] = {
        {"QM", "OEM", adapter().serial}, {"", "OEM", "N/A"}, {"\xFF", "OEM", "N/A"},
        {"QM", "\xFF\xFF", "N/A"},       {"QM", "O", "N/A"},
    };
    // A serial number is shown only if both texts begin with two usable bytes; 0xFF or a null
    // there makes it "N/A". The last row is the one found in the log: 81 77 are the letters of
    // "QM", and 79 0 are "O" and the null after it.
    for (const auto& [makers, oems, shown] : cases) {
        oem.maker_serial = makers;
        oem.oem_serial = oems;
        restart();
        EXPECT_EQ(tree.get("Tarvex0/SerialNumber"), shown);
        EXPECT_THAT(layout(), ElementsAre(" eth0 eth1"));
    }
    // The first bytes of both serial numbers, as the last start read them.
    EXPECT_THAT(log_entries(), testing::Contains("VOKA_enumerate_nic_functions: 81 77 79 0 "));
}

TEST_F(Grouping, AFirstFunctionWithoutAttributesDoesNotSplitItsAdapter) {
    // The first function now brings no serial number of its own, and the second, which has one,
    // must still be put below the same adapter.
    fail_attributes_of(boot_with_nics(sim::Chip::vx3, 2).nic(0));
    start();
    EXPECT_THAT(layout(), ElementsAre(" eth0 eth1"));
}

TEST_F(Grouping, WithoutAttributesANicFunctionIsPlacedByTheHostAndAnIscsiFunctionLeftOut) {
    fail_attributes_of(boot("vx3").adapter().nic(1));
    // The iSCSI function has no such fallback: without attributes it is dropped, where the NIC
    // function is kept.
    fail_attributes_of(adapter().iscsi(0));
    start();
    EXPECT_THAT(layout(), ElementsAre("I eth0 eth1"));
    // The remaining iSCSI function is the adapter's second. It moves up to number 0 in the tree
    // but keeps its own PCI function, 0x3.
    EXPECT_EQ(tree.get("Tarvex0/iSCSIPhysicalHBA0/PCI/FunctionNumber"), "0x3");
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/PCI/BusNumber"), "0x4");
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/PCI/FunctionNumber"), "0x1");
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/PortNumber"), "1");
}

TEST_F(Grouping, AnAnswerThatNoAdapterGivesCountsAsNone) {
    const std::pair<const char*, std::function<void(sim::Image&)>> damages[] = {
        {"all ones, as from a vanished function", [](sim::Image& answer) { answer.fill(0, answer.size(), 0xff); }},
        {"a port past the last", [](sim::Image& answer) { answer.put_u8(447, 4); }},
        {"no PCI vendor", [](sim::Image& answer) { answer.put_u16(500, 0xffff); }},
    };
    boot("vx3");
    for (const auto& [damage, apply] : damages) {
        // Each of the two functions gets a patch of its own that spoils one answer. The pointer is
        // captured by value because it changes with the loop, while the damage is captured by
        // reference and lives in the array above.
        for (const sim::Function* function : {&adapter().nic(1), &adapter().iscsi(0)}) {
            patch(1, 32, [&apply](sim::Request& request) {
                apply(request.answer);
            }).where([function](const sim::Request& sent) {
                  return &sent.function() == function;
              }).once();
        }
        // The stop comes before the entries are counted, so that its own entries belong to the
        // part that is skipped below.
        stop();
        const auto earlier = log_entries().size();
        EXPECT_EQ(try_start(), returned(0, 109)) << damage;
        EXPECT_THAT(layout(), ElementsAre("I eth0 eth1")) << damage;
        // The vendor is left at its default because the answer was refused as a whole, even where
        // just one field was damaged. The function number and the port come from the host.
        EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/PCI/VendorID"), "0") << damage;
        EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/PCI/FunctionNumber"), "0x1") << damage;
        EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/PortNumber"), "1") << damage;
        // This start's entries alone: both functions' answers refused, the iSCSI function left out.
        const auto entries = log_entries();
        // The same error stands twice in the expected list because IsSupersetOf needs a separate
        // entry for each element: one for the NIC function and one for the iSCSI function.
        EXPECT_THAT(std::vector(entries.begin() + static_cast<std::ptrdiff_t>(earlier), entries.end()),
                    IsSupersetOf({"ERROR:VOKA_get_cntr_attribs: ioctl_fetch_controller_attribs failed with status = 1",
                                  "ERROR:VOKA_get_cntr_attribs: ioctl_fetch_controller_attribs failed with status = 1",
                                  "ERROR:VOKA_enumerate_iscsi_functions:VOKA_get_cntr_attribs failed for i = 0."}))
            << damage;
        // The patches are removed before the next damage, so that none left unused can reach a
        // later start.
        behave();
    }
}

TEST_F(Grouping, AMissingDeviceNodeLeavesNoGap) {
    // With the second iSCSI function gone, the next adapter's functions move up in the host's
    // list. They must still be found at their own bus, 0x5.
    boot("full").adapter().iscsi(1).present = false;
    publish();
    start();
    EXPECT_THAT(tree.instances("Tarvex0/iSCSIPhysicalHBA"), ElementsAre(0));
    EXPECT_EQ(tree.get("Tarvex1/iSCSIPhysicalHBA0/PCI/BusNumber"), "0x5");
}

TEST_F(Grouping, OnlyPhysicalFunctionsOfTheLoadedDriverWithPlainNamesCount) {
    sim::Adapter& card = boot_with_nics(sim::Chip::vx3, 0);
    // Seven functions are added and two remain. The first three go by their names, "other" by its
    // driver and "guest" by its PCI identity, while "vf0" and "a;b$(c)" count as ordinary names.
    for (const char* name : {"lom0", "sit0", "eth0.5", "vf0", "a;b$(c)", "other", "guest"}) {
        card.add_function(sim::Protocol::nic, 0).interface = name;
    }
    publish();
    patch_driver_report("other", [](sim::DriverReport& report) { report.driver = "rvnic2"; });
    // Number 6 is "guest", the seventh name. Its device identifier at offset 2 is set to 0xFFFF,
    // which is what an SR-IOV virtual function shows there. This has to follow publish(), which
    // writes the file that is changed here.
    sim::Image space(sim::read_file(card.nic(6).pci_directory() + "/config"));
    space.put_u16(2, 0xFFFF);
    sim::write_file(card.nic(6).pci_directory() + "/config", space.string());
    start();
    EXPECT_THAT(layout(), ElementsAre(" vf0 a;b$(c)"));
    EXPECT_THAT(tree.instances("Tarvex0/NICPhysicalHBA0/NICLogicalHBA"), IsEmpty());
}

// What the NIC driver answers about an interface decides whether it is a function, as ethtool's report did.
TEST_F(Grouping, AnInterfaceCountsOnlyWhenItsDriverSaysWhereItIs) {
    using Answer = std::function<void(sim::DriverReport&)>;
    struct Case {
        const char* what;
        Answer answer;
        bool shown;
    };
    const Case cases[] = {
        {"gone between listing and asking", [](sim::DriverReport& report) { report.error = ENODEV; }, false},
        {"a driver that cannot tell", [](sim::DriverReport& report) { report.error = EOPNOTSUPP; }, false},
        {"no bus", [](sim::DriverReport& report) { report.bus_info.clear(); }, false},
        {"no PCI bus", [](sim::DriverReport& report) { report.bus_info = "usb-0000:00:14.0-1"; }, false},
        {"a longer driver name", [](sim::DriverReport& report) { report.driver += std::string(40, 'x'); }, false},
        {"no version", [](sim::DriverReport& report) { report.version.clear(); }, true},
        {"a version that fills its field", [](sim::DriverReport& report) { report.version = std::string(40, '7'); },
         true},
    };
    boot("vx3");
    for (const Case& a_case : cases) {
        // The same change is applied to a local report and to the driver's answer, so the version
        // expected below is worked out from what the driver will say.
        sim::DriverReport report{.version = host().nic_driver_version};
        a_case.answer(report);
        patch_driver_report("eth1", a_case.answer);
        start();
        EXPECT_THAT(layout(), ElementsAre(a_case.shown ? "II eth0 eth1" : "II eth0")) << a_case.what;
        if (a_case.shown) {
            EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/PCI/BusNumber"), "0x4") << a_case.what;
            // The version field of ethtool's answer has 32 bytes, one of them for the null. A
            // version of 40 digits is therefore shown as its first 31.
            EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/Driver/DriverVersion"), report.version.substr(0, 31))
                << a_case.what;
        }
        stop();
        // Each case needs the driver's own answers back, or its change would add to that of the
        // case before.
        behave();
    }
}

}  // namespace
}  // namespace voka::test
