// A function's MAC addresses, bandwidth caps and VPD.

#include <gmock/gmock.h>

#include "base/status.hpp"
#include "sim/firmware/profiles.hpp"
#include "support/simulated_host.hpp"
#include "tree/node.hpp"
#include "tree/values.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

using testing::IsEmpty;

// The driver type that the exported calls take to tell the two kinds of function apart; 3 is
// refused by both calls tested here.
constexpr unsigned kIscsi = 1;
constexpr unsigned kNic = 2;
// The 2 in the first octet marks a locally administered address. The tree shows it as
// 02-aa-00-00-00-01.
constexpr sim::Mac kOtherMac = {2, 0xaa, 0, 0, 0, 1};

// Calls the exported operations directly on nodes, next to ordinary gets and sets through the
// tree. The profile entry with number 1 belongs to the function at nic and the one with number 3
// to the function at iscsi.
class FunctionSettings : public SimulatedHost {
protected:
    // A reference into the simulated firmware's own state: a change made here shows in the next
    // command, without a restart.
    static sim::Profiles& profiles() { return adapter().state<sim::Profiles>(); }
    ::node* node_at(std::string_view path) { return get_node(tree.tag(path)); }

    /// What an exported operation has left in a property, whose next get would replace it.
    std::string cache_of(const std::string& path) { return static_cast<Node*>(node_at(path))->value(); }

    Outcome reset_nic() {
        return outcome_of(do_NICPhysicalHBA_ResetMACAddress(node_at(nic), node_at(nic + "/MACAddress"), nullptr));
    }

    // Unlike the NIC operation, which takes the function's node, this one takes the
    // NICConfiguration group below the function.
    Outcome reset_iscsi() {
        return outcome_of(do_iSCSIPhysicalHBA_Network_NICConfiguration_ResetMACAddress(
            node_at(iscsi_macs), node_at(iscsi_macs + "/MACAddress"), nullptr));
    }

    // The call leaves its answer in the group's PermanentMACAddress, so it is read from the cache.
    // A get through the tree would show the factory address instead of the configured one.
    std::string configured_mac(const std::string& function, const std::string& group, unsigned driver_type) {
        EXPECT_EQ(VOKA_get_last_configured_mac(node_at(function), node_at(group), nullptr, driver_type), 0);
        return cache_of(group + "/PermanentMACAddress");
    }

    // The iSCSI function is reset first, while the NIC function still holds the other address,
    // which shows that a reset touches its own entry alone. The NIC reset has to stay last,
    // because callers compare the last write request with the one expected for the NIC function.
    void expect_both_kinds_to_get_their_factory_address_back() {
        for (const unsigned number : {1, 3}) profiles().saved.find(number)->mac = kOtherMac;
        EXPECT_EQ(configured_mac(nic, nic, kNic), "02-aa-00-00-00-01");
        EXPECT_EQ(configured_mac(iscsi, iscsi_macs, kIscsi), "02-aa-00-00-00-01");

        EXPECT_EQ(reset_iscsi(), succeeded(304));
        EXPECT_EQ(profiles().saved.find(3)->mac, adapter().iscsi(1).factory_mac);
        EXPECT_EQ(profiles().saved.find(1)->mac, kOtherMac);
        EXPECT_EQ(reset_nic(), succeeded(304));
        EXPECT_EQ(profiles().saved.find(1)->mac, adapter().nic(1).factory_mac);
        // The cache held the other address since the lookup above, so the reset itself has renewed
        // the property.
        EXPECT_EQ(cache_of(nic + "/PermanentMACAddress"), sim::mac_text(adapter().nic(1).factory_mac, '-'));
    }

    const std::string nic = "Tarvex0/NICPhysicalHBA1";
    const std::string iscsi = "Tarvex0/iSCSIPhysicalHBA1";
    const std::string iscsi_macs = iscsi + "/Network/NICConfiguration";
};

// The host's tools answer for a NIC function only: a group of another kind has no address or MTU to show.
TEST_F(FunctionSettings, AnAddressOrMtuThatCannotBeShownSaysSo) {
    start("vx3");
    // A node of an iSCSI group is handed to the handlers of two NIC properties. A get through the
    // tree could not do this, as it pairs a property with its own handler.
    Node& elsewhere = *static_cast<Node*>(node_at(iscsi + "/PortNumber"));
    for (const char* name : {"/MTUSize", "/MACAddress"}) {
        PropertyHandler* handler = static_cast<Node*>(node_at(nic + name))->descriptor().handler;
        Value value;
        // The handler is called without the tree, so the status of the round before is cleared
        // first.
        reset_last_status();
        EXPECT_EQ(outcome_of(handler(elsewhere, value, Operation::get)), failed(1)) << name;
    }
}

TEST_F(FunctionSettings, TheCurrentAddressIsTheHostsAndThePermanentOneTheFactorys) {
    start("vx3");
    EXPECT_EQ(tree.get(nic + "/MTUSize"), "1500");
    clear_history();
    // Both texts have 17 characters, the length of a good address, so a check of the length alone
    // would let them through to the tool's command line.
    for (const char* text : {"02:00:00:00:00:0g", "-a;reboot;0123456"}) {
        EXPECT_EQ(tree.set(nic + "/MACAddress", text), failed(17));
    }
    EXPECT_THAT(tool_runs(), IsEmpty());

    // Capital digits are accepted and come back in lower case.
    EXPECT_EQ(tree.set(nic + "/MACAddress", "02-AA-00-00-00-01"), succeeded());
    EXPECT_EQ(tree.get(nic + "/MACAddress"), "02-aa-00-00-00-01");
    // One set runs at least two matching commands; this rule lets the first pass and fails the
    // second.
    fail_tool("ifconfig * hw ether *").nth(2);
    EXPECT_EQ(tree.set(nic + "/MACAddress", "02-AA-00-00-00-02"), failed(1)) << "the second change decides";
    // The permanent address still reads as the factory's after the changes above, and setting it
    // is refused.
    EXPECT_EQ(tree.get(nic + "/PermanentMACAddress"), sim::mac_text(adapter().nic(1).factory_mac, '-'));
    EXPECT_EQ(tree.get(iscsi_macs + "/PermanentMACAddress"), sim::mac_text(adapter().iscsi(1).factory_mac, '-'));
    EXPECT_EQ(tree.set(nic + "/PermanentMACAddress", "02-aa-00-00-00-01"), failed(70));
}

TEST_F(FunctionSettings, AResetSendsTheRunningDescriptorWithTheFactoryAddress) {
    start("zephrin");
    expect_both_kinds_to_get_their_factory_address_back();

    // The request is built by hand as 184 bytes. Offsets written as 8 + n are relative to the
    // descriptor, which starts at byte 8; the factory address, for example, lies at bytes 18 to
    // 23.
    sim::Image expected(184);
    expected.put_u32(4, 1);
    expected.put_u32(8, 0x02005851);
    expected.put_u16(8 + 6, 1);  // the function
    expected.put_bytes(8 + 10, adapter().nic(1).factory_mac);
    expected.put_u16(8 + 22, 16);  // as read
    // None of these two-byte fields overlaps the function, the address or the field sent as read,
    // so the order of the puts does not matter.
    for (const std::size_t count : {8, 18, 20, 28, 32, 38, 60, 62}) expected.put_u16(8 + count, 0xffff);
    expected.put_u8(8 + 44, 1);  // the port
    expected.fill(8 + 48, 8, 0xff);
    // Comparing the whole image also pins the bytes that no line above has set.
    EXPECT_EQ(last_request(1, 165).payload.hex(), expected.hex());

    fail(1, 165, sim::kFailed);
    EXPECT_EQ(reset_nic(), failed(161));
    // The rule on 1/165 is still in force. That 159 is reported and not 161 shows that a failure
    // of 1/1 ends the reset before the write.
    fail(1, 1, sim::kFailed).once();
    EXPECT_EQ(reset_nic(), failed(159));

    clear_history();
    // Without a running profile the reset ends with the same 161 as a refused write, so the empty
    // list of 1/165 requests below is what tells the two apart.
    profiles().running.functions.clear();
    EXPECT_EQ(reset_nic(), failed(161));
    // An iSCSI function and its address property are refused by the NIC operation.
    EXPECT_EQ(do_NICPhysicalHBA_ResetMACAddress(node_at(iscsi), node_at(iscsi_macs + "/MACAddress"), nullptr), 1);
    EXPECT_THAT(requests(1, 165), IsEmpty());
    EXPECT_EQ(VOKA_get_last_configured_mac(node_at(nic), node_at(nic), nullptr, 3), 1);
    // An adapter's node stands for no single function, so the lookup refuses it.
    EXPECT_EQ(VOKA_get_last_configured_mac(node_at("Tarvex0"), node_at(nic), nullptr, kNic), 1);
}

TEST_F(FunctionSettings, AVx2KeepsTheAddressInTheEntryAfterTheFunctions) {
    start("vx2");
    expect_both_kinds_to_get_their_factory_address_back();
    // The write must return the table exactly as it was read, with six bytes changed, so the
    // expected image starts from the answer to the last read.
    sim::Image expected = last_request(1, 81).answer;
    // A word of 4 bytes comes before entries of 52 bytes, with the address at byte 8 of an entry.
    // Entry 3 therefore has its address at 4 + 156 + 8 = 168.
    expected.put_bytes(4 + 3 * 52 + 8, adapter().nic(1).factory_mac);
    EXPECT_EQ(last_request(1, 82).payload.hex(), expected.hex());

    // The function's entry is the last that is counted, and then the last that fits.
    clear_history();
    // With a count of 3 the entries are 0 to 2. The function's is 2, and entry 3, which would hold
    // the address, is no longer counted.
    patch(1, 81, [](sim::Request& request) { request.answer.put_u32(0, 3); }).once();
    EXPECT_EQ(reset_nic().result, 1);
    // The count of 1000 promises far more than the answer holds. The function is put into entry
    // 15, at byte 4 + 780 + 4 = 788, so the entry after it would lie outside, and nothing may be
    // written.
    replace(1, 81, [](sim::Request& request) {
        request.answer.put_u32(0, 1000);
        request.answer.put_u8(4 + 15 * 52 + 4, 1);
    });
    EXPECT_EQ(reset_nic().result, 1);
    // The lookup copes where the reset gives up: it returns 0 and the factory address is shown.
    EXPECT_EQ(configured_mac(nic, nic, kNic), sim::mac_text(adapter().nic(1).factory_mac, '-'));
    EXPECT_THAT(requests(1, 82), IsEmpty());

    // Clears the replaced answer, so that the refusal below is what the reset meets.
    behave();
    fail(1, 81, sim::kFailed);
    EXPECT_EQ(reset_nic(), failed(160));
}

TEST_F(FunctionSettings, CapsAreSharesOfThePortsSpeed) {
    start("zephrin");
    const std::string qos = iscsi + "/LogicalHBA0/iSCSIQoS";
    // The NIC function gets a minimum of 5 and a maximum of 3 percent, the iSCSI function 15 and
    // 9. Unequal numbers show up a mix of the two functions or of the two caps.
    for (const unsigned number : {1, 3}) {
        profiles().running.find(number)->min_bandwidth = 5 * number;
        profiles().running.find(number)->max_bandwidth = 3 * number;
    }
    // The properties count in hundreds of Mb/s with one decimal, cut and not rounded. A minimum of
    // 5 percent of 25000 is 1250, shown as 12.5; 9 percent of 100 is 9, which would be 0.09 and is
    // shown as 0.
    const struct {
        unsigned mbps;
        const char* nic_min;
        const char* nic_max;
        const char* iscsi_max;
    } cases[] = {
        {100, "0", "0", "0"}, {1000, "0.5", "0.3", "0.9"}, {10000, "5", "3", "9"}, {25000, "12.5", "7.5", "22.5"}};
    for (const auto& one : cases) {
        adapter().port(1).speed_mbps = one.mbps;
        EXPECT_EQ(tree.get(nic + "/MinBitsPerSecond"), one.nic_min);
        EXPECT_EQ(tree.get(nic + "/MaxBitsPerSecond"), one.nic_max);
        EXPECT_EQ(tree.get(qos + "/MaxBitsPerSecond"), one.iscsi_max);
    }

    // With the running profile gone, the value of the last round, 3 percent of 25000, is still
    // shown.
    profiles().running.functions.clear();
    EXPECT_EQ(tree.get(nic + "/MaxBitsPerSecond"), "7.5");
    // The same refused command is an error for the NIC property, while the iSCSI property reads
    // N/A.
    fail(1, 5, sim::kFailed);
    EXPECT_EQ(tree.try_get(nic + "/MaxBitsPerSecond"), failed(93));
    EXPECT_EQ(tree.try_get(qos + "/MaxBitsPerSecond").value, "N/A");
}

TEST_F(FunctionSettings, WithoutProfilesTheCeilingIsTheSpeedOfASharedPort) {
    // A second NIC function on port 1 makes that port a shared one. The machine has to be changed
    // before it is published and started.
    boot("vx2").adapter().add_function(sim::Protocol::nic, 1);
    publish();
    start();
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA0/MaxBitsPerSecond"), "0");
    EXPECT_EQ(tree.get(nic + "/MinBitsPerSecond"), "N/A");
    EXPECT_EQ(tree.get(iscsi + "/LogicalHBA0/iSCSIQoS/MaxBitsPerSecond"), "N/A");
    // The answers above were given without a tool. The next get needs ethtool, as the failing rule
    // further down shows.
    EXPECT_THAT(tool_runs(), IsEmpty());
    EXPECT_EQ(tree.get(nic + "/MaxBitsPerSecond"), "100");
    // A link that is down gives a ceiling of 0 and no error; a tool that fails gives an error.
    adapter().port(1).link_up = false;
    EXPECT_EQ(tree.get(nic + "/MaxBitsPerSecond"), "0");
    fail_tool("ethtool *");
    EXPECT_EQ(tree.try_get(nic + "/MaxBitsPerSecond"), failed(1));
}

TEST_F(FunctionSettings, TheHostingProcessReadsAnInterfacesNameAndSpeed) {
    start("full");
    const std::string second = "Tarvex1/NICPhysicalHBA1";
    // The old text makes sure that the name seen below was read after this point.
    static_cast<Node*>(node_at(second + "/IfName"))->set_value("stale");
    EXPECT_EQ(update_nic_ifname(), 0);
    EXPECT_EQ(tree.get(second + "/IfName"), "eth7");

    // The first argument is the host's own number for a NIC function, counted across adapters: 2
    // is on Tarvex0, 8 on Tarvex1, and 99 does not exist. The node merely receives the value,
    // which is read from the cache for that reason.
    EXPECT_EQ(get_nicphba_params(2, node_at(nic)), 0);
    EXPECT_EQ(cache_of(nic + "/MaxBitsPerSecond"), "1000");
    EXPECT_EQ(get_nicphba_params(8, node_at(second)), 0);
    EXPECT_EQ(cache_of(second + "/MaxBitsPerSecond"), "0");
    EXPECT_EQ(get_nicphba_params(99, node_at(nic)), 1);
    fail_tool("ethtool eth1");
    EXPECT_EQ(get_nicphba_params(2, node_at(nic)), 1);
}

TEST_F(FunctionSettings, TheHostingProcessReadsAnyFunctionsVpd) {
    start("vx3");
    // The node belongs to the NIC function, but the driver type selects the iSCSI one: the node
    // says where the data goes, not whose data it is. An assertion is used because the lines below
    // need the request.
    ASSERT_EQ(get_vpd_data(2, 0, 1, node_at(nic + "/VPD"), kIscsi, 6), 0);
    const sim::Request request = last_request(1, 91);
    EXPECT_EQ(&request.function(), &adapter().iscsi(1));
    // The last argument, 6, travels in the low half of the first word.
    EXPECT_EQ(request.payload.u32(0), 0x00010006U);
    // The first property takes 254 hex digits, which are 127 bytes.
    EXPECT_EQ(tree.get(nic + "/VPD/VPDData0"), request.answer.hex().substr(0, 254));

    EXPECT_EQ(get_vpd_data(2, 0, 1, nullptr, kNic, 1), 1);
    EXPECT_EQ(get_vpd_data(2, 0, 1, node_at(nic + "/VPD"), 3, 1), 1);
    fail(1, 91, sim::kFailed, sim::kInvalidOpcode);
    EXPECT_EQ(get_vpd_data(2, 0, 1, node_at(nic + "/VPD"), kNic, 1), 213);
}

// The host numbers NIC and iSCSI functions apart, so one number stands for functions of different adapters.
TEST_F(FunctionSettings, CommandsReachTheirOwnAdapter) {
    sim::Host& machine = boot("full");
    // Adapter 1 becomes a Zephrin with a virtual function, so that commands of that chip can be
    // aimed at an adapter other than the first. The profiles are dropped after the change of chip,
    // and all this precedes the publishing.
    machine.adapter(1).chip = sim::Chip::zephrin;
    machine.adapter(1).nic(1).set_virtual_functions(1);
    machine.adapter(1).forget<sim::Profiles>();
    publish();
    start();

    const std::string own = "Tarvex1/NICPhysicalHBA1/";
    // The values are thrown away: these reads are here for the requests they send, which are
    // checked at the end.
    for (const char* path :
         {"Fleetsight", "ControllerStatus", "TarvexOnDieTemperature", "FFVName", "FRUVPD/FRUVPDData0",
          "NCSI/NCSISupport", "FirmwareVersionOnFlash", "NICPhysicalHBA1/MaxBitsPerSecond",
          "NICPhysicalHBA1/vNIC/MinBandwidth", "iSCSIPhysicalHBA1/Network/NICConfiguration/vNIC/vNICName"}) {
        tree.get(std::string("Tarvex1/") + path);
    }
    EXPECT_EQ(tree.set(own + "VEPAState", "Enabled"), succeeded());
    EXPECT_EQ(tree.run(own + "NetworkBootConfiguration/SetNetworkBoot", {{"NetworkBootState", "Disabled"}}),
              succeeded());
    EXPECT_EQ(tree.run(own + "NetworkBootConfiguration/ConfigureVLAN", {{"VLANId", "7"}}), succeeded());
    EXPECT_EQ(tree.run("Tarvex1/ResetFactoryDefaults"), succeeded(239));
    // The adapter's node is accepted here, and the request still reaches the function that owns
    // the address property, as the check of 165 below confirms.
    EXPECT_EQ(do_NICPhysicalHBA_ResetMACAddress(node_at("Tarvex1"), node_at(own + "MACAddress"), nullptr), 0);

    // One request to another adapter is enough to fail this, and the opcode printed with it tells
    // which command went astray.
    for (const sim::Request& request : requests()) EXPECT_EQ(&request.adapter(), &adapter(1)) << request.opcode;
    for (const unsigned opcode : {67, 153, 165}) EXPECT_EQ(&last_request(1, opcode).function(), &adapter(1).nic(1));
}

}  // namespace
}  // namespace voka::test
