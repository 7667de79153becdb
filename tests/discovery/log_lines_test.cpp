// What a start writes into the log, level by level.

#include <gmock/gmock.h>

#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::Contains;
using testing::Not;

using StartLog = SimulatedHost;

TEST_F(StartLog, NamesTheRoutinesAndFilesOfEachStep) {
    boot("full");
    sim::write_file("/etc/opt/voka/libvoka.conf", "VOKALogLevel 6\n");
    // One comma in the name and 13 more make 15 fields, a complete line for this file, so it is
    // kept and logged as found.
    const std::string portal_line = "Tarvex0,iSCSIPhysicalHBA0" + std::string(13, ',');
    // Two commas and 15 more make 18 fields, one fewer than a saved target needs. The log tells
    // this as 17 tokens, and the file is deleted.
    sim::write_file("/etc/opt/voka/savetgt.txt", "Tarvex0,iSCSIPhysicalHBA0,LogicalHBA0" + std::string(15, ',') + "\n");
    sim::write_file("/etc/opt/voka/savestp.txt", portal_line + "\n");
    // Without a bus eth1 does not count as a function, so nine of the host's ten NIC functions are
    // left for the entry with nic_valid_hba.
    patch_driver_report("eth1", [](sim::DriverReport& report) { report.bus_info.clear(); });
    // The iSCSI functions are counted through all adapters: the first adapter has numbers 0 and 1,
    // so the second function of the next adapter is the "i = 3" of the error expected below.
    fail(1, 32, sim::kFailed).where([](const sim::Request& request) {
        return &request.function() == &adapter(1).iscsi(1) || &request.function() == &adapter(1).nic(1);
    });
    ASSERT_EQ(try_start().result, 0);
    tree.get("VOKADebugLevel");  // at the start the file is read before its level holds

    const auto log = log_entries();
    const std::vector<std::string> expected = {
        "VOKA_file_open: opening /etc/opt/voka/libvoka.conf in r mode",
        "VOKA_file_open: opening /etc/opt/voka/savetgt.txt in r mode",
        "ERROR:VOKA_check_for_corrupted_database:tokens = 17, /etc/opt/voka/savetgt.txt corrupted. "
        "So deleting it.",
        "VOKA_config_dir_permssions:File /etc/opt/voka/savestp.txt found.",
        "VOKAServiceVersion   = 12.6.168.0",
        "VOKAHierarchyVersion = 10.6",
        "os_get_port_instances:valid_hba = 4",
        "os_get_nic_port_instances:VOKA_NIC_INBOX_DRIVER_LOADED = 0",
        "ERROR:VOKA_get_interface_names:cmd = SIOCETHTOOL ETHTOOL_GDRVINFO eth0",
        "VOKA_check_valid_interface:cmd = SIOCETHTOOL ETHTOOL_GDRVINFO eth0",
        "INFO:VOKA_check_valid_interface:strlen(buf) is zero",
        "backend_init:nic_valid_hba = 9",
        "ERROR:VOKA_enumerate_iscsi_functions:VOKA_get_cntr_attribs failed for i = 3.",
        "VOKA_get_iscsi_node_info:Adapter node not found.",
        "VOKA_enumerate_iscsi_functions:initialized controller 0",
        "VOKA_enumerate_iscsi_functions:initialized iSCSI PHBA 1",
        "VOKA_get_iscsi_node_info:bus = 0x4,device = 0x0,function = 0x2 serial_number = " + adapter(0).serial,
        "VOKA_get_iscsi_node_info:0x4:0x0 belongs to adapter Tarvex0.",
        "VOKA_enumerate_nic_domain:domain_number = 0",
        "VOKA_get_nic_node_info:bus_prop = 0x4,dev_prop = 0x0,serial_number = " + adapter(0).serial,
        "VOKA_enumerate_nic_functions:initialized NIC PHBA 0",
        "VOKA_enumerate_nic_functions:vx_type = 5.",
        "VOKA_get_nic_logicalhba:buf = 2 Count = 2",
    };
    // Each entry has to match as a whole, but may stand anywhere in the log; the order of some
    // steps is checked by the next test.
    for (const std::string& entry : expected) EXPECT_THAT(log, Contains(entry));
    // A NIC function that the firmware does not describe is placed, and then shown, where its driver says.
    const std::string placed = "VOKA_get_pci_bdf:cmd = SIOCETHTOOL ETHTOOL_GDRVINFO " + adapter(1).nic(1).interface;
    EXPECT_EQ(std::ranges::count(log, placed), 2);
    // The total for all interfaces is the same two, so no function that the firmware describes was
    // looked up in this way.
    EXPECT_EQ(
        std::ranges::count_if(log, [](const std::string& entry) { return entry.starts_with("VOKA_get_pci_bdf:cmd"); }),
        2);
    // The target file was deleted as corrupted and the options file was not written at all, so
    // neither may be logged as found. The loopback interface must be passed over before any driver
    // is asked about it.
    for (const char* absent : {"VOKA_config_dir_permssions:File /etc/opt/voka/savetgt.txt found.",
                               "VOKA_config_dir_permssions:File /etc/opt/voka/intr_logopts.txt found.",
                               "ERROR:VOKA_get_interface_names:cmd = SIOCETHTOOL ETHTOOL_GDRVINFO lo"}) {
        EXPECT_THAT(log, Not(Contains(absent)));
    }
}

TEST_F(StartLog, CountsTheVirtualFunctionsOfANicFunctionOnceItsGroupIsFilled) {
    boot("full");
    sim::write_file("/etc/opt/voka/libvoka.conf", "VOKALogLevel 6\n");
    start();

    const auto log = log_entries();
    // An entry that is missing gets the length of the log as its position.
    const auto position = [&](std::string_view entry) { return std::ranges::find(log, entry) - log.begin(); };
    const auto counted = position("VOKA_get_nic_logicalhba:buf = 2 Count = 2");
    // This makes sure that the entry exists. It also guards the loop below, since a missing
    // earlier entry has a position past this one and fails the comparison.
    ASSERT_LT(counted, std::ssize(log));
    for (const char* earlier :
         {"VOKA_get_nic_node_info:0x4:0x0 belongs to adapter Tarvex0.",
          "VOKA_enumerate_nic_functions:initialized NIC PHBA 0", "VOKA_enumerate_nic_functions:vx_type = 5."}) {
        EXPECT_LT(position(earlier), counted) << earlier;
    }
}

struct Told {
    const char* host;
    std::string line;
    int count;
};

// GoogleTest prints the parameter of a failed test with this, so the host and the line are
// readable in the message.
std::ostream& operator<<(std::ostream& stream, const Told& told) {
    return stream << told.host << ": " << told.line;
}

// The driver modes last as long as the process, so each host has a test of its own.
struct ToldLog : SimulatedHost, testing::WithParamInterface<Told> {};

TEST_P(ToldLog, NamesTheRequestOrScanThatTellsWhatACommandOfOlderVersionsTold) {
    boot(GetParam().host);
    sim::write_file("/etc/opt/voka/libvoka.conf", "VOKALogLevel 6\n");
    start();
    // The count is compared exactly, so a 0 in the table demands that the line is absent on that
    // host.
    EXPECT_EQ(std::ranges::count(log_entries(), GetParam().line), GetParam().count);
}

// The tests are named by their index because the lines contain spaces and colons, which a test
// name may not have.
INSTANTIATE_TEST_SUITE_P(
    , ToldLog,
    testing::Values(
        // Each pair of vendor and iSCSI device identifier is looked for in the one scan of the bus.
        Told{"inbox", "VOKA_get_all_iscsi_devices: cmd = pci_scan_bus 7a11:0520", 1},
        Told{"inbox", "VOKA_get_all_iscsi_devices: cmd = pci_scan_bus 7a12:0620", 1},
        Told{"zephrin", "VOKA_get_all_iscsi_devices: cmd = pci_scan_bus 7a11:0520", 0},
        // A Pellion tells a virtual function by a register of the function at the address that its driver told.
        Told{"pellion", "VOKA_check_for_vm:cmd = SIOCETHTOOL ETHTOOL_GDRVINFO eth3", 1},
        Told{"zephrin", "VOKA_check_for_vm:cmd = SIOCETHTOOL ETHTOOL_GDRVINFO eth0", 0}),
    [](const auto& test) { return std::to_string(test.index); });

}  // namespace
}  // namespace voka::test
