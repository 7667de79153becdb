// The software route against Debian's own iscsiadm and tgtd, on the loopback device of the simulated host.
// Records and discovery work without the daemon; a login would need iSCSI in the kernel.
#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "sim/machine/namespaces.hpp"
#include "sim/tools/open_iscsi.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::HasSubstr;
using testing::Not;

const std::string kTools = VOKA_ISCSI_TOOLS;
const std::string kInitiator = "Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/";

// Runs the tree's calls against the real iscsiadm and a running tgtd. SetUp boots the simulated
// host first, since the network, the sysfs files and the iface record belong to it. The target
// comes up next, and iscsiadm is handed over to the real program last.
class RealOpenIscsi : public SimulatedHost {
protected:
    void SetUp() override {
        // The skip leaves SetUp before tgtd starts, so tgtd_ stays 0 and TearDown has nothing to
        // stop.
        if (!sim::file_exists(kTools)) GTEST_SKIP() << "open-iscsi and tgt are absent: run scripts/unpack-iscsi-tools";
        boot("open-iscsi");
        sim::make_private("/run");
        sim::make_directories("/run/lock");
        sim::configure_network("link set dev lo up\naddress add 192.0.2.10/32 dev lo\n");
        find_tools();
        prepare_initiator();
        start_target();
        replace_tool("iscsiadm ...", [](sim::ToolRun& run) { run.run_real_tool(); });
    }

    void TearDown() override {
        // kill with 0 would signal the whole process group, and with -1 nearly every process, so a
        // daemon that did not start must be ruled out here.
        if (tgtd_ <= 0) return;
        kill(tgtd_, SIGKILL);
        sim::wait_for(tgtd_);
    }

    static sim::ProgramResult tgtadm(std::vector<std::string> words) {
        words.insert(words.begin(), {"tgtadm", "--lld", "iscsi"});
        return sim::run_program(words);
    }

private:
    static void find_tools() {
        std::string libraries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kTools))
            if (entry.path().filename().string().ends_with("-linux-gnu")) libraries += ":" + entry.path().string();
        // substr(1) drops the leading colon, since the loader takes an empty entry as the current
        // directory.
        setenv("LD_LIBRARY_PATH", libraries.substr(1).c_str(), 1);
        setenv("PATH", (std::getenv("PATH") + (":" + kTools + "/sbin:" + kTools + "/usr/sbin")).c_str(), 1);
    }

    /// The function's iface, over plain TCP in place of the adapter.
    static void prepare_initiator() {
        // The name serves as the file's name and as iface.iscsi_ifacename inside it, and the two
        // must agree.
        const std::string iface = sim::OpenIscsi::interface_of(adapter().iscsi()) + ".ipv4.0";
        sim::write_file("/etc/iscsi/ifaces/" + iface,
                        "iface.iscsi_ifacename = " + iface +
                            "\niface.transport_name = tcp\niface.initiatorname = iqn.2000-01.test:host\n");
        sim::write_file("/etc/iscsi/iscsid.conf", "node.startup = manual\n");
        sim::write_file("/sys/class/iscsi_transport/tcp/handle", "1\n");
        sim::write_file("/sys/class/iscsi_transport/tcp/caps", "0x39\n");
    }

    void start_target() {
        // setpriv has the kernel kill tgtd when its parent dies, and -f keeps tgtd in the
        // foreground, so the pid kept for TearDown stays that of the daemon.
        tgtd_ =
            sim::start_program({"setpriv", "--pdeathsig", "KILL", "tgtd", "-f", "--iscsi", "portal=192.0.2.10:3260"});
        // tgtadm fails until the daemon answers. 200 tries, 50 ms apart, wait for about 10 s;
        // after that the first command below reports the failure.
        for (int tries = 0; tries < 200 && tgtadm({"-m", "target", "-o", "show"}).exit_status != 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));

        // The order matters: the target and the account must exist before they are bound.
        const std::vector<std::string> commands[] = {
            {"-m", "target", "-o", "new", "--tid", "1", "-T", "iqn.2000-01.test:offered"},
            {"-m", "target", "-o", "bind", "--tid", "1", "-I", "ALL"},
            {"-m", "account", "-o", "new", "--user", "the-host", "--password", "host-secret-001"},
            {"-m", "account", "-o", "bind", "--user", "the-host"},  // for discovery
        };
        for (const auto& command : commands) {
            const sim::ProgramResult result = tgtadm(command);
            ASSERT_EQ(result.exit_status, 0) << result.output;
        }
    }

    pid_t tgtd_ = 0;
};

TEST_F(RealOpenIscsi, TargetsChapAndDiscoveryBecomeRecords) {
    const TreeClient::Parameters chap = {
        {"AuthenticationMethod", "One-Way CHAP"}, {"TargetCHAPName", "the-host"}, {"TargetSecret", "host-secret-001"}};
    const std::string authentication = kInitiator + "Target0/TargetLoginOptions/Authentication/";
    const auto records = [] { return sim::run_program({"iscsiadm", "-m", "node", "-o", "show", "--show"}).output; };
    start();

    ASSERT_EQ(
        tree.run(kInitiator + "AddTarget", {{"TargetName", "iqn.2000-01.test:added"}, {"IPAddress", "192.0.2.11"}}),
        succeeded());
    EXPECT_EQ(tree.run(authentication + "ConfigureCHAP", chap).result, 0);
    EXPECT_THAT(records(), HasSubstr("node.name = iqn.2000-01.test:added\n"));
    EXPECT_THAT(records(), HasSubstr("node.session.auth.password = host-secret-001\n"));
    EXPECT_EQ(tree.run(authentication + "DeleteCHAP"), succeeded());
    EXPECT_THAT(records(), HasSubstr("node.session.auth.password = <empty>\n"));

    const std::string portal = kInitiator + "Discovery/SendTargetPortal0/";
    ASSERT_EQ(
        tree.run(kInitiator + "Discovery/AddSendTargetPortal", {{"IPAddress", "192.0.2.10"}, {"PortNumber", "3260"}}),
        succeeded());
    // tgtd asks for the account bound to discovery, and this portal has no credentials yet, so the
    // first attempt fails and the same call succeeds after ConfigureCHAP.
    EXPECT_EQ(tree.run(portal + "DiscoverTargets").result, 1);
    EXPECT_EQ(tree.run(portal + "SendTargetPortalLoginOptions/Authentication/ConfigureCHAP", chap).result, 0);
    EXPECT_EQ(tree.run(portal + "DiscoverTargets"), succeeded());
    // The added target holds number 0, so the one that tgtd reports becomes Target1.
    EXPECT_EQ(tree.get(kInitiator + "Target1/TargetISCSIName"), "iqn.2000-01.test:offered");
    EXPECT_EQ(tree.get(kInitiator + "Target1/TargetPortal0/PortalGroupTag"), "1");

    EXPECT_EQ(tree.run(kInitiator + "DeleteTarget", {{"InstanceNumber", "0"}}), succeeded());
    EXPECT_THAT(records(), testing::AllOf(HasSubstr("iqn.2000-01.test:offered"), Not(HasSubstr("test:added"))));
}

}  // namespace
}  // namespace voka::test
