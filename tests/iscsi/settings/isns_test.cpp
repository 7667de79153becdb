#include "sim/firmware/isns.hpp"

#include "iscsi/settings/fixture.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class IsnsActions : public InitiatorSettings {
protected:
    static sim::Isns& firmware() { return adapter().iscsi().state<sim::Isns>(); }
    Outcome configure(const std::string& address) const {
        return tree.run(isns + "ConfigureiSNSServer", {{"IPAddress", address}});
    }
    Outcome remove(int number) const { return delete_instance(isns + "DeleteiSNSServer", number); }
    std::vector<int> servers() const { return tree.instances(isns + "iSNSServer"); }
    /// The action that made a server, and its first two parameters.
    std::string creator_of(const std::string& server) const {
        VOKA_persistency_info info{};
        if (VOKA_get_persistence_info(tree.tag(isns + server), &info) != 0) return "none";
        return tree.name_of(info.action) + "(" + info.params[0] + "," + info.params[1] + ")";
    }

    const std::string isns = kFunction + "iSNS/";
};

TEST_F(IsnsActions, SwitchingOnTwiceWritesOnce) {
    start("zephrin");
    EXPECT_EQ(tree.set(isns + "iSNSEnabled", "Yes"), succeeded());
    EXPECT_EQ(tree.set(isns + "iSNSEnabled", "yes"), succeeded());
    EXPECT_EQ(requests(2, 29).size(), 1U);
    EXPECT_EQ(firmware().entity, initiator().name);
    EXPECT_EQ(tree.get(isns + "iSNSEnabled"), "Yes");
    EXPECT_EQ(tree.set(isns + "iSNSEnabled", "No"), succeeded());
    EXPECT_EQ(tree.get(isns + "iSNSEnabled"), "No");
}

TEST_F(IsnsActions, ASecondServerReplacesTheFirstAndDeletingGoesByAddress) {
    start("zephrin");
    EXPECT_EQ(configure("127.0.0.1").result, 1);
    EXPECT_EQ(configure("192.0.2.20"), succeeded());
    EXPECT_EQ(configure("2001:db8::20"), succeeded(32));
    EXPECT_THAT(firmware().servers, ElementsAre(sim::Portal{"2001:db8::20", 3205}));
    EXPECT_THAT(servers(), ElementsAre(0, 1));

    EXPECT_EQ(remove(0), succeeded());
    EXPECT_EQ(firmware().servers.size(), 1U);
    EXPECT_EQ(remove(1), succeeded());
    EXPECT_THAT(firmware().servers, IsEmpty());
    EXPECT_EQ(remove(1), failed(20));
}

TEST_F(IsnsActions, TheInstanceNumberIsTakenAsWritten) {
    start("zephrin");
    configure("192.0.2.20");
    for (const char* number : {"00", "0x0", "1"}) {
        EXPECT_EQ(tree.run(isns + "DeleteiSNSServer", {{"InstanceNumber", number}}), failed(20)) << number;
    }
    EXPECT_THAT(servers(), ElementsAre(0));
    EXPECT_THAT(firmware().servers, ElementsAre(sim::Portal{"192.0.2.20", 3205}));
}

TEST_F(IsnsActions, AServerRecordsTheActionThatBroughtItIn) {
    start("zephrin");
    EXPECT_EQ(configure("192.0.2.20"), succeeded());
    EXPECT_EQ(creator_of("iSNSServer0"), "ConfigureiSNSServer(192.0.2.20,3205)");
    firmware().reachable = {"192.0.2.30", 3205};
    EXPECT_EQ(tree.run(isns + "DiscoveryiSNSThruDHCP"), succeeded());
    EXPECT_EQ(creator_of("iSNSServer1"), "DiscoveryiSNSThruDHCP(192.0.2.30,3205)");
    firmware().servers = {{"192.0.2.40", 3260}};
    tree.refresh(kFunction + "iSNS");
    EXPECT_EQ(creator_of("iSNSServer2"), "ConfigureiSNSServer(192.0.2.40,3260)");
}

TEST_F(IsnsActions, ADeleteSucceedsExactlyWhenTheServerIsGone) {
    start("zephrin");
    configure("192.0.2.20");
    fail(2, 29, 1).once();
    EXPECT_EQ(remove(0), failed(81));
    EXPECT_THAT(servers(), ElementsAre(0));

    firmware().servers.push_back({"192.0.2.21", 3205});  // unreachable: the write is taken, and reported as failed
    EXPECT_EQ(remove(0).result, 0);
    EXPECT_THAT(firmware().servers, ElementsAre(sim::Portal{"192.0.2.21", 3205}));
}

TEST_F(IsnsActions, AVx3TakesOneServerAndDhcpMayNameIt) {
    start("vx3");
    EXPECT_EQ(tree.run(isns + "DiscoveryiSNSThruDHCP"), succeeded());
    EXPECT_EQ(last_request(2, 29).payload.u16(544), 0x40);
    restart();
    EXPECT_EQ(tree.get(isns + "iSNSServer0/IPAddress"), "192.0.2.20");
    clear_history();
    EXPECT_EQ(configure("192.0.2.21"), failed(81));
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(IsnsActions, TheSoftwareRouteKeepsServersInOpenIscsi) {
    start("open-iscsi");
    EXPECT_EQ(tree.run(isns + "DiscoveryiSNSThruDHCP"), failed(310));
    EXPECT_EQ(configure("192.0.2.20"), succeeded());
    EXPECT_THAT(requests(2, 29), IsEmpty());
    EXPECT_EQ(remove(0), succeeded());
    restart();
    EXPECT_THAT(servers(), IsEmpty());
}

}  // namespace
}  // namespace voka::test
