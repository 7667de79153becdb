/*
 * Drives the network part of the configuration tree against simulated firmware and checks three
 * things: the outcome a client sees, the commands that reached the firmware and the state the
 * firmware is left in. Tests call tree rows by path, while faults are planted per subsystem and
 * opcode with fail, patch or replace and lifted again with behave. Much of the code is tables of
 * cases run in a loop, where a case often starts from the state the one before it left. A change
 * usually takes the old setting off before the new one goes on, so many tests break the second
 * step and expect the first to be undone.
 */
#include "sim/firmware/network.hpp"

#include <gmock/gmock.h>

#include <cerrno>
#include <functional>
#include <tuple>

#include "iscsi/handlers.hpp"
#include "iscsi/network/network.hpp"
#include "sim/firmware/initiator.hpp"
#include "support/simulated_host.hpp"
#include "tree/call.hpp"
#include "tree/constructors.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

using sim::Network;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

const std::string kTcpIp = "Tarvex0/iSCSIPhysicalHBA0/Network/TCPIPConfiguration/";
const std::string kIpv6 = kTcpIp + "IPv6Configuration/";
const std::string kRoutes = kTcpIp + "RouteTable/";
const std::string kArp = kTcpIp + "ARPTable/";
const std::string kNic = "Tarvex0/iSCSIPhysicalHBA0/Network/NICConfiguration/";
// The tree shows this spelling for an IPv6 place that holds no address. Given as a gateway, it is
// refused with status 17.
const std::string kZeroIpv6 = "0000:0000:0000:0000:0000:0000:0000:0000";

class IscsiNetwork : public SimulatedHost {
protected:
    // This is the firmware's live state, not a copy: a test that writes to it changes the firmware
    // without the tree noticing until its next read.
    static Network& network() { return adapter().iscsi().state<Network>(); }

    Outcome configure(const std::string& address, const std::string& mask = "255.255.255.0") const {
        return tree.run(kTcpIp + "ConfigureIPAddress", {{"IPAddress", address}, {"SubnetMask", mask}});
    }
    Outcome configure_ipv6(const std::string& type, const std::string& address) const {
        return tree.run(kIpv6 + "ConfigureIPv6Address", {{"AddressType", type}, {"IPAddress", address}});
    }
    /// What the firmware holds, addresses in their order within each type.
    static std::string settings() {
        // A copy is sorted, since sorting the firmware's own list would change what the test
        // observes.
        std::vector<Network::Address> addresses = network().addresses;
        // The sort has to be stable: the order of two routable addresses decides which is shown as
        // InitiatorRoutableAddress1 and which as 2, so a swap must show up as a difference.
        std::ranges::stable_sort(addresses, {}, &Network::Address::type);
        std::string text;
        for (const auto& [type, address, mask] : addresses)
            text += std::to_string(type) + ' ' + address + '/' + mask + ' ';
        return text + "gateways " + network().gateway + ' ' + network().ipv6_gateway + (network().dhcp ? " DHCP" : "") +
               (network().autoconfiguration ? " automatic" : "");
    }
    // A call for a table of cases, made when the case runs.
    std::function<Outcome()> running(std::string path, TreeClient::Parameters parameters = {}) const {
        // Path and parameters are captured by value because the call is made long after this
        // function has returned.
        return [=, this] { return tree.run(path, parameters); };
    }
    std::function<Outcome()> setting(std::string path, std::string value) const {
        return [=, this] { return tree.set(path, value); };
    }

    /// Every field of the interface that a change of it may touch, and its handle.
    static std::string interface_fields() {
        // Routes and ARP entries enter by their number, so an entry added or lost is noticed but
        // one altered in place is not. The handle is included, which makes this text unfit for
        // comparing across a renumbering; settings() serves there.
        return settings() + " VLAN " + std::to_string(network().vlan_tag) + " handle " +
               std::to_string(network().interface_handle) + " routes " + std::to_string(network().routes.size()) +
               " ARP " + std::to_string(network().arp.size());
    }
    /// The firmware answers the add of an address with a state other than success, and leaves the address out.
    static void answer_add_with_state(unsigned state) {
        // The word at byte 4 of an address request is 1 for an add. Deletes have to pass
        // untouched, as the old address goes off with the same opcode before the new one goes on.
        const auto is_add = [](const sim::Request& request) { return request.payload.u32(4) == 1; };
        replace(2, 21,
                [state](sim::Request& request) {
                    // The answer repeats the request, with the state in the last word of its 56
                    // bytes. Because this stands in for the firmware's own handling, nothing is
                    // stored. It applies once, so the add that puts an old address back afterwards
                    // reaches the real handling.
                    request.answer = request.payload;
                    request.answer.put_u32(52, state);
                })
            .where(is_add)
            .once();
    }
    Outcome add_route(const std::string& destination, const std::string& gateway = "192.0.2.1") const {
        return tree.run(kRoutes + "AddRouteTableEntry",
                        {{"Destination", destination}, {"SubnetMask", "255.255.255.0"}, {"Gateway", gateway}});
    }
};

// ---- IPv4 ----

TEST_F(IscsiNetwork, AnAddressReplacesTheOldOneOnItsOwnFunction) {
    start("zephrin");
    EXPECT_EQ(tree.get(kTcpIp + "InitiatorIPAddress"), "192.0.2.100");
    EXPECT_EQ(configure("10.1.2.3", "255.255.0.0"), succeeded());
    EXPECT_EQ(last_request(2, 21).payload.hex(),
              "01000000"
              "01000000"
              "00100000"
              "28000100"
              "0a010203000000000000000000000000"
              "ffff0000000000000000000000000000"
              "0000000000000000");
    EXPECT_EQ(tree.get(kTcpIp + "InitiatorIPAddress"), "10.1.2.3");
    EXPECT_EQ(tree.get(kTcpIp + "InitiatorSubnetMask"), "255.255.0.0");
    // The second function of the same adapter has to keep its own address.
    EXPECT_EQ(tree.get("Tarvex0/iSCSIPhysicalHBA1/Network/TCPIPConfiguration/InitiatorIPAddress"), "192.0.2.101");

    EXPECT_EQ(configure("0.0.0.0", "0.0.0.0"), succeeded());
    EXPECT_EQ(tree.get(kTcpIp + "InitiatorIPAddress"), "0.0.0.0");
    clear_history();
    EXPECT_EQ(configure("192.0.2.10"), succeeded(69));  // the target has it
    EXPECT_EQ(requests(2, 21).size(), 1U);
}

TEST_F(IscsiNetwork, AnUnusableOrUnchangedAddressIsNotSent) {
    start("zephrin");
    // Address and default mask equal what the interface already has. That counts as success, with
    // status 56 to tell the client that nothing was done.
    EXPECT_EQ(configure("192.0.2.100"), succeeded(56));
    EXPECT_EQ(configure("127.0.0.1"), failed(17));
    EXPECT_EQ(configure("10.0.0.1", "255.0.255.0"), failed(17));
    EXPECT_THAT(requests(2, 21), IsEmpty());
}

TEST_F(IscsiNetwork, ABootSessionKeepsItsAddress) {
    // The session is added between boot and start, so that it is there when the program first
    // looks at the adapter.
    sim::Session& boot_session =
        boot("zephrin").adapter().iscsi().state<sim::Initiator>().add_session("iqn.2000-01.test:disk0");
    boot_session.status = sim::Session::kOpen;
    boot_session.flags |= sim::Session::kBoot;
    start();
    EXPECT_EQ(configure("10.0.0.1"), failed(44));
    EXPECT_EQ(tree.run(kTcpIp + "DHCPEnable"), failed(44));
    // Even turning off a DHCP that is not on is refused while the boot session is open.
    EXPECT_EQ(tree.run(kTcpIp + "DHCPDisable"), failed(44));
    EXPECT_EQ(network().address_of(Network::kIpv4), "192.0.2.100");
}

// A reset of the function gives the interface a new handle. The read that each of these actions makes first refreshes
// the group's record of it, and every command after that read names the interface by the new handle.
TEST_F(IscsiNetwork, AnInterfaceThatTheFirmwareRenumberedIsChangedUnderItsNewHandle) {
    const struct {
        const char* name;
        std::function<void()> refuse;
        std::function<Outcome()> change;
        Outcome outcome;
        const char* after;  ///< the firmware's settings; empty for those from before
    } cases[] = {
        {"new address", [] {}, [&] { return configure("10.0.0.1"); }, succeeded(),
         "1 10.0.0.1/255.255.255.0 80 fe80::100/ gateways 192.0.2.1 "},
        {"new address refused", [] { fail(2, 21, 1).nth(2); }, [&] { return configure("10.0.0.2"); }, failed(122), ""},
        {"DHCP refused", [] { fail(2, 17, 1); }, running(kTcpIp + "DHCPEnable"), failed(116), ""},
        {"DHCP", [] {}, running(kTcpIp + "DHCPEnable"), succeeded(),
         "1 192.0.2.200/255.255.255.0 80 fe80::100/ gateways 192.0.2.1  DHCP"},
    };
    start("zephrin");
    for (const auto& [name, refuse, change, outcome, after] : cases) {
        // Taken before the renumbering, which is harmless because settings() leaves the handle
        // out.
        const std::string before = settings();
        network().renumber();
        // Cleared just before the change, so that the two loops below look at this case's commands
        // and not at those sent under an earlier handle.
        clear_history();
        refuse();
        EXPECT_EQ(change(), outcome) << name;
        behave();
        EXPECT_EQ(settings(), *after != '\0' ? after : before) << name;
        // An address request carries the handle at byte 8 and a start of DHCP carries it at byte
        // 0. In the refused cases these loops cover the put-back commands too.
        for (const sim::Request& request : requests(2, 21))
            EXPECT_EQ(request.payload.u32(8), network().interface_handle) << name;
        for (const sim::Request& request : requests(2, 17))
            EXPECT_EQ(request.payload.u32(0), network().interface_handle) << name;
        reboot();
    }
}

// A reset of the function between two commands of a change gives the interface a new handle, under which the
// firmware refuses what follows: what the change took goes back under the new one.
TEST_F(IscsiNetwork, AChangeThatARenumberingCutsShortGivesBackWhatItTook) {
    // The outer call fixes the opcode and the inner one plants the fault when its case runs. The
    // first command with that opcode is carried out under the old handle, then the interface is
    // renumbered, so the next command of the same change names a handle that is gone.
    const auto renumber_after_first = [](unsigned opcode) {
        return [opcode] { patch(2, opcode, [](sim::Request&) { network().renumber(); }).once(); };
    };
    const struct {
        const char* name;
        std::function<void()> renumber;
        std::function<Outcome()> change;
        Outcome outcome;
    } cases[] = {
        {"new address", renumber_after_first(21), [&] { return configure("10.0.0.1"); }, failed(122)},
        {"DHCP", renumber_after_first(23), running(kTcpIp + "DHCPEnable"), failed(135)},
        {"automatic assignment", renumber_after_first(21), running(kIpv6 + "AutoAssignEnable", {{"Type", "Auto"}}),
         failed(135)},
        {"new link-local address", renumber_after_first(21), [&] { return configure_ipv6("0", "fe80::2"); },
         failed(122)},
        {"new routable address", renumber_after_first(21), [&] { return configure_ipv6("1", "2001:db8::c"); },
         failed(123)},
    };
    start("zephrin");
    // Both routable places and the IPv6 gateway are filled, so that anything a change takes and
    // does not return is missed in the comparison below.
    ASSERT_EQ(configure_ipv6("1", "2001:db8::a"), succeeded());
    ASSERT_EQ(configure_ipv6("2", "2001:db8::b"), succeeded());
    ASSERT_EQ(tree.set(kIpv6 + "DefaultIPv6Gateway", "2001:db8::1"), succeeded());
    const std::string before = settings();
    for (const auto& [name, renumber, change, outcome] : cases) {
        // The group's record holds the handle of now.
        ASSERT_EQ(tree.get(kTcpIp + "DHCPEnabled"), "False");
        renumber();
        EXPECT_EQ(change(), outcome) << name;
        behave();
        // No reboot separates the cases: each has to restore the settings in full, or the
        // following one fails as well.
        EXPECT_EQ(settings(), before) << name;
    }
}

TEST_F(IscsiNetwork, DhcpTakesOverAddressAndGateway) {
    start("zephrin");
    EXPECT_EQ(tree.get(kTcpIp + "DefaultGateway"), "192.0.2.1");
    EXPECT_EQ(tree.set(kTcpIp + "DefaultGateway", "192.0.2.254"), succeeded());

    // The cached gateway is stale by now, and the firmware would refuse to delete it.
    EXPECT_EQ(tree.run(kTcpIp + "DHCPEnable"), succeeded());
    // The payload opens with the interface handle, 0x1000 in little-endian order.
    EXPECT_EQ(last_request(2, 17).payload.hex(), "00100000050000000100000001000000");
    EXPECT_EQ(tree.get(kTcpIp + "InitiatorIPAddress"), "192.0.2.200");

    // Turning DHCP on twice is no failure; status 57 tells the client that it was on already. The
    // three calls after this one show that address and gateway cannot be changed by hand
    // meanwhile.
    EXPECT_EQ(tree.run(kTcpIp + "DHCPEnable"), succeeded(57));
    EXPECT_EQ(configure("10.0.0.1"), failed(43));
    EXPECT_EQ(tree.run(kTcpIp + "DeleteDefaultGateway"), failed(43));
    EXPECT_EQ(tree.set(kTcpIp + "DefaultGateway", "192.0.2.254"), failed(49));

    EXPECT_EQ(tree.run(kTcpIp + "DHCPDisable"), succeeded());
    EXPECT_EQ(tree.get(kTcpIp + "DHCPEnabled"), "False");
    // The additional status 24 makes the difference: a refusal without it ends in 116, this one in
    // 135.
    fail(2, 17, 1, 24);  // no server answers
    EXPECT_EQ(tree.run(kTcpIp + "DHCPEnable"), failed(135));
}

TEST_F(IscsiNetwork, TheGatewayIsOnlyDeletedForAUsableOneOrOnRequest) {
    start("zephrin");
    // An IPv6 text is no gateway for the IPv4 row. It has to be turned down before the old gateway
    // is deleted, or the interface would be left without one.
    EXPECT_EQ(tree.set(kTcpIp + "DefaultGateway", "2001:db8::1"), failed(17));
    EXPECT_EQ(network().gateway, "192.0.2.1");

    EXPECT_EQ(tree.run(kTcpIp + "DeleteDefaultGateway"), succeeded());
    // The first word is 2 for a delete and 1 for an add, as the last check of this test shows. The
    // delete names the gateway it removes: c0000201 is 192.0.2.1.
    EXPECT_EQ(last_request(2, 23).payload.hex(), "0200000000000001c0000201" + std::string(32, '0'));
    clear_history();
    EXPECT_EQ(tree.run(kTcpIp + "DeleteDefaultGateway"), succeeded());
    EXPECT_EQ(tree.set(kTcpIp + "DefaultGateway", "192.0.2.2"), succeeded());
    // Three calls before this leave one request. The second delete finds no gateway and sends
    // nothing, and the set has no old gateway to remove and sends just its add.
    ASSERT_EQ(requests(2, 23).size(), 1U);
    EXPECT_EQ(last_request(2, 23).payload.hex(), "0100000018000001c0000202" + std::string(32, '0'));
}

TEST_F(IscsiNetwork, TheVlanTagHoldsIdentifierAndPriority) {
    start("zephrin");
    EXPECT_EQ(tree.run(kTcpIp + "ConfigureVLAN", {{"VLANId", "100"}, {"Priority", "7"}}), succeeded());
    // The priority takes the top three bits of the 16-bit tag and the identifier the low twelve: 7
    // * 8192 + 100 = 57444.
    EXPECT_EQ(network().vlan_tag, 100U + 7 * 8192);
    EXPECT_EQ(tree.get(kTcpIp + "Priority"), "7");

    // Bit 12 belongs to neither part. The tag is 24576 + 4096 + 4094 = 32766, and a reader that
    // did not mask the bit out would show 8190 as the identifier.
    network().vlan_tag = 3 << 13 | 1 << 12 | 4094;
    // The value is not used. The read is made to bring the group's record up to date with the tag
    // that was just written past the tree.
    tree.get(kTcpIp + "DHCPEnabled");
    EXPECT_EQ(tree.get(kTcpIp + "VLANId"), "4094");
    EXPECT_EQ(tree.get(kTcpIp + "Priority"), "3");

    EXPECT_EQ(tree.run(kTcpIp + "VLANDisable"), succeeded());
    EXPECT_EQ(tree.get(kTcpIp + "VLANEnabled"), "False");
    // Without a VLAN the identifier reads as empty text, not as 0.
    EXPECT_EQ(tree.get(kTcpIp + "VLANId"), "");
}

TEST_F(IscsiNetwork, PingTakesBothFamilies) {
    start("zephrin");
    EXPECT_EQ(tree.run(kTcpIp + "Ping", {{"IPAddress", "192.0.2.10"}}), succeeded());
    EXPECT_EQ(last_request(2, 6).payload.hex(), "00000001c000020a" + std::string(32, '0'));
    EXPECT_EQ(tree.run(kTcpIp + "Ping", {{"IPAddress", "2001:db8::9"}}), failed(53));
    // The ping went unanswered, yet the request was sent with all 16 bytes of the address. Both
    // families use a payload of 24 bytes, the IPv4 one filled up with zeros.
    EXPECT_EQ(last_request(2, 6).payload.hex(), "0000001020010db800000000000000000000000900000000");
}

TEST_F(IscsiNetwork, ActionsWaitUntilTheInterfaceHasBeenFound) {
    boot("zephrin");
    // The interface ids cannot be read while the program starts, so the tree comes up without
    // knowing the interface. The fault is lifted right after, and what follows fails for want of
    // that knowledge alone.
    fail(2, 24, 1);
    start();
    behave();
    const std::pair<std::string, TreeClient::Parameters> actions[] = {
        {kTcpIp + "VLANDisable", {}},
        {kTcpIp + "ConfigureIPAddress", {{"IPAddress", "10.0.0.1"}, {"SubnetMask", "255.255.255.0"}}},
        {kTcpIp + "DHCPEnable", {}},
        {kTcpIp + "DHCPDisable", {}},
        {kTcpIp + "DeleteDefaultGateway", {}},
        {kIpv6 + "AutoAssignDisable", {}},
    };
    clear_history();
    for (const auto& [action, parameters] : actions) EXPECT_EQ(tree.run(action, parameters), failed(1)) << action;
    // Without a known interface there is no handle to name, so the actions stop before sending a
    // command.
    EXPECT_THAT(requests(), IsEmpty());
    EXPECT_EQ(tree.run("Tarvex0/iSCSIPhysicalHBA0/EraseConfiguration"), failed(1));
    // Reading the address looks for the interface again. From then on the actions work, without a
    // restart.
    tree.get(kTcpIp + "InitiatorIPAddress");
    EXPECT_EQ(tree.run(kTcpIp + "VLANDisable"), succeeded());
}

TEST_F(IscsiNetwork, EachRefusalOfTheFirmwareHasItsStatus) {
    const auto get = [&](std::string path) { return [=, this] { return tree.try_get(path); }; };
    // A row reads: when this command is refused, this call has to fail with this status. The
    // status depends on the row as well as on the command; a refusal of {1, 5} gives 94 for
    // ActivePort but 227 for LogicalLinkStatus.
    const struct {
        unsigned subsystem, opcode;
        int status;
        std::function<Outcome()> call;
    } cases[] = {
        {2, 24, 98, get(kTcpIp + "InitiatorIPAddress")},
        {2, 25, 99, get(kTcpIp + "InitiatorIPAddress")},
        {2, 25, 99, get(kIpv6 + "IPv6State")},
        {2, 22, 133, get(kIpv6 + "DefaultIPv6Gateway")},
        {2, 22, 133, running(kTcpIp + "DHCPEnable")},
        {2, 23, 132, running(kTcpIp + "DeleteDefaultGateway")},
        {2, 23, 132, setting(kTcpIp + "DefaultGateway", "192.0.2.254")},
        {2, 23, 132, setting(kIpv6 + "DefaultIPv6Gateway", "2001:db8::1")},
        {2, 21, 122, [&] { return configure("10.0.0.1"); }},
        {2, 21, 122, [&] { return configure_ipv6("0", "fe80::2"); }},
        {2, 18, 123, running(kTcpIp + "DHCPDisable")},
        {2, 18, 123, running(kIpv6 + "AutoAssignDisable")},
        {2, 14, 124, running(kTcpIp + "VLANDisable")},
        {2, 25, 99, running(kTcpIp + "VLANDisable")},  // set, but not read back
        {2, 6, 53,
         [&] {
             return tree.run(kTcpIp + "Ping", {{"IPAddress", "192.0.2.10"}});
         }},
        {2, 10, 100, running(kRoutes + "RefreshRouteTableEntry")},
        {2, 11, 129, [&] { return add_route("10.0.0.0"); }},
        {2, 11, 129,
         [&] {
             return tree.run(kRoutes + "DeleteRouteTableEntry", {{"InstanceNumber", "0"}});
         }},
        {2, 10, 100, [&] { return add_route("10.0.9.0"); }},  // added, but not read back
        {2, 8, 97, running(kArp + "RefreshARPTableEntry")},
        {2, 9, 130,
         [&] {
             return tree.run(kArp + "DeleteARPTableEntry", {{"InstanceNumber", "0"}});
         }},
        {2, 7, 93, get(kNic + "MaxMTUSize")},
        {1, 5, 94, get(kNic + "ActivePort")},
        {1, 5, 227, get(kNic + "LogicalLinkStatus")},
    };
    start("zephrin");
    for (const auto& [subsystem, opcode, status, call] : cases) {
        fail(subsystem, opcode, 1);
        EXPECT_EQ(call(), failed(status)) << subsystem << ':' << opcode;
        // The fault is lifted before the next case plants its own, so that one command at a time
        // is refused.
        behave();
    }
}

TEST_F(IscsiNetwork, EachFailureIsLoggedInTheWordsOfItsStep) {
    // A case names texts that the log must hold and texts that it must not. The second list
    // matters where two steps could both report a failure, such as the old address that stays and
    // the new one that is refused.
    const struct {
        const char* name;
        std::function<void()> firmware;
        std::function<Outcome()> call;
        Outcome outcome;
        std::vector<std::string> logged, not_logged;
    } cases[] = {
        {"old address kept",
         [] { fail(2, 21, 1).nth(1); },
         [&] { return configure("10.0.0.1"); },
         failed(122),
         {"INFO:VOKA_delete_ip_from_firmware: ioctl_modify_ip_entry failed\n"},
         {"do_ConfigureIPAddress"}},
        {"new address refused",
         [] { fail(2, 21, 1).nth(2); },
         [&] { return configure("10.0.0.1"); },
         failed(122),
         {"ERROR:do_ConfigureIPAddress: ioctl_modify_ip_entry failed\n"},
         {"VOKA_delete_ip_from_firmware"}},
        {"address state noted",
         [] { patch(2, 21, [](sim::Request& request) { request.answer.put_u32(52, 11); }); },
         [&] { return configure("10.0.0.2"); },
         succeeded(),
         {"ERROR:do_ConfigureIPAddress: ioctl_modify_ip_entry succeded,but the status of the given IP is 11\n"},
         {}},
        {"address state passed over",
         [] { patch(2, 21, [](sim::Request& request) { request.answer.put_u32(52, 12); }); },
         [&] { return configure("10.0.0.3"); },
         succeeded(),
         {},
         {"succeded,but"}},
        {"gateway kept by DHCP",
         [] { fail(2, 23, 1); },
         [&] { return tree.run(kTcpIp + "DHCPEnable"); },
         failed(132),
         {"ERROR:In do_DHCPEnable: Could not delete the old default gateway address\n"},
         {"Could not DEL"}},
        {"interface ids unreadable",
         [] { fail(2, 24, 1); },
         [&] { return tree.try_get(kTcpIp + "InitiatorIPAddress"); },
         failed(98),
         {"ERROR:ioctl_get_all_if_id failed\n", "ERROR:get_all_interfaces failed\n"},
         {}},
        {"interface unreadable",
         [] { fail(2, 25, 1); },
         [&] { return tree.try_get(kTcpIp + "InitiatorIPAddress"); },
         failed(99),
         {"ERROR:ioctl_get_if_info_params failed\n", "ERROR:get_if_info_params failed\n"},
         {}},
        {"IPv6 interface ids unreadable",
         [] { fail(2, 24, 1); },
         [&] { return tree.try_get(kIpv6 + "InitiatorRoutableAddress1"); },
         succeeded(98),
         {},
         {"ioctl_get_all_if_id"}},
        {"IPv6 interface unreadable",
         [] { fail(2, 25, 1); },
         [&] { return tree.try_get(kIpv6 + "InitiatorLinkLocalAddress"); },
         succeeded(99),
         {},
         {"ioctl_get_if_info_params"}},
        {"IPv6 state without interface ids",
         [] { fail(2, 24, 1); },
         [&] { return tree.try_get(kIpv6 + "IPv6State"); },
         failed(98),
         {},
         {"ioctl_get_all_if_id"}},
        {"gateway read",
         [] {},
         [&] { return tree.try_get(kTcpIp + "DefaultGateway"); },
         succeeded(),
         {"INFO:DefaultGateway = 192.0.2.9\n"},
         {}},
        {"gateway unreadable",
         [] { fail(2, 22, 1); },
         [&] { return tree.try_get(kTcpIp + "DefaultGateway"); },
         failed(133),
         {"ERROR:Get Def Gateway failed!!\n"},
         {}},
        {"IPv6 gateway unreadable",
         [] { fail(2, 22, 1); },
         [&] { return tree.try_get(kIpv6 + "DefaultIPv6Gateway"); },
         failed(133),
         {},
         {"Get Def Gateway"}},
        {"old gateway kept",
         [] { fail(2, 23, 1); },
         [&] { return tree.set(kTcpIp + "DefaultGateway", "192.0.2.9"); },
         failed(132),
         {"ERROR:Could not DEL the old address!!\n"},
         {"Could not ADD"}},
        {"new gateway refused",
         [] { fail(2, 23, 1).nth(2); },
         [&] { return tree.set(kTcpIp + "DefaultGateway", "192.0.2.9"); },
         failed(132),
         {"ERROR:Could not ADD the new address!!\n"},
         {"Could not DEL"}},
        {"IPv6 old address kept",
         [] { fail(2, 21, 1).nth(1); },
         [&] { return configure_ipv6("0", "fe80::3"); },
         failed(122),
         {"INFO:VOKA_delete_ipv6_address:ioctl_modify_ip_entry failed\n",
          "ERROR:do_ConfigureIPv6Address:Failed to delete ipaddress "},
         {}},
        {"IPv6 address refused",
         [] { fail(2, 21, 1).nth(2); },
         [&] { return configure_ipv6("0", "fe80::2"); },
         failed(122),
         {"ERROR:do_ConfigureIPv6Address:ioctl_modify_ip_entry failed\n"},
         {}},
        {"IPv6 address state",
         [] { patch(2, 21, [](sim::Request& request) { request.answer.put_u32(52, 12); }); },
         [&] { return configure_ipv6("0", "fe80::4"); },
         failed(122),
         {"ERROR:do_ConfigureIPv6Address: ioctl_modify_ip_entry succeded,but the status of the given IP is 12\n"},
         {}},
        {"IPv6 gateway kept",
         [] { fail(2, 23, 1).nth(1); },
         [&] { return tree.set(kIpv6 + "DefaultIPv6Gateway", "2001:db8::3"); },
         failed(132),
         {"ERROR:handle_DefaultIPv6Gateway:Deleteing Gateway Address failed.\n"},
         {}},
        {"IPv6 gateway not deleted",
         [] { fail(2, 23, 1); },
         [&] { return tree.run(kIpv6 + "DeleteDefaultIPv6Gateway"); },
         failed(132),
         {},
         {"Deleteing"}},
    };
    start("zephrin");
    ASSERT_EQ(tree.set(kIpv6 + "DefaultIPv6Gateway", "2001:db8::2"), succeeded());
    ASSERT_EQ(tree.set(kTcpIp + "DefaultGateway", "192.0.2.9"), succeeded());
    ASSERT_EQ(tree.set("VOKADebugLevel", "5"), succeeded());
    // The answered state is judged by family. For IPv4, state 11 is logged and the change still
    // succeeds, and state 12 passes without a word; for IPv6, state 12 is logged and the change
    // fails with 122.
    for (const auto& [name, firmware, call, outcome, logged, not_logged] : cases) {
        // The log is emptied for each case. Otherwise a line from an earlier one could satisfy the
        // first list or break the second.
        sim::write_file("/var/opt/quenmar/voka/logs/voka2d.log", "");
        firmware();
        EXPECT_EQ(call(), outcome) << name;
        behave();
        for (const std::string& line : logged) EXPECT_THAT(log_text(), testing::HasSubstr(line)) << name;
        for (const std::string& text : not_logged) EXPECT_THAT(log_text(), Not(testing::HasSubstr(text))) << name;
    }
}

TEST_F(IscsiNetwork, ARefusedChangeLeavesTheOldSetting) {
    // Where nth(2) is used, the first command takes the old setting off and the second, which is
    // refused, would put the new one on. The old setting can then be back only because the change
    // restored it with a further command.
    const struct {
        const char* name;
        std::function<void()> refuse;
        std::function<Outcome()> change;
        Outcome outcome;
    } cases[] = {
        {"new address", [] { fail(2, 21, 1).nth(2); }, [&] { return configure("10.0.0.1"); }, failed(122)},
        {"new gateway", [] { fail(2, 23, 1).nth(2); }, setting(kTcpIp + "DefaultGateway", "192.0.2.9"), failed(132)},
        {"old gateway kept by DHCP", [] { fail(2, 23, 1); }, running(kTcpIp + "DHCPEnable"), failed(132)},
        {"DHCP refused", [] { fail(2, 17, 1); }, running(kTcpIp + "DHCPEnable"), failed(116)},
        {"DHCP without a server", [] { fail(2, 17, 1, 24); }, running(kTcpIp + "DHCPEnable"), failed(135)},
        {"new IPv6 gateway", [] { fail(2, 23, 1).nth(2); }, setting(kIpv6 + "DefaultIPv6Gateway", "2001:db8::9"),
         failed(132)},
        {"automatic assignment", [] { fail(2, 17, 1); }, running(kIpv6 + "AutoAssignEnable", {{"Type", "Auto"}}),
         failed(116)},
        {"new link-local address", [] { fail(2, 21, 1).nth(2); }, [&] { return configure_ipv6("0", "fe80::2"); },
         failed(122)},
        {"new routable address", [] { fail(2, 21, 1).nth(2); }, [&] { return configure_ipv6("2", "2001:db8::c"); },
         failed(122)},
        {"assignment not released", [] { fail(2, 18, 1); }, [&] { return configure_ipv6("2", "2001:db8::c"); },
         failed(123)},
    };
    start("zephrin");
    ASSERT_EQ(configure_ipv6("1", "2001:db8::a"), succeeded());
    ASSERT_EQ(configure_ipv6("2", "2001:db8::b"), succeeded());
    ASSERT_EQ(tree.set(kIpv6 + "DefaultIPv6Gateway", "2001:db8::1"), succeeded());
    // Pins the starting point in full. If the setup left a place empty, comparing before and after
    // could pass without showing that anything was restored.
    ASSERT_EQ(settings(),
              "1 192.0.2.100/255.255.255.0 48 2001:db8::a/ 48 2001:db8::b/ 80 fe80::100/ "
              "gateways 192.0.2.1 2001:db8::1");
    const std::string before = interface_fields();
    for (const auto& [name, refuse, change, outcome] : cases) {
        refuse();
        EXPECT_EQ(change(), outcome) << name;
        behave();
        // The comparison is always with the state before the first case, so losses cannot add up
        // unnoticed from case to case.
        EXPECT_EQ(interface_fields(), before) << name;
    }

    // The client learns why the change failed, not why the old address could not go back.
    fail(2, 17, 1);
    // The first address request of DHCPEnable takes the old address off and the second is the one
    // that puts it back. Refusing the second leaves the interface without an IPv4 address, while
    // the gateway does return.
    fail(2, 21, 1).nth(2);
    EXPECT_EQ(tree.run(kTcpIp + "DHCPEnable"), failed(116));
    EXPECT_EQ(network().address_of(Network::kIpv4), "");
    EXPECT_EQ(network().gateway, "192.0.2.1");
}

// When the firmware refuses to take the old setting back as well, the client still learns why the change failed.
TEST_F(IscsiNetwork, ARefusedPutBackLeavesTheRefusalsStatus) {
    // after(1) lets the first command of its kind through and refuses those that follow, so that
    // the old setting goes off, the new one is refused, and the old one cannot return either.
    const struct {
        const char* name;
        std::function<void()> refuse;  ///< the change, and all that puts it back
        std::function<Outcome()> change;
        Outcome outcome;
    } cases[] = {
        {"new address", [] { fail(2, 21, 1).after(1); }, [&] { return configure("10.0.0.1"); }, failed(122)},
        {"new gateway", [] { fail(2, 23, 1).after(1); }, setting(kTcpIp + "DefaultGateway", "192.0.2.9"), failed(132)},
        {"old gateway kept by DHCP",
         [] {
             fail(2, 23, 1);
             // The delete of the address may pass; the gateway's delete then fails, and so does
             // the add that would give the address back. The status has to be the gateway's 132,
             // not the 122 of an address.
             fail(2, 21, 1).after(1);
         },
         running(kTcpIp + "DHCPEnable"), failed(132)},
        {"DHCP",
         [] {
             fail(2, 17, 1);
             fail(2, 23, 1).after(1);
         },
         running(kTcpIp + "DHCPEnable"), failed(116)},
        {"new IPv6 gateway", [] { fail(2, 23, 1).after(1); }, setting(kIpv6 + "DefaultIPv6Gateway", "2001:db8::9"),
         failed(132)},
        {"automatic assignment",
         [] {
             fail(2, 17, 1);
             // Two requests pass because two routable addresses are configured and both are
             // deleted before the assignment starts. The refusals begin with the first one put
             // back.
             fail(2, 21, 1).after(2);
         },
         running(kIpv6 + "AutoAssignEnable", {{"Type", "Auto"}}), failed(116)},
        {"new routable address", [] { fail(2, 21, 1).after(1); }, [&] { return configure_ipv6("1", "2001:db8::c"); },
         failed(122)},
        {"new routable address in a state",
         [] {
             answer_add_with_state(2);
             // The two requests that pass are the delete of the old address and the add that is
             // answered with a state. The third, which puts the old address back, is refused.
             fail(2, 21, 1).after(2);
         },
         [&] { return configure_ipv6("1", "2001:db8::c"); }, failed(122)},
    };
    start("zephrin");
    ASSERT_EQ(configure_ipv6("1", "2001:db8::a"), succeeded());
    ASSERT_EQ(configure_ipv6("2", "2001:db8::b"), succeeded());
    ASSERT_EQ(tree.set(kIpv6 + "DefaultIPv6Gateway", "2001:db8::1"), succeeded());
    for (const auto& [name, refuse, change, outcome] : cases) {
        refuse();
        EXPECT_EQ(change(), outcome) << name;
        behave();
        // Back to where each case starts.
        network().addresses = {{Network::kIpv4, "192.0.2.100", "255.255.255.0"},
                               {Network::kLinkLocal, "fe80::100"},
                               {Network::kRoutable, "2001:db8::a"},
                               {Network::kRoutable, "2001:db8::b"}};
        // The fields are written directly because the refused put-backs left the interface
        // incomplete, which the next case could not start from.
        network().gateway = "192.0.2.1";
        network().ipv6_gateway = "2001:db8::1";
        network().dhcp = network().autoconfiguration = false;
    }
}

// Releasing the assignment, before a static address goes on, takes the addresses that it gave.
TEST_F(IscsiNetwork, ARefusedStaticAddressGivesBackTheAssignmentThatItsReleaseEnded) {
    start("zephrin");
    ASSERT_EQ(tree.run(kIpv6 + "AutoAssignEnable", {{"Type", "Auto"}}), succeeded());
    const std::string assigned = settings();
    // The assignment gave 2001:db8::a00. The two spaces before "automatic" stand around the
    // missing IPv6 gateway.
    ASSERT_EQ(assigned, "1 192.0.2.100/255.255.255.0 48 2001:db8::a00/ 80 fe80::100/ gateways 192.0.2.1  automatic");
    for (const char* type : {"1", "2"}) {
        // The condition picks the add, so deletes are carried out, and the fault ends after one
        // hit. Getting the assigned address back takes a new start of the assignment, since the
        // release had removed it.
        fail(2, 21, 1).where([](const sim::Request& modify) { return modify.payload.u32(4) == 1; }).once();
        EXPECT_EQ(configure_ipv6(type, "2001:db8::c"), failed(122)) << type;
        EXPECT_EQ(settings(), assigned) << type;
    }

    // A state that cannot be read counts as static, and tells the client nothing of its own.
    fail(2, 25, 1).version(1).once();
    EXPECT_EQ(configure_ipv6("2", "2001:db8::c"), succeeded());
    // The assigned 2001:db8::a00 is gone and "automatic" with it: the assignment was released
    // although its state could not be read. The plain success above shows that the failed read
    // left no status behind.
    EXPECT_EQ(settings(), "1 192.0.2.100/255.255.255.0 48 2001:db8::c/ 80 fe80::100/ gateways 192.0.2.1 ");
}

// An address that the firmware does not take, refused or answered with a state that is not success, leaves the
// interface as it was: the address that it was to replace, and the assignment that its release ended, come back.
TEST_F(IscsiNetwork, AnIpv6AddressThatTheFirmwareDoesNotTakeGivesBackWhatItsChangeTookAway) {
    // Refuses the next add and nothing else, so the command that puts the old address back can
    // succeed.
    const auto add_refused = [] {
        fail(2, 21, 1).where([](const sim::Request& request) { return request.payload.u32(4) == 1; }).once();
    };
    const struct {
        const char* name;
        std::function<void()> refuse;
    } refusals[] = {
        {"refused", add_refused},
        {"state 2", [] { answer_add_with_state(2); }},
        {"state 11", [] { answer_add_with_state(11); }},
    };
    start("zephrin");
    ASSERT_EQ(configure_ipv6("1", "2001:db8::a"), succeeded());
    ASSERT_EQ(configure_ipv6("2", "2001:db8::b"), succeeded());
    // The first round starts from two static routable addresses, the second from a running
    // assignment. With three refusals and three address types each, that makes 18 changes.
    for (const bool assigning : {false, true}) {
        if (assigning) {
            ASSERT_EQ(tree.run(kIpv6 + "AutoAssignEnable", {{"Type", "Auto"}}), succeeded());
        }
        // Taken anew in each round, because starting the assignment changes the addresses.
        const std::string before = interface_fields();
        for (const auto& [name, refuse] : refusals) {
            for (const char* type : {"0", "1", "2"}) {
                // Planted again for each type, as each refusal is used up by one add.
                refuse();
                EXPECT_EQ(configure_ipv6(type, "2001:db8::c"), failed(122)) << name << ", type " << type;
                behave();
                EXPECT_EQ(interface_fields(), before) << name << ", type " << type << (assigning ? ", assigning" : "");
            }
        }
    }
}

// A start that the firmware refuses says why, whatever a step before it that the action passes over left.
TEST_F(IscsiNetwork, ARefusedAssignmentStartSaysWhyItself) {
    // The read of the interface before a DHCP start fails once. The action goes on regardless, and
    // the 99 that such a read leaves elsewhere must not reach the client.
    const auto unreadable_dhcp_state = [] { fail(2, 25, 1).once(); };
    // The first address request of the automatic assignment is the delete of a configured address.
    // Its refusal is passed over, and its 122 must not cover the status of the refused start.
    const auto address_that_stays = [] { fail(2, 21, 1).once(); };
    const TreeClient::Parameters automatic = {{"Type", "Auto"}};
    const struct {
        const char* name;
        std::function<void()> passed_over;
        const char* action;
        TreeClient::Parameters parameters;
        unsigned additional;
        Outcome outcome;
    } cases[] = {
        {"DHCP refused", unreadable_dhcp_state, "DHCPEnable", {}, 0, failed(116)},
        // The firmware takes the request, and DHCP does not come on.
        {"DHCP without a server", unreadable_dhcp_state, "DHCPEnable", {}, 24, failed(135)},
        {"automatic assignment refused", address_that_stays, "IPv6Configuration/AutoAssignEnable", automatic, 0,
         failed(116)},
    };
    start("zephrin");
    // Without a routable address the assignment would have nothing to delete, and the address
    // fault would not be met.
    ASSERT_EQ(configure_ipv6("2", "2001:db8::b"), succeeded());
    for (const auto& [name, passed_over, action, parameters, additional, outcome] : cases) {
        passed_over();
        fail(2, 17, 1, additional);
        EXPECT_EQ(tree.run(kTcpIp + action, parameters), outcome) << name;
        behave();
    }
}

// ---- IPv6 ----

TEST_F(IscsiNetwork, Ipv6AddressesHaveTheirPlaces) {
    start("zephrin");
    EXPECT_EQ(tree.get(kIpv6 + "InitiatorLinkLocalAddress"), "FE80:0000:0000:0000:0000:0000:0000:0100");
    EXPECT_EQ(configure_ipv6("0", "fe80::2"), succeeded());
    // A link-local address can be set without releasing an automatic assignment, so no release
    // command goes out. The routable address after it does send one.
    EXPECT_THAT(requests(2, 18), IsEmpty());

    EXPECT_EQ(configure_ipv6("1", "2001:db8::a"), succeeded());
    EXPECT_EQ(last_request(2, 18).payload.u32(4), 0x90U);
    // Places are filled in the firmware's order, so the second stays at zeros until a second
    // routable address has been configured.
    EXPECT_EQ(tree.get(kIpv6 + "InitiatorRoutableAddress2"), kZeroIpv6);
    EXPECT_EQ(configure_ipv6("2", "2001:db8::b"), succeeded());
    EXPECT_EQ(tree.get(kIpv6 + "InitiatorLinkLocalAddress"), "FE80:0000:0000:0000:0000:0000:0000:0002");
    EXPECT_EQ(tree.get(kIpv6 + "InitiatorRoutableAddress1"), "2001:0DB8:0000:0000:0000:0000:0000:000A");
    EXPECT_EQ(tree.get(kIpv6 + "InitiatorRoutableAddress2"), "2001:0DB8:0000:0000:0000:0000:0000:000B");

    // An all-zero address deletes the one in that place. After the first is gone, 2001:db8::b is
    // the routable address that remains.
    EXPECT_EQ(configure_ipv6("1", "0::"), succeeded());
    EXPECT_EQ(network().address_of(Network::kRoutable), "2001:db8::b");
    // State 47 has a status of its own, 69, instead of the 122 that other states give. For an IPv6
    // address it is a failure, while the IPv4 action above reports 69 with success.
    patch(2, 21, [](sim::Request& request) { request.answer.put_u32(52, 47); });
    EXPECT_EQ(configure_ipv6("2", "2001:db8::c"), failed(69));
}

TEST_F(IscsiNetwork, AnIpv6AddressThatCannotBeReadShowsAsNone) {
    start("zephrin");
    // Unlike the IPv4 address, whose read fails outright in this situation, these rows succeed
    // with a value of zeros and carry the reason in the additional status: 98 for the ids, 99 for
    // the interface itself.
    for (const auto& [opcode, status, name] :
         {std::tuple(24U, 98, "InitiatorLinkLocalAddress"), std::tuple(25U, 99, "InitiatorRoutableAddress1"),
          std::tuple(25U, 99, "InitiatorRoutableAddress2")}) {
        fail(2, opcode, 1);
        const Outcome read = tree.try_get(kIpv6 + name);
        EXPECT_EQ(read, succeeded(status)) << name;
        EXPECT_EQ(read.value, kZeroIpv6) << name;
        behave();
    }
}

TEST_F(IscsiNetwork, AnOverlongIpv6TextIsNotCutIntoAnotherAddress) {
    start("zephrin");
    // The full spelling of an IPv6 address has 39 characters and this text has 40. Cut to 39 it
    // would end in 0001 and pass as a valid address.
    const std::string overlong = "2001:0db8:0000:0000:0000:0000:0000:00012";
    EXPECT_EQ(configure_ipv6("1", overlong), failed(17));
    // The zero address is no gateway in either spelling.
    for (const std::string& gateway : {overlong, kZeroIpv6, std::string("::")})
        EXPECT_EQ(tree.set(kIpv6 + "DefaultIPv6Gateway", gateway), failed(17));
    // The texts are judged before any command is sent, so nothing on the interface has been
    // touched.
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(IscsiNetwork, AutomaticAssignmentClearsWhatWasConfigured) {
    start("zephrin");
    EXPECT_EQ(tree.get(kIpv6 + "IPv6State"), "Static");
    configure_ipv6("1", "2001:db8::a");
    configure_ipv6("2", "2001:db8::b");
    EXPECT_EQ(tree.set(kIpv6 + "DefaultIPv6Gateway", "2001:db8::1"), succeeded());
    // The second set replaces the first, which takes the delete of a gateway already held.
    EXPECT_EQ(tree.set(kIpv6 + "DefaultIPv6Gateway", "2001:db8::2"), succeeded());
    EXPECT_EQ(tree.get(kIpv6 + "DefaultIPv6Gateway"), "2001:0DB8:0000:0000:0000:0000:0000:0002");

    EXPECT_EQ(tree.run(kIpv6 + "AutoAssignEnable", {{"Type", "DHCP"}}), succeeded());
    EXPECT_EQ(tree.get(kIpv6 + "IPv6State"), "AutoAssign");
    EXPECT_EQ(tree.get(kIpv6 + "DefaultIPv6Gateway"), kZeroIpv6);
    // The addresses configured by hand are gone. The assigned one takes the first place and the
    // second falls back to zeros.
    EXPECT_EQ(tree.get(kIpv6 + "InitiatorRoutableAddress1"), "2001:0DB8:0000:0000:0000:0000:0000:0A00");
    EXPECT_EQ(tree.get(kIpv6 + "InitiatorRoutableAddress2"), kZeroIpv6);

    // Version 1 of this read belongs to the IPv6 state. Result 2 with additional status 75 is
    // shown as "N/A", while result 1 for the same read makes it fail with 99.
    fail(2, 25, 2, 75).version(1);
    EXPECT_EQ(tree.get(kIpv6 + "IPv6State"), "N/A");
}

TEST_F(IscsiNetwork, OlderChipsHaveNoIpv6) {
    start("vx3");
    for (const char* name : {"IPv6State", "InitiatorLinkLocalAddress", "DefaultIPv6Gateway"})
        EXPECT_EQ(tree.get(kIpv6 + name), "N/A");
    // Setting the gateway is accepted without effect on this chip, whereas the actions fail with
    // 291. Neither reaches the firmware.
    EXPECT_EQ(tree.set(kIpv6 + "DefaultIPv6Gateway", "2001:db8::1"), succeeded());
    EXPECT_EQ(configure_ipv6("1", "2001:db8::a"), failed(291));
    EXPECT_EQ(tree.run(kIpv6 + "AutoAssignEnable", {{"Type", "Auto"}}), failed(291));
    EXPECT_EQ(tree.run(kIpv6 + "DeleteDefaultIPv6Gateway"), failed(291));
    EXPECT_THAT(requests(), IsEmpty());
}

// The firmware only ever shows a valid address, so a tree built by hand shows one that is not.
constexpr Parameter kConfigureParameters[] = {mandatory("AddressType", one_of("0,1,2", 1, 1), ""),
                                              mandatory("IPAddress", text(1, 50), "")};
// The row has no handler to read the firmware with, so it keeps its initial "N/A", which is not a
// valid address. That is the value the action meets when it looks up what to delete.
constexpr Descriptor kIpv6Rows[] = {read_only("InitiatorLinkLocalAddress", text(1, 50), "N/A", ""),
                                    action("ConfigureIPv6Address", "", do_ConfigureIPv6Address, kConfigureParameters)};
// The tables are declared from the innermost group outwards, since each one refers to the table it
// contains.
constexpr Descriptor kTcpIpRows[] = {group("IPv6Configuration", "", kIpv6Rows)};
constexpr Descriptor kNetworkRows[] = {group("TCPIPConfiguration", "", kTcpIpRows)};
constexpr Descriptor kPciRows[] = {read_only("DeviceID", text(0, 8), "0520", "")};
constexpr Descriptor kFunctionRows[] = {group("PCI", "", kPciRows), group("Network", "", kNetworkRows)};
constexpr Descriptor kFunctionType = group_type("iSCSIPhysicalHBA", 1, "", kFunctionRows);
constexpr Descriptor kAdapterRows[] = {holds(kFunctionType)};
constexpr Descriptor kAdapterType = group_type("Tarvex", 1, "", kAdapterRows);
constexpr Descriptor kRootRows[] = {holds(kAdapterType)};
constexpr Descriptor kRoot = group("ROOT", "", kRootRows);

TEST_F(IscsiNetwork, AnIpv6AddressShownInvalidIsNotDeleted) {
    start("zephrin");
    // The tree that start built is dropped and the small one planted in its place. References to
    // nodes of the former tree must not be used after this.
    voka::tree().clear();
    voka::tree().plant(kRoot);
    // The adapter's instance is made first because the function's instance is created beneath it.
    Node* function = initialize_iSCSIPhysicalHBA(*initialize_Tarvex(*voka::tree().root()));
    function->handle() = {.vx_port_number = 1, .driver = DriverType::iscsi};
    Node& tcpip = subgroup(*function, "Network/TCPIPConfiguration");
    // Handles are set by hand, as no discovery runs over this tree and the action takes from them
    // which port and interface it works on.
    tcpip.handle() = {.vx_port_number = 1, .interface_handle = 1};
    Node& ipv6 = subgroup(tcpip, "IPv6Configuration");
    clear_history();

    // Type 0 with an all-zero address asks for the link-local address to be deleted. The action is
    // called directly, so its return value and the last status are checked separately.
    Call call{ipv6, *find_node(ipv6, "ConfigureIPv6Address", Kind::action), {"0", "0::"}};
    // The call itself returns success; that nothing was deleted shows in status 6 and in the empty
    // list of requests.
    EXPECT_EQ(do_ConfigureIPv6Address(call), kSuccess);
    EXPECT_EQ(last_status_code(), 6);
    EXPECT_EQ(last_status_message(), "Invalid Value.");
    EXPECT_THAT(requests(), IsEmpty());
}

// ---- Routes and ARP ----

TEST_F(IscsiNetwork, RoutesKeepTheirNumbersWhileTheyLast) {
    start("zephrin");
    EXPECT_EQ(add_route("10.0.1.0"), succeeded());
    EXPECT_EQ(add_route("10.0.2.0"), succeeded());
    EXPECT_EQ(tree.run(kRoutes + "DeleteRouteTableEntry", {{"InstanceNumber", "1"}}), succeeded());
    // The start gives one route, number 0, and the two added become 1 and 2. Deleting 1 leaves a
    // gap, so that a number a client has noted still means the same route.
    EXPECT_THAT(tree.instances(kRoutes + "RouteTableEntry"), ElementsAre(0, 2));
    EXPECT_EQ(tree.run(kRoutes + "DeleteRouteTableEntry", {{"InstanceNumber", "1"}}), failed(20));

    // The gateway is changed past the tree, so the new value below can come only from the refresh.
    // The refresh also closes the gap, and route 2 becomes 1.
    network().routes.back().gateway = "192.0.2.2";
    EXPECT_EQ(tree.run(kRoutes + "RefreshRouteTableEntry"), succeeded());
    EXPECT_THAT(tree.instances(kRoutes + "RouteTableEntry"), ElementsAre(0, 1));
    EXPECT_EQ(tree.get(kRoutes + "RouteTableEntry1/Destination"), "10.0.2.0");
    EXPECT_EQ(tree.get(kRoutes + "RouteTableEntry1/SubnetMask"), "255.255.255.0");
    EXPECT_EQ(tree.get(kRoutes + "RouteTableEntry1/Gateway"), "192.0.2.2");
}

TEST_F(IscsiNetwork, TheRouteTableHasLimits) {
    start("zephrin");
    EXPECT_EQ(add_route("2001:db8::"), failed(17));
    // These are 14 routes, and with the one from the start the table holds 15. The next add is
    // refused with 245.
    for (int i = 2; i < 16; ++i) EXPECT_EQ(add_route("10.0." + std::to_string(i) + ".0"), succeeded());
    EXPECT_EQ(add_route("10.1.0.0"), failed(245));

    // The rest of the payload is zeros: one more route, however many it claims.
    patch(2, 10, [](sim::Request& request) { request.answer.put_u32(0, 0xFFFFFFFF); });
    EXPECT_EQ(tree.run(kRoutes + "RefreshRouteTableEntry"), succeeded());
    // The 15 real routes and one made of zeros give 16. The claimed count of 0xFFFFFFFF must not
    // lead the reader past the end of the payload.
    EXPECT_EQ(tree.instances(kRoutes + "RouteTableEntry").size(), 16U);
}

TEST_F(IscsiNetwork, DeletingAllRoutesEndsWhenOneStays) {
    start("zephrin");
    add_route("10.0.1.0");
    Node& function = subgroup(*voka::tree().root(), "Tarvex0/iSCSIPhysicalHBA0");
    replace(2, 11, [](sim::Request&) {}).where([](const sim::Request& request) {
        return request.payload.u8(12) == 10;
    });
    EXPECT_EQ(outcome_of(VOKA_delete_available_routes(function)), failed(129));
    // The route that could be deleted is gone; the failure is about the one that stayed.
    EXPECT_EQ(network().routes.size(), 1U);

    behave();
    EXPECT_EQ(VOKA_delete_available_routes(function), 0);
    EXPECT_THAT(network().routes, IsEmpty());
}

TEST_F(IscsiNetwork, ArpEntriesAreRenumberedAndOnlyAdditionsAreSaved) {
    start("zephrin");
    // Looked up anew at each call, because adds and deletes rebuild the entries and a node kept
    // from before might no longer exist.
    const auto first_entry = [] { return subgroup(*voka::tree().root(), kArp + "ARPTableEntry0").creation(); };
    // The last character, g, is not a hexadecimal digit.
    EXPECT_EQ(tree.run(kArp + "AddARPTableEntry", {{"IPAddress", "192.0.2.7"}, {"MACAddress", "02:AB:00:00:00:0g"}}),
              failed(17));
    EXPECT_EQ(tree.run(kArp + "AddARPTableEntry", {{"IPAddress", "192.0.2.7"}, {"MACAddress", "02:AB:00:00:00:07"}}),
              succeeded());
    EXPECT_NE(first_entry(), nullptr);

    EXPECT_EQ(tree.run(kArp + "DeleteARPTableEntry", {{"InstanceNumber", "0"}}), succeeded());
    EXPECT_EQ(tree.get(kArp + "ARPTableEntry0/IPAddress"), "192.0.2.7");
    EXPECT_EQ(tree.get(kArp + "ARPTableEntry0/MACAddress"), "02-ab-00-00-00-07");
    // After a delete the entries are listed without a creation, even the one that came from an
    // add.
    EXPECT_EQ(first_entry(), nullptr);

    // A claimed count of 65 makes the refresh fail as a whole and leaves the listed entries alone,
    // unlike the route table, which takes the routes it can read.
    patch(2, 8, [](sim::Request& request) { request.answer.put_u32(0, 65); });
    EXPECT_EQ(tree.run(kArp + "RefreshARPTableEntry"), failed(97));
    EXPECT_THAT(tree.instances(kArp + "ARPTableEntry"), ElementsAre(0));
}

// A replayed link to an entry makes the tree refuse its delete: the firmware's table may not change first.
TEST_F(IscsiNetwork, ADeleteOfAnEntryThatALinkStandsForChangesNothingAndSaysWhy) {
    start("zephrin");
    ASSERT_EQ(add_route("10.0.1.0"), succeeded());
    ASSERT_EQ(tree.run(kArp + "AddARPTableEntry", {{"IPAddress", "192.0.2.7"}, {"MACAddress", "02:AB:00:00:00:07"}}),
              succeeded());
    // Replaying saved lines creates the two links below the root, one to a route and one to an ARP
    // entry, each pointing at instance 0.
    ASSERT_EQ(restore_saved("SYMLINK|Route|ROOT|ROOT/" + kRoutes + "RouteTableEntry0\n" + "SYMLINK|Arp|ROOT|ROOT/" +
                            kArp + "ARPTableEntry0\n"),
              succeeded());
    ASSERT_TRUE(tree.exists("Route") && tree.exists("Arp"));
    // Joins the firmware's side and the tree's side in one text, so a delete that reached just one
    // of them is noticed.
    const auto tables = [&] {
        return interface_fields() + " instances " +
               testing::PrintToString(tree.instances(kRoutes + "RouteTableEntry")) +
               testing::PrintToString(tree.instances(kArp + "ARPTableEntry"));
    };
    const std::string before = tables();
    for (const std::string& action : {kRoutes + "DeleteRouteTableEntry", kArp + "DeleteARPTableEntry"}) {
        clear_history();
        EXPECT_EQ(tree.run(action, {{"InstanceNumber", "0"}}), returned(4, 4)) << action;
        // The refusal has to come before the command: once the firmware had dropped the entry, the
        // tree would go on listing one that no longer exists.
        EXPECT_THAT(requests(), IsEmpty()) << action;
        EXPECT_EQ(tables(), before) << action;
    }
}

// ---- The Ethernet port ----

TEST_F(IscsiNetwork, TheEthernetPortIsTheFunctionsOwn) {
    start("zephrin");
    EXPECT_EQ(tree.get(kNic + "MACAddress"), sim::mac_text(adapter().iscsi().mac, '-'));
    EXPECT_EQ(last_request(1, 1).payload.u16(0), 0x0100);
    EXPECT_EQ(tree.get(kNic + "MaxMTUSize"), "9018");
    EXPECT_EQ(tree.get("Tarvex0/iSCSIPhysicalHBA1/Network/NICConfiguration/ActivePort"), "1");
    EXPECT_EQ(tree.get(kNic + "LogicalLinkStatus"), "Up");
    // The link goes down without the tree being told, so "Down" shows that the status is read
    // again on each get.
    adapter().port(0).link_up = false;
    EXPECT_EQ(tree.get(kNic + "LogicalLinkStatus"), "Down");

    EXPECT_EQ(tree.run(kNic + "RefreshNICConfig"), succeeded());
    fail(1, 1, 1);
    // Just the result is compared here; the test below checks which status comes with it.
    EXPECT_EQ(tree.run(kNic + "RefreshNICConfig").result, 1);
}

TEST_F(IscsiNetwork, AnUnreadableAddressSaysWhy) {
    start("zephrin");
    const auto read_mac = [&] { return tree.try_get(kNic + "MACAddress"); };
    const auto refresh = [&] { return tree.run(kNic + "RefreshNICConfig"); };
    // Three ways of failing lead to three statuses: a driver call that fails gives 1, a refusal by
    // the firmware without a reason gives 116, and an answer too long for the buffer gives 31. The
    // refresh has to pass the status on just as the read does.
    const std::tuple<const char*, std::function<void()>, std::function<Outcome()>, Outcome> cases[] = {
        {"driver refuses the call", [] { fail_driver_call(1, 1, EINVAL); }, read_mac, failed(1)},
        {"refused without a reason", [] { fail(1, 1, sim::kFailed); }, read_mac, failed(116)},
        {"answer too long for the buffer", [] { fail(1, 1, sim::kInsufficientBuffer); }, read_mac, failed(31)},
        {"refresh, driver refuses the call", [] { fail_driver_call(1, 1, EINVAL); }, refresh, failed(1)},
    };
    for (const auto& [name, breaks, call, expected] : cases) {
        breaks();
        EXPECT_EQ(call(), expected) << name;
        behave();
    }
}

TEST_F(IscsiNetwork, AnUnknownCodeLeavesTheLastValue) {
    start("zephrin");
    // This read comes first so that there is a good value to keep.
    EXPECT_EQ(tree.get(kNic + "PortMaxSpeed"), "10Gb");
    // The codes put into both answers are ones the rows have no text for. The commands themselves
    // succeed, so the reads do too, and the value shown before stays.
    patch(2, 7, [](sim::Request& request) { request.answer.put_u32(8, 7); });
    patch(1, 5, [](sim::Request& request) { request.answer.fill(0, 12, 2); });
    EXPECT_EQ(tree.get(kNic + "PortMaxSpeed"), "10Gb");
    // ActivePort is not read earlier in this test, so "Port 0" is what the row held after the
    // start.
    EXPECT_EQ(tree.get(kNic + "ActivePort"), "Port 0");
}

}  // namespace
}  // namespace voka::test
