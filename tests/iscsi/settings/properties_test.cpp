#include "iscsi/settings/fixture.hpp"
#include "sim/firmware/boot_config.hpp"
#include "sim/firmware/initiator_settings.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

class InitiatorProperties : public InitiatorSettings {
protected:
    const std::string name = kLhba + "InitiatoriSCSIName/InitiatoriSCSIName";
    const std::string alias = kLhba + "InitiatoriSCSIName/InitiatorAlias";
    const std::string bytes = kLhba + "iSCSIQoS/MaxBytesPerSecond";
    const std::string ios = kLhba + "iSCSIQoS/MaxIosPerSecond";
    const std::string bios = kFunction + "iSCSIBIOSEnable";
    const std::string lun = kTarget + "LUN1/";
};

TEST_F(InitiatorProperties, NameAndAliasGoToEveryFunctionAndLeaveEachOtherAlone) {
    start("full");
    auto& last = adapter(1).iscsi(1).state<sim::Initiator>();
    last.alias = "own";
    EXPECT_EQ(tree.set(name, "IQN.2000-01.Test:Host"), succeeded());
    EXPECT_EQ(requests(6, 7).size(), 4U);
    EXPECT_EQ(last.name + " " + last.alias, "iqn.2000-01.test:host own");

    EXPECT_EQ(tree.set(alias, "Front End"), succeeded());
    EXPECT_EQ(last.name + " " + last.alias, "iqn.2000-01.test:host Front End");
    EXPECT_EQ(tree.get(name), "iqn.2000-01.test:host");
    EXPECT_EQ(tree.get(alias), "Front End");
    EXPECT_EQ(tree.set(name, "iqn.under_score"), failed(30));
}

TEST_F(InitiatorProperties, OnTheSoftwareRouteTheNameIsOpenIscsis) {
    start("open-iscsi");
    const std::string file = "/etc/iscsi/initiatorname.iscsi";
    sim::write_file(file, "#InitiatorName=iqn.example\nInitiatorName=iqn.software\n");
    EXPECT_EQ(tree.get(name), "iqn.software");
    EXPECT_EQ(tree.set(name, "iqn.New"), succeeded(320));
    EXPECT_EQ(sim::read_file(file), "#InitiatorName=iqn.example\nInitiatorName=iqn.new\n");

    sim::remove_path(file);
    EXPECT_EQ(tree.set(name, "iqn.other"), failed());
    EXPECT_EQ(tree.get(name), "iqn.new");
}

TEST_F(InitiatorProperties, EachQosLimitIsSetAloneAndInItsUnit) {
    start("vx3");
    auto& qos = adapter().iscsi().state<sim::IscsiQos>();
    EXPECT_EQ(tree.set(bytes, "5"), succeeded());
    EXPECT_EQ(tree.set(ios, "0x10"), succeeded());
    EXPECT_EQ(qos.bytes_per_second, 5120U);
    EXPECT_EQ(tree.get(ios), "16");
    qos.bytes_per_second = 2047;
    EXPECT_EQ(tree.get(bytes), "1");
}

TEST_F(InitiatorProperties, TheBiosSwitchKeepsTheRestOfItsRecordAndTheInitiatorStaysEnabled) {
    start("ryn");
    sim::Image& record = adapter().iscsi().state<sim::BootConfig>().record;
    record = sim::Image(sim::Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(tree.get(bios), "Yes");
    EXPECT_EQ(tree.set(bios, "no"), succeeded());
    EXPECT_EQ(record.hex(), "0002030405060708");
    EXPECT_EQ(tree.get(bios), "No");

    EXPECT_EQ(tree.set(kLhba + "Enabled", "false"), failed(47));
    EXPECT_EQ(tree.get(kLhba + "Enabled"), "True");
}

TEST_F(InitiatorProperties, ARefusalHasTheStatusOfItsCommand) {
    const std::string isns = kFunction + "iSNS/iSNSEnabled";
    const struct {
        unsigned subsystem, opcode;
        std::string property, value;
        int status;
    } cases[] = {
        {6, 6, name, "iqn.x", 110}, {6, 7, name, "iqn.x", 111}, {1, 27, bytes, "1", 114}, {1, 28, ios, "1", 115},
        {1, 66, bios, "No", 141},   {1, 67, bios, "No", 142},   {2, 28, isns, "Yes", 80}, {2, 29, isns, "Yes", 81},
    };
    start("zephrin");
    for (const auto& [subsystem, opcode, property, value, status] : cases) {
        fail(subsystem, opcode, 1).once();
        const Outcome outcome = tree.set(property, value);
        EXPECT_NE(outcome.result, 0) << property;
        EXPECT_EQ(outcome.status, status) << property;
    }
}

TEST_F(InitiatorProperties, ALunDescribesItselfAtTheSecondAttempt) {
    boot("full");
    storage().find(kDisk0)->luns[1] = {.number = 1, .block_size = 4096, .vendor = "EIGHTCHR", .serial = "SN-1"};
    start();
    EXPECT_EQ(tree.get(lun + "LUNNumber"), "0001000000000000");
    const std::pair<const char*, const char*> facts[] = {
        {"BlockSize", "4096"}, {"DeviceVendorName", "EIGHTCHR"}, {"LUNType", "0x0"}, {"LUNSerialNumber", "SN-1"}};
    for (const auto& [property, value] : facts) {
        fail(6, 59, 1).once();
        EXPECT_EQ(tree.get(lun + property), value);
    }
    fail(6, 59, 1);
    EXPECT_EQ(tree.try_get(lun + "LUNSize"), returned(90, 90));
    EXPECT_EQ(tree.try_get(lun + "DeviceModelNumber"), failed(90));

    char value[VOKA_VALUE_SIZE] = "";
    EXPECT_EQ(handle_LUNName(get_node(tree.tag(lun + "LUNName")), value, 0), 0);
    EXPECT_EQ(value, tree.get(lun + "LUNName"));
}

}  // namespace
}  // namespace voka::test
