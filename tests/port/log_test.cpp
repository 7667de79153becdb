// What the port handlers write to the log when the firmware refuses them: each line names the routine that failed.
#include "port/port_fixture.hpp"
#include "sim/machine/files.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

const std::string kDcbx = kPort + "DCBX/";
const std::string kTlvs = kDcbx + "ApplicationTLVGroups/";
const std::string kQcn = kDcbx + "QCN/";

/// "ERROR:" for level 3, "INFO:" for level 5, nothing for level 6, as the log tags its entries.
std::string entry(const char* tag, const std::string& text) {
    // The separator in front ties the tag to the text: entry("", "x") is ",   x", which does not
    // occur in ",   ERROR:x", so a tagged entry is not mistaken for an untagged one. What precedes
    // the separator on the log line is not compared.
    return std::string(",   ") + tag + text;
}

struct PortLog : PortTest {
    // The configuration file has to be in place before start() so that the start already logs at
    // level 6, the level of the untagged entries. A test that needs a failure during the discovery
    // cannot use this helper, because the start is over when it returns.
    void start_logging_everything(const char* host) {
        boot(host);
        sim::write_file("/etc/opt/voka/libvoka.conf", "VOKALogLevel 6\n");
        start();
    }
};

TEST_F(PortLog, FailuresNameTheRoutineThatMetThem) {
    start_logging_everything("zephrin");
    // Each case provokes a failure or a trace and lists the entries it must leave. The texts are
    // compared literally, routine names and punctuation included; those ending in "= " stop before
    // a value that the case does not fix.
    const struct {
        const char* what;
        std::function<void(const PortTest&)> provoke;
        std::vector<std::string> lines;
    } cases[] = {
        {"a refresh of the peer's TLVs",
         [](const PortTest& test) {
             test.fail(16, 1, kRefusal);
             test.tree.refresh(kTlvs + "PeerTLVSetting");
         },
         {entry("ERROR:", "group_PeerTLVSetting:Failed to get DCBX CFG params.\n")}},
        {"a flag of PFC",
         [](const PortTest& test) {
             // The refusal is logged twice, by the routine that sent the command and by its
             // caller, which reports status 1.
             test.fail(16, 1, kRefusal);
             test.tree.try_get(kDcbx + "PFC/AdministratorPFCSetting/Enabled");
         },
         {entry("ERROR:", "VOKA_get_feature_vars:Get DCBX CFG params failed.\n"),
          entry("ERROR:", "handle_pfc_feature_vars:VOKA_get_feature_vars failed with status 1.\n")}},
        {"a flag of priority groups, set",
         [](const PortTest& test) {
             test.fail(16, 2, kRefusal);
             test.tree.set(kDcbx + "PriorityGroups/AdministratorPGSetting/Willing", "No");
         },
         {entry("ERROR:", "VOKA_set_feature_vars:Set DCBX CFG params failed.\n"),
          entry("ERROR:", "handle_pg_feature_vars:VOKA_set_feature_vars failed with status 1.\n")}},
        {"an application TLV",
         [](const PortTest& test) {
             test.fail(16, 1, kRefusal);
             test.tree.try_get(kTlvs + "AdministratorTLVSetting/ApplicationTLV0/ProtocolID");
         },
         {entry("ERROR:", "handle_apptlv_feature_vars:Failed to get feature vars with status 1.\n")}},
        {"an added TLV",
         [](const PortTest& test) {
             // version(1) limits the refusal to the version-1 payload. kRefusal ends the action
             // here, with no turn to the older payload; the answer 1, 75 is the one that leads
             // there, as the next test shows.
             test.fail(16, 1, kRefusal).version(1);
             test.tree.run(kTlvs + "AdministratorTLVSetting/AddApplicationTLV",
                           {{"ProtocolSelector", "0"}, {"ProtocolID", "1"}, {"PriorityBitMap", "1"}});
         },
         {entry("ERROR:", "do_AddApplicationTLV:Get DCBX CFG params V1 ioctl Failed.\n")}},
        {"a deleted TLV",
         [](const PortTest& test) {
             // The read of the current parameters is not refused, so the action gets as far as its
             // write. The first expected entry has no tag: it is the trace of the argument, which
             // needs level 6.
             test.fail(16, 2, kRefusal).version(1);
             test.tree.run(kTlvs + "AdministratorTLVSetting/DeleteApplicationTLV", {{"InstanceNumber", "0"}});
         },
         {entry("", "do_DeleteApplicationTLV: params[0] = 0\n"),
          entry("ERROR:", "do_DeleteApplicationTLV:Set DCBX CFG params failed.\n")}},
        {"a QCN flag whose read fails",
         [](const PortTest& test) {
             test.fail(16, 1, kRefusal).version(1);
             test.tree.set(kQcn + "AdministratorQCNSetting/Willing", "Yes");
         },
         {entry("ERROR:", "VOKA_set_QCN_props:Failed to get DCBX CFG params.\n"),
          entry("ERROR:", "handle_update_qcn_props:VOKA_set_QCN_props failed with status 1.\n")}},
        {"a QCN flag whose write fails",
         [](const PortTest& test) {
             test.fail(16, 2, kRefusal).version(1);
             test.tree.set(kQcn + "AdministratorQCNSetting/Willing", "Yes");
         },
         {entry("ERROR:", "VOKA_set_QCN_props:Failed to Set DCBX CFG params.\n")}},
        {"operational QCN on firmware without it",
         [](const PortTest& test) {
             // Here a get, not a TLV action, meets the answer 1, 75: it is logged as an error with
             // status 0xd5, and handle_update_qcn_props logs a plain 1.
             test.fail(16, 1, 1, 75).version(1);
             test.tree.try_get(kQcn + "OperationalQCNSettings/OperationalMode");
         },
         {entry("ERROR:", "VOKA_get_QCN_props:Get DCBX CFG command failed with status 0xd5.\n"),
          entry("ERROR:", "handle_update_qcn_props:1\n")}},
        {"the operational priority groups",
         [](const PortTest& test) { test.tree.try_get(kDcbx + "PriorityGroups/OperationalPGSettings/Synced"); },
         {entry("INFO:", "VOKA_get_operating_value:op_desc_cnt = "),
          entry("ERROR:", "VOKA_get_feature_vars:op_flag = ")}},
        {"an operating descriptor of length 0",
         [](const PortTest& test) {
             // Zeroes the 16-bit field at offset 18 of one answer, which the routine takes as the
             // descriptor's length. Nothing is refused: the length is logged as 0x0 and op_flag
             // comes out 0, in an entry tagged ERROR all the same.
             test.patch(1, 108, [](sim::Request& read) { read.answer.put_u16(18, 0); }).once();
             test.tree.try_get(kDcbx + "PriorityGroups/OperationalPGSettings/Synced");
         },
         {entry("INFO:", "VOKA_get_operating_value:length = 0x0\n"),
          entry("INFO:", "VOKA_get_operating_value:mode = 0x1\n"),
          entry("ERROR:", "VOKA_get_feature_vars:op_flag = 0\n")}},
        {"an LLDP switch",
         [](const PortTest& test) {
             const std::string tx = kPort + "LLDP/LocalConfiguration/TxState";
             // Setting the value just read takes the shortcut without a write and logs the
             // "already set" entry. The opposite value, set further down, is needed to get past
             // that shortcut to the refused write.
             test.tree.set(tx, test.tree.get(tx));
             test.fail(15, 2, kRefusal);
             test.tree.set(tx, test.tree.get(tx) == "Enabled" ? "Disabled" : "Enabled");
         },
         {entry("INFO:", "In get_lldp_props, chassis type = "),
          entry("INFO:", "In handle_LLDP_properties, The property is already set with this value.\n"),
          entry("ERROR:", "In handle_LLDP_properties, ioctl_set_lldp_params failed.\n")}},
        {"a rebuild of the channels",
         [](const PortTest& test) { test.tree.refresh(kPort + "ChannelManagement"); },
         {entry("INFO:", "group_Tarvex_PortDiscoveryAndConfiguration_ChannelManagement:port number is 1\n")}},
        {"a boot state whose function number is no number",
         [](const PortTest& test) {
             // Overwrites the property in the tree itself, without the firmware. The result of the
             // path lookup is dereferenced unchecked, so the group must exist on the host started
             // above. The get that follows finds "two" where it needs a number.
             set_prop_val(*internal_get_node_path("ROOT/Tarvex0/NICPhysicalHBA1/PCI", Kind::group), "FunctionNumber",
                          "two");
             test.tree.try_get("Tarvex0/NICPhysicalHBA1/NetworkBootConfiguration/NetworkBootState");
         },
         {entry("ERROR:", "handle_networkboot_config: pf_num is invalid\n")}},
        {"the DCBX state",
         [](const PortTest& test) { test.tree.try_get(kDcbx + "DCBXPortVars/DCBXState"); },
         {entry("INFO:", "handle_DCBXState:function_caps = ")}},
    };
    for (const auto& [what, provoke, lines] : cases) {
        // The log grows through the cases, so only the part past this length belongs to the case
        // about to run.
        const std::size_t before = log_text().size();
        provoke(*this);
        behave();
        const std::string written = log_text().substr(before);
        // Each text is looked for on its own: neither the order of the entries nor extra ones
        // between them are checked.
        for (const std::string& line : lines) EXPECT_THAT(written, testing::HasSubstr(line)) << what;
    }
}

// On firmware without version 1 of the payload, the work is that of the version-0 routine, which has no
// congestion-notification priorities.
TEST_F(PortLog, TlvActionsOnTheOlderPayloadLogUnderItsRoutine) {
    start_logging_everything("zephrin");
    // Set without a count, this holds for both actions below: each tries version 1, is answered 1,
    // 75 and goes on with version 0.
    fail(16, 1, 1, 75).version(1);
    const std::size_t before = log_text().size();
    // 280 is 256 + 16 + 8, or 0x118, the value expected in the entry of the version-0 routine.
    ASSERT_EQ(tree.run(kTlvs + "AdministratorTLVSetting/AddApplicationTLV",
                       {{"ProtocolSelector", "0"}, {"ProtocolID", "1"}, {"PriorityBitMap", "280"}}),
              succeeded());
    ASSERT_EQ(tree.run(kTlvs + "AdministratorTLVSetting/DeleteApplicationTLV", {{"InstanceNumber", "0"}}), succeeded());
    const std::string written = log_text().substr(before);
    EXPECT_THAT(written, testing::HasSubstr(entry("", "VOKA_get_dcbx_cfg_v0:prior_bit = 0x118\n")));
    EXPECT_THAT(written, testing::HasSubstr(entry("ERROR:",
                                                  "do_DeleteApplicationTLV:Get DCBX CFG params V1 ioctl "
                                                  "failed.\n")));
    EXPECT_THAT(written, testing::Not(testing::HasSubstr("do_AddApplicationTLV:prior_bit")));
    EXPECT_THAT(written, testing::Not(testing::HasSubstr("qcn_cnpv_bv")));
}

TEST_F(PortLog, TheDiscoveryTellsWhatServesEachPort) {
    boot("zephrin");
    sim::write_file("/etc/opt/voka/libvoka.conf", "VOKALogLevel 6\n");
    // The read with 2 in its first payload byte is the one for the peer's TLVs. The refusal has to
    // stand before start(), so boot, file and start are spelled out here instead of using the
    // helper.
    fail(16, 1, kRefusal).where([](const sim::Request& read) { return read.payload.u8(0) == 2; });
    start();
    // The whole log is taken, as these entries are written during the start itself.
    const std::string written = log_text();
    EXPECT_THAT(written, testing::HasSubstr(entry("",
                                                  "VOKA_get_port_discovery_config:j = 1 phba = iSCSIPhysicalHBA1 "
                                                  "bitmap = 1\n")));
    EXPECT_THAT(written, testing::HasSubstr(entry("ERROR:",
                                                  "VOKA_get_port_discovery_config:Get DCBX CFG params "
                                                  "failed for Peer TLV.\n")));
    EXPECT_THAT(written, testing::HasSubstr(entry("INFO:",
                                                  "VOKA_update_speed_props:Status of ioctl_get_phy_details "
                                                  "= 0\n")));
    EXPECT_THAT(written,
                testing::HasSubstr(entry("INFO:", "VOKA_update_speed_props:temp_speed_supported for Force = ")));
}

}  // namespace
}  // namespace voka::test
