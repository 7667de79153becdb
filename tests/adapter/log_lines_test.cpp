// What the adapter's handlers write into the log when something fails, at which level.
#include <gmock/gmock.h>

#include <functional>

#include "sim/channel/message.hpp"
#include "sim/machine/files.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using AdapterLog = SimulatedHost;

// Fails the erases of one region without an additional status. The rule is returned so that a
// caller could narrow it further.
SimulatedMachine::CommandRule& fail_erase_of(unsigned region) {
    return SimulatedMachine::fail(1, 7, sim::kFailed).where([region](const sim::Request& request) {
        return request.payload.u32(4) == region;
    });
}

/// Both port descriptors of every profile name the first port, which then has every function twice.
void give_both_ports_the_first_link() {
    // An answer to 1/164 is a count in 4 bytes, followed by descriptors of 88 bytes that begin
    // with their type. With a count of 3 the loop visits bytes 4, 92 and 180 and ends before 268.
    constexpr std::size_t kDescriptorSize = 88;
    constexpr unsigned kPortDescriptor = 0x55;
    SimulatedMachine::patch(1, 164, [](sim::Request& request) {
        // The top bit of the word is not part of the count. Left in, it would drive the loop far
        // past the descriptors.
        const std::uint32_t count = request.answer.u32(0) & 0x7fffffff;
        for (std::size_t at = 4; at < 4 + count * kDescriptorSize; at += kDescriptorSize) {
            // Byte 4 of a port descriptor holds its link; 0 makes it the first port's. Descriptors
            // of other types stay as they are.
            if (request.answer.u8(at) == kPortDescriptor) request.answer.put_u8(at + 4, 0);
        }
    });
}

// Counts line ends, so a last line without one would be missed. The cast turns the signed count
// into the type that a container's size has.
std::size_t lines_of_file(const char* path) {
    return static_cast<std::size_t>(std::ranges::count(sim::read_file(path), '\n'));
}

// Each case provokes one failure and names the line it must leave. The cases run in order on one
// machine, so what a case changes in the files is there for the next.
TEST_F(AdapterLog, FailuresWriteTheirLines) {
    start("full");
    // The cases expect INFO lines as well as ERROR lines, so the level is set before the first of
    // them.
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    const auto without_profiles = [] { fail(1, 164, sim::kFailed, sim::kInvalidOpcode); };
    constexpr char kProfileFile[] = "/etc/opt/voka/config_prof.txt";
    // Setting a profile makes the configured-profile file be written anew. A failed assertion
    // leaves this lambda alone, not the test, so the case would still go on.
    const auto rebuild_configured_profile = [&] {
        ASSERT_EQ(tree.run("Tarvex0/ProfileManagement/SetProfileId", {{"ProfileId", "17"}}), succeeded(280));
    };
    const struct {
        std::function<void()> provoke;
        const char* line;
        const char* absent = nullptr;  // a line that another writer would put in its place
    } cases[] = {
        {[&] {
             without_profiles();
             tree.get("Tarvex0/NICPhysicalHBA1/SRIOVState");
         },
         "   INFO:SRIOV State is not supported for given pf.\n"},
        {[&] {
             // Takes away both sources of the state: the profiles are refused, and the table read
             // by 1/81 claims to have no entries.
             without_profiles();
             patch(1, 81, [](sim::Request& request) { request.answer.put_u32(0, 0); });
             tree.get("Tarvex1/NICPhysicalHBA0/SRIOVState");
         },
         "   INFO:SRIOV State is not supported for given pf.\n"},
        {[&] {
             // The level, the name of the action and the failing object are all part of the line,
             // so the three erase cases differ in more than the region.
             fail_erase_of(15);
             tree.run("Tarvex1/EraseAllConfiguration");
         },
         "   ERROR:do_EraseAllConfiguration:Erasing Port Configuration Failed for PortDiscoveryAndConfiguration1.\n"},
        {[&] {
             fail_erase_of(14);
             tree.run("Tarvex1/EraseAllConfiguration");
         },
         "   ERROR:do_EraseAllConfiguration:Erasing NIC Configuration Failed for NICPhysicalHBA0.\n"},
        {[&] {
             fail_erase_of(6);
             tree.run("Tarvex1/EraseAllConfiguration");
         },
         "   ERROR:do_EraseAllConfiguration:Erasing iSCSI Configuration Failed for iSCSIPhysicalHBA0.\n"},
        {[&] {
             // The write of the profile is refused, and the status in the log is the library's
             // 116, not the firmware's.
             fail(1, 165, sim::kFailed);
             tree.run("Tarvex0/PortDiscoveryAndConfiguration1/ChannelManagement/Channel0/ConfigureQoS",
                      {{"MinBandwidth", "10"}, {"MaxBandwidth", "20"}});
         },
         "   ERROR:do_ConfigureQoS:status of ioctl_set_profile_config = 116\n"},
        // On a Zephrin, the modes that decide whether the bandwidth can change.
        {[&] {
             tree.run("Tarvex0/PortDiscoveryAndConfiguration1/ChannelManagement/Channel0/ConfigureQoS",
                      {{"MinBandwidth", "10"}, {"MaxBandwidth", "20"}});
         },
         "   INFO:do_ConfigureQoS:channel_state = NPAR conf_state = NPAR reboot_state = No\n"},
        {[&] {
             fail(19, 3, sim::kFailed);
             EXPECT_EQ(tree.try_get("Tarvex0/FRUVPD/FRUVPDData0"), failed(116));
         },
         "   ERROR:Reading Block Zero Data Failed.\n"},
        {[&] {
             // Opcode 114 appears in the log as 0x72, and the additional status 23 as 0x17 on a
             // line of its own, which the next case looks for.
             fail(1, 114, sim::kFailed, 23);
             EXPECT_EQ(tree.try_get("Tarvex1/Personality/ConfiguredPersonality"), failed(177));
         },
         "   ERROR:ioctl_get_configured_personality:IOCTL with opcode:0x72 subsystem:0x1 failed with status 0x1\n",
         "The IOCTL with opcode:0x72"},
        {[&] {
             fail(1, 114, sim::kFailed, 23);
             tree.try_get("Tarvex1/Personality/ConfiguredPersonality");
         },
         "   ERROR:ioctl_get_configured_personality:Additional status = 0x17\n"},
        // A port's lines are compared with those that the file already holds only where other adapters have lines.
        {[&] {
             // With each function listed twice and no other adapter in the file, the repeated
             // lines are kept. Four functions, for example, would leave eight lines.
             give_both_ports_the_first_link();
             rebuild_configured_profile();
             EXPECT_EQ(lines_of_file(kProfileFile), 2 * tree.instances("Tarvex0/ProfileManagement/ConfiguredProfile/"
                                                                       "Port0/Function")
                                                            .size());
         },
         "   ERROR:VOKA_enum_cfg_profile_port_function:Invalid buffer.\n", "Duplicate enrty found."},
        {[&] {
             // The line of another adapter must be in the file before the rebuild, because it
             // switches the comparison on. The repeats are now dropped, and the 1 stands for this
             // added line: four functions would leave five.
             sim::write_file(kProfileFile, sim::read_file(kProfileFile) + "X1,0x9,16,NPAR,0x0,NIC,N/A\n");
             give_both_ports_the_first_link();
             rebuild_configured_profile();
             EXPECT_EQ(lines_of_file(kProfileFile), 1 + tree.instances("Tarvex0/ProfileManagement/ConfiguredProfile/"
                                                                       "Port0/Function")
                                                            .size());
         },
         "   VOKA_enum_cfg_profile_port_function:Duplicate enrty found.\n", "Invalid buffer."},
        // The file system refuses the lock on the configured-profile file.
        {[&] {
             SimulatedMachine::refuse_locks_of(kProfileFile);
             tree.set("Tarvex0/ProfileManagement/ConfiguredProfile/Port0/Function1/SRIOVState", "Disabled");
         },
         "   Failed to get a file lock for temp_cprof.txt"},
        // The lock is refused once the rebuild has begun, with the old lines in the file.
        {[&] {
             // The refusal is set from within the answer to 1/164, a command that the rebuild
             // itself sends. Set earlier, it would already meet the steps before that command.
             SimulatedMachine::patch(1, 164, [&](sim::Request&) { SimulatedMachine::refuse_locks_of(kProfileFile); });
             tree.run("Tarvex0/ProfileManagement/SetProfileId", {{"ProfileId", "17"}});
         },
         "   VOKA_delete_cfg_prof_from_file: Failed to get a file lock for temp_conf_prof.txt\n"},
        // The start cannot remove the file without its lock, so the rebuild finds the old lines to remove.
        {[&] {
             SimulatedMachine::refuse_locks_of(kProfileFile);
             restart();
         },
         "   VOKA_delete_cfg_prof_from_file: Failed to get a file lock for temp_conf_prof.txt\n"},
    };
    for (const auto& one : cases) {
        // Drops the rules of the case before; most of them have no limit and would go on failing
        // commands.
        behave();
        // The log keeps growing over the cases, so its length is noted and only what is added
        // afterwards is searched. A line from an earlier case can then not satisfy a later one.
        const std::size_t before = log_text().size();
        one.provoke();
        const std::string written = log_text().substr(before);
        // The refused locks are kept in a file and not among the command rules, so they are lifted
        // separately, before the next case needs the lock.
        sim::remove_path(sim::kRefusedLocksFile);
        EXPECT_THAT(written, testing::HasSubstr(one.line));
        // Most cases leave this null and check nothing more; the others make sure that the similar
        // line was not written.
        if (one.absent != nullptr) {
            EXPECT_THAT(written, testing::Not(testing::HasSubstr(one.absent)));
        }
    }
}

}  // namespace
}  // namespace voka::test
