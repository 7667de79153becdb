// Every step of the discovery and iSNS actions that someone else may refuse, refused in turn: what the client sees,
// and the saved files, the firmware and open-iscsi left as they were.
#include "sim/firmware/isns.hpp"
#include "sim/machine/namespaces.hpp"
#include "sim/tools/open_iscsi.hpp"

#include <functional>
#include <sstream>

#include "iscsi/settings/fixture.hpp"

namespace voka::test {
namespace {

class DiscoveryRefusals : public InitiatorSettings {
protected:
    static sim::Isns& firmware() { return adapter().iscsi().state<sim::Isns>(); }
    static sim::OpenIscsi& daemon() { return host().state<sim::OpenIscsi>(); }

    /// Everything that a refused action must leave as it was.
    std::string state() const {
        std::ostringstream text;
        // A missing file is written as "(none)", so that one which a refused action created empty,
        // or removed, counts as a change.
        for (const std::string& file : {kPortalFile, kTargetFile, kOptionsFile}) {
            text << file << ":" << (sim::file_exists(file) ? sim::read_file(file) : "(none)") << "\n";
        }
        text << "isns:" << firmware().flags << "," << firmware().entity;
        for (const sim::Portal& server : firmware().servers) text << "," << server.address << ":" << server.port;
        for (const auto& record : daemon().discoveries)
            text << "\nrecord:" << record.type << "," << record.portal.address;
        // The tree's instances belong to the state as well: a refused add must not leave a group
        // for a portal or server that does not exist.
        for (const std::string& group : {kDiscovery + "SendTargetPortal", kFunction + "iSNS/iSNSServer"}) {
            text << "\n" << group << ":";
            for (const int instance : tree.instances(group)) text << instance << " ";
        }
        return text.str();
    }

    /// The folder keeps its files, but has no room for a rewrite of any of them.
    static void fill_folder() {
        // The contents are read before the limit is set and written back under it, so that they
        // take up part of the limited room.
        std::vector<std::pair<std::string, std::string>> kept;
        for (const std::string& file : {kPortalFile, kTargetFile, kOptionsFile}) {
            if (sim::file_exists(file)) kept.emplace_back(file, sim::read_file(file));
        }
        sim::limit_space("/etc/opt/voka", 4 * 4096);
        for (const auto& [file, content] : kept) sim::write_file(file, content);
        // The filler is as large as the whole room of 16384 bytes, so beside any kept content it
        // cannot fit. The exception is the expected end; a write that succeeds means that there
        // was still space, and the test fails.
        try {
            sim::write_file("/etc/opt/voka/filler", std::string(4 * 4096, 'x'));
        } catch (const std::system_error&) {
            return;
        }
        FAIL() << "the folder is not full";
    }

    Outcome configure_server(const std::string& address = "192.0.2.21") const {
        return tree.run(kFunction + "iSNS/ConfigureiSNSServer", {{"IPAddress", address}});
    }
    Outcome add_portal() const { return add_send_target_portal("192.0.2.11"); }
    Outcome delete_server() const { return delete_instance(kFunction + "iSNS/DeleteiSNSServer"); }

    /// With one send-target portal and one iSNS server.
    void start_configured(std::string_view host_name) {
        start(host_name);
        ASSERT_EQ(add_send_target_portal(), succeeded());
        ASSERT_EQ(configure_server("192.0.2.20"), succeeded());
    }

    // The refusal and the action are functions because they have to run between the two readings
    // of the state, not when the table is built.
    struct Refusal {
        const char* what;
        std::function<void()> refuse;
        std::function<Outcome()> act;
        Outcome outcome;
    };

    // The refusals run one after another on the same host, and each has to leave the state as it
    // was, or the next would start from something else. behave comes before the second reading,
    // because a failure still in force could disturb the reading itself.
    void refuse_each(const std::vector<Refusal>& refusals) {
        for (const Refusal& refusal : refusals) {
            const std::string before = state();
            refusal.refuse();
            const Outcome outcome = refusal.act();
            behave();
            EXPECT_EQ(outcome, refusal.outcome) << refusal.what;
            EXPECT_FALSE(outcome.message.empty()) << refusal.what;
            EXPECT_EQ(state(), before) << refusal.what;
        }
    }
};

TEST_F(DiscoveryRefusals, TheFirmwareRouteLeavesEverythingAsItWas) {
    start_configured("zephrin");
    const auto add_portal = [&] { return this->add_portal(); };
    const auto delete_portal = [&] { return delete_instance(kDiscovery + "DeleteSendTargetPortal"); };
    const auto delete_server = [&] { return this->delete_server(); };
    const auto through_dhcp = [&] { return tree.run(kFunction + "iSNS/DiscoveryiSNSThruDHCP"); };
    // Takes the options file away only for the length of the action. It is back before the state
    // is compared; otherwise its absence would count as a change made by the refused action. The
    // row's own refusal is therefore empty.
    const auto add_portal_without_options = [&] {
        const std::string options = sim::read_file(kOptionsFile);
        sim::remove_path(kOptionsFile);
        const Outcome outcome = add_portal();
        sim::write_file(kOptionsFile, options);
        return outcome;
    };
    const auto read = [&] { fail(2, 28, 1); };
    const auto write = [&] { fail(2, 29, 1); };
    // The firmware's own status is the result, as its wrapper gives it.
    const Outcome not_read = returned(116, 80);
    // The result 116 belongs to adding a server and to DHCP discovery. A delete whose write fails
    // has the same status 81, but as an ordinary failure.
    const Outcome not_written = returned(116, 81);
    // Several rows delete the same portal or server, which works only because the refused deletes
    // before them left it in place.
    refuse_each({
        {"portal add, file blocked", [] { block("temp_stp.txt"); }, add_portal, failed(319)},
        {"portal add, initiator options missing", [] {}, add_portal_without_options, failed(1)},
        {"portal delete, file blocked", [] { block("temp_stp.txt"); }, delete_portal, failed(319)},
        {"server add, read", read, [&] { return configure_server(); }, not_read},
        {"server add, write", write, [&] { return configure_server(); }, not_written},
        {"server delete, read", read, delete_server, not_read},
        {"server delete, write", write, delete_server, failed(81)},
        {"dhcp, read", read, through_dhcp, not_read},
        {"dhcp, write", write, through_dhcp, not_written},
    });
    // Removes the block, so that the next 319 comes from the full folder and not from a leftover
    // of the rows above.
    sim::remove_path("/etc/opt/voka/temp_stp.txt");
    refuse_each({{"portal add, folder full", fill_folder, add_portal, failed(319)}});

    // The firmware has taken the server; only the instances could not be made to show it.
    fail(2, 28, 1).nth(2);
    // The first read passes and the second fails, after the write. The client sees the same
    // outcome as for a read refused at the start, although the firmware has changed: its list
    // holds the new server alone, in place of 192.0.2.20.
    EXPECT_EQ(configure_server(), not_read);
    EXPECT_THAT(firmware().servers, testing::ElementsAre(sim::Portal{"192.0.2.21", 3205}));
}

TEST_F(DiscoveryRefusals, TheSoftwareRouteLeavesEverythingAsItWas) {
    start_configured("open-iscsi");
    const auto add_portal = [&] { return this->add_portal(); };
    const auto delete_server = [&] { return this->delete_server(); };
    refuse_each({
        {"portal add, record", [] { fail_tool("iscsiadm -m discoverydb -t st -p * -I * -o new", 6); }, add_portal,
         failed(81)},
        {"portal add, file blocked", [] { block("temp_stp.txt"); }, add_portal, failed(319)},
        {"portal add, file blocked, record not deletable",
         [] {
             // With the delete refused too, a record made before the file turned out to be blocked
             // could not be taken back and would show in the state. The client is told of the
             // file, 319, and not of the tool.
             block("temp_stp.txt");
             fail_tool("iscsiadm -m discoverydb -t st -p * -I * --op=delete", 6);
         },
         add_portal, failed(319)},
        {"server add, record", [] { fail_tool("iscsiadm -m discoverydb -t isns -p * -I * -o new", 6); },
         [&] { return configure_server(); }, failed(81)},
        {"server delete, record", [] { fail_tool("iscsiadm -m discoverydb -t isns -p * -I * --op=delete", 6); },
         delete_server, failed(81)},
    });
    // As on the firmware route, the block has to go first, or the full folder would not be what is
    // tested.
    sim::remove_path("/etc/opt/voka/temp_stp.txt");
    refuse_each({{"portal add, folder full", fill_folder, add_portal, failed(319)}});

    // open-iscsi has taken the server; only the listing that would show it failed.
    fail_tool("iscsiadm -m discovery ...", 6);
    // Status 80 is also what a failed read gives on the firmware route, there with the result 116.
    // The record is looked up in the daemon because the tree could not be brought up to date.
    EXPECT_EQ(configure_server(), failed(80));
    EXPECT_EQ(daemon().discoveries.back().portal.address, "192.0.2.21");
}

// A replayed link to the portal or the server makes the tree refuse their delete: neither the file nor the firmware
// may change first.
TEST_F(DiscoveryRefusals, ADeleteOfAGroupThatALinkStandsForChangesNothingAndSaysWhy) {
    start_configured("zephrin");
    ASSERT_EQ(restore_saved("SYMLINK|Portal|ROOT|ROOT/" + kDiscovery + "SendTargetPortal0\n" +
                            "SYMLINK|Server|ROOT|ROOT/" + kFunction + "iSNS/iSNSServer0\n"),
              succeeded());
    // Without both links the deletes below would simply succeed, so their presence is settled
    // first.
    ASSERT_TRUE(tree.exists("Portal") && tree.exists("Server"));
    // The refusals are empty because the links themselves make the tree refuse. The unchanged
    // state shows that the tree is asked before the file or the firmware is written.
    refuse_each({
        {"portal delete", [] {}, [&] { return delete_instance(kDiscovery + "DeleteSendTargetPortal"); },
         returned(4, 4)},
        {"server delete", [] {}, [&] { return delete_server(); }, returned(4, 4)},
    });
}

}  // namespace
}  // namespace voka::test
