// The way from a node to its function and chip.

#include "frame/function.hpp"

#include <gmock/gmock.h>

#include "firmware/catalogue.hpp"
#include "support/simulated_host.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

struct NodeToFunction : SimulatedHost {
    static Node& node(const std::string& path) { return *internal_get_node_path("ROOT/" + path, Kind::any); }

    static std::string describe(const std::optional<Function>& function) {
        // Written out as text, a missing function can stand in the same table as a found one, and
        // a mismatch is readable.
        if (!function) return "none";
        return sim::printed("%s %d, port %u", function->is_nic() ? "NIC" : "iSCSI", function->vx_port_number,
                            function->port);
    }
};

TEST_F(NodeToFunction, ANodeIsServedByItsOwnFunctionOrElseItsAdaptersFirst) {
    start("full");
    // A node below a function's group gets that function, however deep it lies. One directly below
    // an adapter gets the adapter's first function, which is iSCSI for Tarvex1 and a NIC for
    // Tarvex2, and one outside the adapters gets none.
    const std::pair<const char*, const char*> cases[] = {
        {"Tarvex0/NICPhysicalHBA1/NICLogicalHBA0/VLANID", "NIC 2, port 1"},
        {"Tarvex1/iSCSIPhysicalHBA1/PCI/BusNumber", "iSCSI 4, port 1"},
        {"Tarvex1/SerialNumber", "iSCSI 3, port 0"},
        {"Tarvex2/SerialNumber", "NIC 9, port 0"},
        {"VOKADebugLevel", "none"},
    };
    for (const auto& [path, function] : cases) EXPECT_EQ(describe(Function::serving(node(path))), function) << path;
}

TEST_F(NodeToFunction, APortIsServedByItsIscsiFunctionBeforeItsNicFunctions) {
    // The function has to be gone before publish() and start(), which build the tree. Port 1 is
    // then left with its NIC function, while port 0 still prefers iSCSI.
    boot("zephrin").adapter().iscsi(1).present = false;
    publish();
    start();
    EXPECT_EQ(describe(Function::on_port(node("Tarvex0"), 0)), "iSCSI 1, port 0");
    EXPECT_EQ(describe(Function::on_port(node("Tarvex0"), 1)), "NIC 2, port 1");
    EXPECT_EQ(describe(Function::on_port(node("Tarvex0"), 2)), "none");
    EXPECT_EQ(describe(Function::on_port(node("Tarvex0"), 4)), "none");
}

TEST_F(NodeToFunction, ANumberOutsideTheRecordSendsNothing) {
    start("vx3");
    for (const DriverType driver : {DriverType::iscsi, DriverType::nic}) {
        // Function numbers start at 1, so 0 is as much outside the record as -1, and 3 lies past
        // its end.
        for (const int number : {-1, 0, 3}) {
            EXPECT_EQ(ioctl_start_management_service.send(mailbox_of(driver, number)), kFailed);
        }
    }
    EXPECT_THAT(requests(), testing::IsEmpty());
}

TEST_F(NodeToFunction, TheChipFollowsFromTheFirstFunctionsDeviceIdentifier) {
    start("full");
    EXPECT_EQ(get_vx_type(node("Tarvex0/NICPhysicalHBA3/IfName")), Chip::zephrin);
    EXPECT_EQ(get_vx_type(node("Tarvex2")), Chip::vx2);

    // This group holds the first function of Tarvex1, whose identifier decides for the whole
    // adapter. 0xbeef is a proper number that belongs to no known chip.
    set_prop_val(node("Tarvex1"), "iSCSIPhysicalHBA0/PCI/DeviceID", "0xbeef");
    EXPECT_EQ(get_vx_type(node("Tarvex1")), Chip::unrecognised);
    // A parser that stopped at the z would go on with 0x320. The text must be refused as a whole,
    // which gives a different result from an unknown number and records 163.
    set_prop_val(node("Tarvex1"), "iSCSIPhysicalHBA0/PCI/DeviceID", "0x320z");
    EXPECT_EQ(get_vx_type(node("Tarvex1")), Chip::undetermined);
    EXPECT_EQ(last_status_code(), 163);
}

}  // namespace
}  // namespace voka::test
