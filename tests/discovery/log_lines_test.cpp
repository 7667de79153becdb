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
    const std::string portal_line = "Tarvex0,iSCSIPhysicalHBA0" + std::string(13, ',');
    sim::write_file("/etc/opt/voka/savetgt.txt", "Tarvex0,iSCSIPhysicalHBA0,LogicalHBA0" + std::string(15, ',') + "\n");
    sim::write_file("/etc/opt/voka/savestp.txt", portal_line + "\n");
    patch_driver_report("eth1", [](sim::DriverReport& report) { report.bus_info.clear(); });
    fail(1, 32, sim::kFailed).where([](const sim::Request& request) {
        return &request.function() == &adapter(1).iscsi(1);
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
    for (const std::string& entry : expected) EXPECT_THAT(log, Contains(entry));
    for (const char* absent : {"VOKA_config_dir_permssions:File /etc/opt/voka/savetgt.txt found.",
                               "VOKA_config_dir_permssions:File /etc/opt/voka/intr_logopts.txt found.",
                               "ERROR:VOKA_get_interface_names:cmd = SIOCETHTOOL ETHTOOL_GDRVINFO lo"}) {
        EXPECT_THAT(log, Not(Contains(absent)));
    }
}

}  // namespace
}  // namespace voka::test
