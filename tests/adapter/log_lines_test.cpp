// What the adapter's handlers write into the log when something fails, at which level.
#include <gmock/gmock.h>

#include <functional>

#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using AdapterLog = SimulatedHost;

TEST_F(AdapterLog, FailuresWriteTheirLines) {
    start("full");
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    const auto without_profiles = [] { fail(1, 164, sim::kFailed, sim::kInvalidOpcode); };
    const struct {
        std::function<void()> provoke;
        std::string path;
        const char* line;
    } cases[] = {
        {without_profiles, "Tarvex0/NICPhysicalHBA1/SRIOVState",
         "   INFO:SRIOV State is not supported for given pf.\n"},
        {[&] {
             without_profiles();
             patch(1, 81, [](sim::Request& request) { request.answer.put_u32(0, 0); });
         },
         "Tarvex1/NICPhysicalHBA0/SRIOVState", "   INFO:SRIOV State is not supported for given pf.\n"},
        {[] {
             fail(1, 7, sim::kFailed).where([](const sim::Request& request) { return request.payload.u32(4) == 15; });
         },
         "Tarvex1/EraseAllConfiguration",
         "   ERROR:do_EraseAllConfiguration:Erasing Port Configuration Failed for PortDiscoveryAndConfiguration1.\n"},
        {[] {
             fail(1, 7, sim::kFailed).where([](const sim::Request& request) { return request.payload.u32(4) == 14; });
         },
         "Tarvex1/EraseAllConfiguration",
         "   ERROR:do_EraseAllConfiguration:Erasing NIC Configuration Failed for NICPhysicalHBA0.\n"},
        {[] {
             fail(1, 7, sim::kFailed).where([](const sim::Request& request) { return request.payload.u32(4) == 6; });
         },
         "Tarvex1/EraseAllConfiguration",
         "   ERROR:do_EraseAllConfiguration:Erasing iSCSI Configuration Failed for iSCSIPhysicalHBA0.\n"},
    };
    for (const auto& one : cases) {
        behave();
        const std::size_t before = log_text().size();
        one.provoke();
        if (one.path.ends_with("Configuration")) {
            tree.run(one.path);
        } else {
            tree.get(one.path);
        }
        EXPECT_THAT(log_text().substr(before), testing::HasSubstr(one.line)) << one.path;
    }
}

}  // namespace
}  // namespace voka::test
