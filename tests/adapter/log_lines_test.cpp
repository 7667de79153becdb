// What the adapter's handlers write into the log when something fails, at which level.
#include <gmock/gmock.h>

#include <functional>

#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using AdapterLog = SimulatedHost;

SimulatedMachine::CommandRule& fail_erase_of(unsigned region) {
    return SimulatedMachine::fail(1, 7, sim::kFailed).where([region](const sim::Request& request) {
        return request.payload.u32(4) == region;
    });
}

TEST_F(AdapterLog, FailuresWriteTheirLines) {
    start("full");
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    const auto without_profiles = [] { fail(1, 164, sim::kFailed, sim::kInvalidOpcode); };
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
             without_profiles();
             patch(1, 81, [](sim::Request& request) { request.answer.put_u32(0, 0); });
             tree.get("Tarvex1/NICPhysicalHBA0/SRIOVState");
         },
         "   INFO:SRIOV State is not supported for given pf.\n"},
        {[&] {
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
             fail(1, 165, sim::kFailed);
             tree.run("Tarvex0/PortDiscoveryAndConfiguration1/ChannelManagement/Channel0/ConfigureQoS",
                      {{"MinBandwidth", "10"}, {"MaxBandwidth", "20"}});
         },
         "   ERROR:do_ConfigureQoS:status of ioctl_set_profile_config = 116\n"},
        {[&] {
             fail(19, 3, sim::kFailed);
             EXPECT_EQ(tree.try_get("Tarvex0/FRUVPD/FRUVPDData0"), failed(116));
         },
         "   ERROR:Reading Block Zero Data Failed.\n"},
        {[&] {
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
    };
    for (const auto& one : cases) {
        behave();
        const std::size_t before = log_text().size();
        one.provoke();
        const std::string written = log_text().substr(before);
        EXPECT_THAT(written, testing::HasSubstr(one.line));
        if (one.absent != nullptr) {
            EXPECT_THAT(written, testing::Not(testing::HasSubstr(one.absent)));
        }
    }
}

}  // namespace
}  // namespace voka::test
