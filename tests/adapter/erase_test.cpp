/*
 * Runs the erase actions and the factory reset of simulated adapters through the tree, and
 * compares each outcome with the firmware requests that the action left behind. A test starts a
 * named machine, may install a rule that fails command 1/7 (erase) or replaces 1/169 (reset), and
 * then runs an action by its path. The recorded requests pile up across actions until the history
 * is cleared, so an expected list can span several runs. A rule without a once stays in force and
 * adds to those set after it.
 */
#include <gmock/gmock.h>

#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Installed through fail, although the erase of an iSCSI or NIC function counts this status as a
// success.
constexpr unsigned kRebootRequired = 44;

class Erase : public SimulatedHost {
protected:
    // Lists the regions in the order sent, from the 32-bit word at byte 4 of the payload. Refused
    // erases are listed too, which lets the tests show that later steps still ran.
    std::vector<unsigned> erased_regions() const {
        std::vector<unsigned> regions;
        for (const sim::Request& request : requests(1, 7)) regions.push_back(request.payload.u32(4));
        return regions;
    }

    // Refuses the erase of one region and leaves the others to the simulated firmware.
    static void fail_region(unsigned region) {
        fail(1, 7, sim::kFailed, sim::kInvalidOpcode).where([region](const sim::Request& request) {
            return request.payload.u32(4) == region;
        });
    }
};

TEST_F(Erase, OneFunctionOrPort) {
    start("full");
    const struct {
        const char* action;
        const char* region;
        sim::Function& function;
        int failure;
        Outcome reboot;  // what a call for an immediate reboot gives
    } cases[] = {
        {"Tarvex1/NICPhysicalHBA1/EraseNICConfiguration", "0e", adapter(1).nic(1), 188, succeeded(239)},
        {"Tarvex1/PortDiscoveryAndConfiguration1/ErasePortandDiscoveryConfiguration", "0f", adapter(1).iscsi(1), 187,
         returned(55, 187)},
        {"Tarvex2/PortDiscoveryAndConfiguration1/ErasePortandDiscoveryConfiguration", "0f", adapter(2).nic(1), 187,
         returned(55, 187)},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(tree.run(one.action), succeeded(184));
        const sim::Request request = last_request(1, 7);
        // The 40 hex digits are a payload of 20 bytes: the word 3, the region with its low byte
        // first (0e is 14), and 12 zero bytes.
        EXPECT_EQ(request.payload.hex(), std::string("03000000") + one.region + std::string(30, '0'));
        // Addresses are compared, so it must be the very function of the table: an iSCSI one
        // carries the port's erase on Tarvex1, a NIC one on Tarvex2.
        EXPECT_EQ(&request.function(), &one.function);
        EXPECT_EQ(request.port_number, 1U);

        fail(1, 7, kRebootRequired).once();
        EXPECT_EQ(tree.run(one.action), one.reboot);
        fail(1, 7, sim::kFailed, sim::kInvalidOpcode).once();
        EXPECT_EQ(tree.run(one.action), returned(213, one.failure));
    }
}

TEST_F(Erase, EverythingOfOneAdapterAndNothingOfAnother) {
    start("full");
    EXPECT_EQ(tree.run("Tarvex1/EraseAllConfiguration"), succeeded(184));
    // The order is part of the check: iSCSI functions (6), then ports (15), then NIC functions
    // (14).
    EXPECT_THAT(erased_regions(), ElementsAre(6, 6, 15, 15, 14, 14));
    EXPECT_THAT(requests(1, 169), IsEmpty());
    for (const sim::Request& request : requests(1, 7)) EXPECT_EQ(&request.adapter(), &adapter(1));
}

TEST_F(Erase, ACallForARebootIsASuccessOfEveryRegionButThePorts) {
    start("full");
    fail(1, 7, kRebootRequired);
    EXPECT_EQ(tree.run("Tarvex1/iSCSIPhysicalHBA0/EraseConfiguration"), succeeded(239));
    EXPECT_EQ(tree.run("Tarvex1/EraseAllConfiguration"), returned(55, 187));
    // The first 6 comes from the single erase. The two 14s show that the NIC functions were still
    // erased after the ports had failed.
    EXPECT_THAT(erased_regions(), ElementsAre(6, 6, 6, 15, 15, 14, 14));
    EXPECT_THAT(log_text(), testing::HasSubstr("do_EraseAllConfiguration:Erasing Port Configuration Failed for "
                                               "PortDiscoveryAndConfiguration1.\n"));
}

TEST_F(Erase, EveryStepRunsAndTheFirstFailureIsReported) {
    start("zephrin");
    // The additional 1/169 that a Zephrin gets may be refused as unsupported without spoiling the
    // result.
    fail(1, 169, sim::kNotSupported);
    EXPECT_EQ(tree.run("Tarvex0/EraseAllConfiguration"), succeeded(184));
    EXPECT_EQ(last_request(1, 169).version, 0U);
    EXPECT_EQ(last_request(1, 169).payload.u64(0), 0U);

    clear_history();
    fail_region(15);
    const Outcome outcome = tree.run("Tarvex0/EraseAllConfiguration");
    EXPECT_EQ(outcome, returned(213, 187));
    EXPECT_THAT(outcome.message, testing::StartsWith("Failed to erase port"));
    EXPECT_THAT(erased_regions(), SizeIs(10));
    EXPECT_THAT(requests(1, 169), SizeIs(1));

    // Region 15 is still refused as well, and ports come before NIC functions, so the port's 187
    // stays the result.
    fail_region(14);
    EXPECT_EQ(tree.run("Tarvex0/EraseAllConfiguration"), returned(213, 187));
    EXPECT_THAT(log_text(), testing::HasSubstr("Erasing NIC Configuration Failed for NICPhysicalHBA5."));

    fail_region(6);
    EXPECT_EQ(tree.run("Tarvex0/EraseAllConfiguration"), tree.run("Tarvex0/iSCSIPhysicalHBA0/EraseConfiguration"));
}

TEST_F(Erase, AFactoryResetNamesOneProfileOrAll) {
    start("full");
    const std::string reset = "Tarvex0/ResetFactoryDefaults";
    // 256 is refused as a parameter, yet 0x0100 is what goes out when no profile is named.
    EXPECT_EQ(tree.run(reset, {{"ProfileId", "256"}}), failed(7));
    EXPECT_EQ(tree.run("Tarvex1/ResetFactoryDefaults"), failed(338));
    EXPECT_THAT(requests(), IsEmpty());

    const std::pair<TreeClient::Parameters, unsigned> cases[] = {
        {{}, 0x0100}, {{{"ProfileId", "0"}}, 0}, {{{"ProfileId", "0x11"}}, 17}};
    for (const auto& [parameters, sent] : cases) {
        EXPECT_EQ(tree.run(reset, parameters), succeeded(239));
        EXPECT_EQ(last_request(1, 169).version, 1U);
        EXPECT_EQ(last_request(1, 169).payload.u64(0), sent);
    }

    replace(1, 169, [](sim::Request&) {});
    EXPECT_EQ(tree.run(reset), failed(339)) << "only the call for a reboot confirms it";
}

}  // namespace
}  // namespace voka::test
