#include "sim/firmware/initiator.hpp"
#include "support/simulated_host.hpp"
#include "tree/node.hpp"

namespace voka::test {
namespace {

using IscsiStatistics = SimulatedHost;
using Values = std::vector<std::pair<std::string, std::string>>;

const std::string kInitiator = "Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/iSCSIStatistics/";
const std::string kSession = "Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/Target0/Session0/iSCSISessionStatistics/";

TEST_F(IscsiStatistics, EachPropertyShowsItsOwnField) {
    start("full");
    const Values expected = {
        {"NodeRoles", "2"},
        {"NodeCount", "1"},
        {"PortalProtocol", "6"},
        {"PortalTag", "1"},
        {"SessionCount", "1"},
        {"SessionFailureCount", "9"},
        {"LastSessionFailureType", "ConnectionTimeoutErrors"},
        {"LastSessionRmtNodeName", "iqn.2000-01.test:retired"},
        {"SessionDigestErrors", "2"},
        {"SessionConnectionTimeout", "4"},
        {"SessionFormatErrors", "3"},
        {"LoginFailures", "10"},
        {"LastFailureTime", "86400"},
        {"LastFailureType", "LoginAuthenticationFailure"},
        {"LastTgtFailureName", "iqn.2000-01.test:retired"},
        {"LastTgtFailureAddr", "192.0.2.11"},
        {"LoginAcceptRsps", "25"},
        {"LoginOtherFailRsps", "1"},
        {"LoginRedirectRsps", "6"},
        {"LoginAuthFailRsps", "2"},
        {"LoginAuthFails", "3"},
        {"LoginNegoFails", "4"},
        {"LogoutNormals", "17"},
        {"LogoutOthers", "7"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(tree.get(kInitiator + name), value) << name;

    const Values of_session = {
        {"SessionDirection", "2"}, {"SessionTargetAlias", "disk0"},    {"CmdPdus", "1257"},
        {"RspPdus", "1256"},       {"TxDataOctetsHigh", "6000000000"}, {"RxDataOctetsHigh", "7000000000"},
        {"DigestErrors", "1"},     {"CxnTimeoutErrors", "2"}};
    for (const auto& [name, value] : of_session) EXPECT_EQ(tree.get(kSession + name), value) << name;
}

TEST_F(IscsiStatistics, FullFieldsAreNeitherNegativeNorOverrun) {
    start("full");
    tree.get(kInitiator + "LastFailureType");
    const auto fill = [](sim::Request& request) { request.answer.fill(0, request.answer.size(), 0xFF); };
    patch(2, 30, fill);
    patch(6, 47, fill);
    patch(6, 48, [](sim::Request& request) { request.answer.fill(8 + 72, 40, 0xFF); });

    EXPECT_EQ(tree.get(kInitiator + "PortalCount"), "ffff");
    EXPECT_EQ(tree.get(kInitiator + "LoginFailures"), "4294967295");
    EXPECT_EQ(tree.get(kInitiator + "LastTgtFailureName").size(), 224U);
    EXPECT_EQ(tree.get(kInitiator + "LastFailureType"), "LoginAuthenticationFailure");
    EXPECT_EQ(tree.get(kSession + "DigestErrors"), "4294967295");
    EXPECT_EQ(tree.get(kSession + "TxDataOctetsHigh"), "18446744073709551615");
}

TEST_F(IscsiStatistics, SessionsAreAskedForInBatchesUntilTheRightOneComes) {
    start("full");
    auto& initiator = adapter().iscsi().state<sim::Initiator>();
    while (initiator.sessions.size() < 120)
        initiator.add_session("iqn.2000-01.test:disk1").status = sim::Session::kOpen;
    const auto batches = [&] {
        clear_history();
        EXPECT_EQ(tree.get(kSession + "CmdPdus"), "1257");
        std::vector<unsigned> sizes;
        for (const sim::Request& request : requests(6, 48)) sizes.push_back(request.payload.u32(4));
        return sizes;
    };
    EXPECT_EQ(batches(), std::vector<unsigned>({50}));
    initiator.sessions.reverse();
    EXPECT_EQ(batches(), std::vector<unsigned>({50, 50, 20}));
    initiator.sessions.pop_back();
    EXPECT_EQ(tree.try_get(kSession + "CmdPdus"), failed(1));
}

TEST_F(IscsiStatistics, ASessionWithoutHandleKeepsItsCountersOnceTheFirstBatchIsAnswered) {
    start("full");
    const std::string shown = tree.get(kSession + "CmdPdus");
    static_cast<Node*>(get_node(tree.tag(kSession.substr(0, kSession.rfind("/iSCSISessionStatistics")))))
        ->handle() = {};
    patch(6, 48, [](sim::Request& request) { request.answer.fill(8 + 72, 4, 0xFF); });

    clear_history();
    const Outcome outcome = tree.try_get(kSession + "CmdPdus");
    EXPECT_EQ(outcome, succeeded());
    EXPECT_EQ(outcome.value, shown);
    EXPECT_EQ(requests(6, 48).size(), 1U);
    fail(6, 48, 1);
    EXPECT_EQ(tree.try_get(kSession + "CmdPdus"), failed(92));
}

TEST_F(IscsiStatistics, EachFailedReadHasItsStatus) {
    start("full");
    fail(2, 30, 1);
    fail(6, 46, 1);
    fail(6, 47, 1);
    fail(6, 48, 1).once();
    EXPECT_EQ(tree.try_get(kInitiator + "NodeCount"), failed(91));
    EXPECT_EQ(tree.try_get(kInitiator + "SessionCount"), failed(95));
    EXPECT_EQ(tree.try_get(kInitiator + "LoginFailures"), failed(96));
    EXPECT_EQ(tree.try_get(kSession + "CmdPdus"), failed(92));
    fail(6, 48, 1, 18);
    EXPECT_EQ(tree.try_get(kSession + "CmdPdus"), failed(35));
    behave();

    // With no list to give, the firmware leaves the counters as last shown.
    const std::string shown = tree.get(kSession + "CmdPdus");
    patch(6, 29, [](sim::Request& request) { request.needs(0); }).once();
    clear_history();
    const Outcome outcome = tree.try_get(kSession + "CmdPdus");
    EXPECT_EQ(outcome, succeeded(31));
    EXPECT_EQ(outcome.value, shown);
    EXPECT_TRUE(requests(6, 48).empty());
}

TEST_F(IscsiStatistics, OpenIscsiHasNoneForTheInitiator) {
    start("open-iscsi");
    for (const std::string& name : tree.children(kInitiator.substr(0, kInitiator.size() - 1), NODE_TYPE_PROPERTY))
        EXPECT_EQ(tree.get(kInitiator + name), "N/A") << name;
    EXPECT_TRUE(requests().empty());
}

}  // namespace
}  // namespace voka::test
