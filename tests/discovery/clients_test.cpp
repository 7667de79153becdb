// The hosting process's calls at a client's start and end.

#include <gmock/gmock.h>

#include "support/simulated_host.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

struct Clients : SimulatedHost {
    /// Starts the first client, and tells how often the tree was rebuilt for it.
    std::size_t rebuilds_for_a_client(int expected_result = 0) {
        // Without this the requests of an earlier start or client would be counted too.
        clear_history();
        EXPECT_EQ(backend_client_init(1), expected_result);
        // A build of the tree sends this request once to each adapter. With three adapters, three
        // requests mean one rebuild; with one adapter, three requests mean three.
        return requests(1, 88).size() / host().adapters.size();
    }
};

TEST_F(Clients, OnlyTheFirstAndTheLastCauseAnything) {
    start("vx3");
    // The argument counts the clients: 1 at a start means that the first has come, and 0 at an
    // exit that the last has left. Here a second comes and one stays behind, so neither call may
    // reach an adapter or run a tool.
    EXPECT_EQ(backend_client_init(2), 0);
    backend_client_exit(1);
    EXPECT_THAT(requests(), IsEmpty());
    EXPECT_THAT(tool_runs(), IsEmpty());
}

TEST_F(Clients, EachChangeOfTheHostRebuildsTheTreeOnce) {
    start("full");
    // An unchanged host is the measure for the steps below. Each of them changes one thing and
    // expects one rebuild, so a change that was not remembered after its rebuild would be counted
    // again in the next step.
    EXPECT_EQ(rebuilds_for_a_client(), 0U);

    adapter(2).add_function(sim::Protocol::nic, 0);
    publish();
    EXPECT_EQ(rebuilds_for_a_client(), 1U);
    EXPECT_THAT(tree.instances("Tarvex2/NICPhysicalHBA"), SizeIs(3));

    adapter(1).iscsi(1).present = false;
    publish();
    EXPECT_EQ(rebuilds_for_a_client(), 1U);
    EXPECT_THAT(tree.instances("Tarvex1/iSCSIPhysicalHBA"), SizeIs(1));

    // The low byte of 258 is 2, the number of virtual functions this host starts with, so a count
    // cut to a byte would look unchanged. The tree shows no more than 64 of them.
    adapter(0).nic(0).set_virtual_functions(258);
    EXPECT_EQ(rebuilds_for_a_client(), 1U);
    EXPECT_THAT(tree.instances("Tarvex0/NICPhysicalHBA0/NICLogicalHBA"), SizeIs(64));

    // No publish() is needed here, unlike for the bus below: the serial number comes from the
    // firmware's answer, which follows the simulated adapter at once.
    adapter(1).serial = "EXCHANGED";
    EXPECT_EQ(rebuilds_for_a_client(), 1U);
    EXPECT_EQ(tree.get("Tarvex1/SerialNumber"), "EXCHANGED");

    adapter(2).bus = 0x42;
    publish();
    EXPECT_EQ(rebuilds_for_a_client(), 1U);
    EXPECT_EQ(tree.get("Tarvex2/NICPhysicalHBA0/PCI/BusNumber"), "0x42");
}

TEST_F(Clients, TheLogSaysWhatChangedUnderTheClientsStart) {
    boot("zephrin");
    // The level has to be in the file before the start, or the entries expected below would not be
    // written.
    sim::write_file("/etc/opt/voka/libvoka.conf", "VOKALogLevel 6\n");
    start();
    adapter().nic(0).set_virtual_functions(3);
    EXPECT_EQ(rebuilds_for_a_client(), 1U);
    // The old serial number is kept because the log entry names both, first the one just read and
    // then the one in the tree.
    const std::string serial = adapter().serial;
    adapter().serial = "EXCHANGED";
    EXPECT_EQ(rebuilds_for_a_client(), 1U);
    adapter().add_function(sim::Protocol::nic, 0);
    publish();
    EXPECT_EQ(rebuilds_for_a_client(), 1U);

    const std::vector<std::string> expected = {
        "backend_client_init:lhba_count = 3 voka_glob.lhba[0].valid_lhba = 2",
        "ERROR:backend_client_init:There is change in NICLogicalHBA.",
        "VOKA_backend_client_bdf:serial_number = EXCHANGED asn = " + serial,
        "VOKA_backend_client_bdf:bus=0x4 fun=0x2 bus_node->u.prop->val=0x4 fun_node->u.prop->val=0x2",
        "CRITICAL:backend_client_init:There is a change in VOKA NIC hierarchy.",
    };
    // All three changes are made before the log is read, and each entry is looked for on its own,
    // so their order is not checked.
    const auto log = log_entries();
    for (const std::string& entry : expected) EXPECT_THAT(log, testing::Contains(entry));
}

TEST_F(Clients, TheTargetsTimeoutsAreShownOnceTheIscsiFunctionsAndBeforeTheNicFunctionsAreCompared) {
    start("vx3");
    // Adding the target and logging out again leaves a target without a session, whose timeout
    // then has to come from the firmware.
    ASSERT_EQ(tree.run("Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/AddTarget",
                       {{"TargetName", "iqn.2000-01.test:disk0"}, {"IPAddress", "192.0.2.10"}}),
              succeeded());
    ASSERT_EQ(tree.run("Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/Target0/Logout", {{"InstanceNumber", "0"}}), succeeded());
    // No rebuild may happen here, because discovery would send the same request and spoil the list
    // compared below. The call also clears the history of the two actions above.
    EXPECT_EQ(rebuilds_for_a_client(), 0U);

    // Each function's attributes are compared, and the target without a session reads its default timeout.
    std::vector<sim::Route> routes;
    for (const sim::Request& request : requests(1, 32)) routes.push_back(request.route);
    // With two functions of each protocol this gives three iSCSI entries, two for the functions
    // and one for the target, and the resize then appends two NIC entries.
    std::vector<sim::Route> expected(adapter().functions_of(sim::Protocol::iscsi).size() + 1, sim::Route::iscsi);
    expected.resize(expected.size() + adapter().functions_of(sim::Protocol::nic).size(), sim::Route::nic);
    EXPECT_EQ(routes, expected);
}

TEST_F(Clients, AnAdapterWithoutNicFunctionsDoesNotHideTheNext) {
    // The first adapter keeps its iSCSI functions but has no NIC function to compare. The
    // comparison must go on from there to reach the changed serial number of the third adapter.
    for (sim::Function* function : boot("full").adapter().functions_of(sim::Protocol::nic)) function->present = false;
    publish();
    start();
    adapter(2).serial = "EXCHANGED";
    EXPECT_EQ(rebuilds_for_a_client(), 1U);
}

TEST_F(Clients, AFailedCommandIsNoChange) {
    start("vx3");
    fail(1, 32, sim::kFailed);
    EXPECT_EQ(rebuilds_for_a_client(), 0U);
}

TEST_F(Clients, AnAnswerThatNoAdapterGivesIsNoChange) {
    start("vx3");
    // What every read of a function that has left the bus gives.
    patch(1, 32, [](sim::Request& request) { request.answer.fill(0, request.answer.size(), 0xff); });
    EXPECT_EQ(rebuilds_for_a_client(), 0U);
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/PortNumber"), "1");
}

TEST_F(Clients, ALastingDifferenceEndsInFailureWithAUsableTree) {
    start("vx3");
    // Discovery asks every function about port 0, and the comparison about its own.
    patch(1, 32, [](sim::Request& request) {
        // Discovery thus builds the tree with the true serial number, while the comparison for the
        // function on port 1 finds another one, which no rebuild can cure.
        if (request.port_number == 1) request.answer.put_text(192, 32, "ANOTHER");
    });
    // After the third rebuild the start gives up and returns 1 instead of trying for ever, and the
    // tree of the last rebuild stays readable.
    EXPECT_EQ(rebuilds_for_a_client(1), 3U);
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/IfName"), "eth1");
}

TEST_F(Clients, ARenamedInterfaceIsFollowedWithoutARebuild) {
    start("vx3");
    adapter().nic(1).interface = "uplink";
    // The port number changes along with the name, so the test also shows that the attributes are
    // read afresh for the renamed interface.
    adapter().nic(1).port_number = 0;
    sim::configure_network("link set dev eth1 down\nlink set dev eth1 name uplink\n");
    EXPECT_EQ(rebuilds_for_a_client(), 0U);
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/IfName"), "uplink");
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/PortNumber"), "0");
}

TEST_F(Clients, IscsiFunctionsAloneWillDoButNoFunctionWillNot) {
    start("vx3");
    // With no NIC driver the iSCSI functions remain, and they are enough for a client. Once their
    // driver is gone too, the start fails and the tree keeps no adapter.
    host().nic_driver = sim::NicDriver::none;
    publish();
    EXPECT_EQ(backend_client_init(1), 0);

    host().iscsi_driver = sim::IscsiDriver::none;
    publish();
    EXPECT_EQ(outcome_of(backend_client_init(1)), failed(18));
    EXPECT_THAT(tree.instances("Tarvex"), IsEmpty());
}

TEST_F(Clients, TheLastToLeaveSwitchesBeaconsOffAndClosesTheDriversUntilTheNextComes) {
    const std::string port = "Tarvex0/PortDiscoveryAndConfiguration1/";
    start("vx3");
    ASSERT_EQ(tree.run(port + "Beacon", {{"BeaconState", "Enabled"}, {"BeaconDuration", "9"}, {"StatusDuration", "9"}}),
              succeeded());
    clear_history();
    backend_client_exit(0);
    // The beacon was still on, so the last exit has to send the one request that ends it before it
    // closes the drivers.
    EXPECT_THAT(requests(1, 69), SizeIs(1));
    // Between the last exit and the next start a read fails, even though the tree itself is kept.
    EXPECT_EQ(tree.try_get(port + "BeaconState").result, 1);

    // The next client finds the host unchanged, so it opens the drivers again and uses the kept
    // tree, in which the beacon is already shown as off.
    EXPECT_EQ(rebuilds_for_a_client(), 0U);
    EXPECT_EQ(tree.get(port + "BeaconState"), "Disabled");
}

TEST_F(Clients, TheHierarchyIsRefreshedOnlyForAnotherNumberOfNicFunctions) {
    start("zephrin");
    // The number of NIC functions stays the same, so the refresh returns 0. It must leave the
    // remembered number of virtual functions alone, because the client's start compares against
    // it.
    adapter().nic(0).set_virtual_functions(0);
    EXPECT_EQ(refresh_voka_hierarchy(), 0);
    EXPECT_EQ(rebuilds_for_a_client(), 1U) << "the refresh must not hide the change from a client's start";

    // This removes the sixth of six NIC functions, and a changed number is what makes the refresh
    // rebuild the tree and return 1.
    adapter().nic(5).present = false;
    publish();
    EXPECT_EQ(refresh_voka_hierarchy(), 1);
    EXPECT_THAT(tree.instances("Tarvex0/NICPhysicalHBA"), SizeIs(5));
}

TEST_F(Clients, ANicFunctionsPciAddressIsToldByItsNumber) {
    boot("vx3").adapter().pci_domain = 0x10;
    publish();
    start();
    char bus[VOKA_VALUE_SIZE] = "";
    char function[VOKA_VALUE_SIZE] = "";
    unsigned domain = 0;
    // The functions are numbered from 1, so number 2 is the adapter's second, with PCI function
    // 0x1.
    EXPECT_EQ(VOKA_backend_client_nic_bdf(2, bus, function, &domain), 0);
    EXPECT_STREQ(bus, "0x4");
    EXPECT_STREQ(function, "0x1");
    EXPECT_EQ(domain, 0x10U);
    // For a number that belongs to no function the call still returns 0 and writes nothing: the
    // three variables keep what the call for number 2 left there. A caller cannot tell the miss by
    // the result.
    for (const int missing : {-1, 0, 3}) {
        EXPECT_EQ(VOKA_backend_client_nic_bdf(missing, bus, function, &domain), 0) << missing;
        EXPECT_STREQ(bus, "0x4");
        EXPECT_STREQ(function, "0x1");
        EXPECT_EQ(domain, 0x10U);
    }
}

}  // namespace
}  // namespace voka::test
