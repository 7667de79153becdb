// Network boot, the advanced mode and VEPA.

#include "sim/firmware/network_boot.hpp"

#include <gmock/gmock.h>

#include <cstdio>

#include "sim/firmware/boot_config.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

class NetworkBoot : public SimulatedHost {
protected:
    Outcome set_boot(const std::string& state, const std::string& method) {
        return tree.run(group + "SetNetworkBoot", {{"NetworkBootState", state}, {"NetworkBootMethod", method}});
    }

    const std::string group = "Tarvex0/NICPhysicalHBA1/NetworkBootConfiguration/";
};

TEST_F(NetworkBoot, StateAndMethodChangeAndTheRestGoesBackAsRead) {
    start("pellion");
    adapter().nic(1).state<sim::BootConfig>().record = sim::Image(sim::Bytes{0, 7, 1, 0, 1, 2, 3, 4});
    EXPECT_EQ(tree.get(group + "AvailableNetworkBootMethods"), "PXE,iBFT");
    const struct {
        const char* state;
        const char* method;
        const char* sent;
        const char* shown;
    } cases[] = {
        {"Enabled", "ibft", "0107010201020304", "iBFT"},
        {"Disabled", "iBFT", "0007010001020304", "PXE"},
        {"Enabled", "pxe", "0107010101020304", "PXE"},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(set_boot(one.state, one.method), succeeded());
        EXPECT_EQ(last_request(1, 67).payload.hex(), one.sent);
        EXPECT_EQ(tree.get(group + "NetworkBootState"), one.state);
        EXPECT_EQ(tree.get(group + "NetworkBootMethod"), one.shown);
    }
    EXPECT_THAT(requests(1, 83), IsEmpty());
}

TEST_F(NetworkBoot, RefusalsAndFailures) {
    start("zephrin");
    EXPECT_EQ(tree.get(group + "AvailableNetworkBootMethods"), "PXE");
    EXPECT_EQ(tree.run(group + "SetNetworkBoot", {{"NetworkBootState", "Enabled"}}), failed(274));
    EXPECT_EQ(set_boot("Enabled", "iBFT"), failed(273));
    fail(1, 66, sim::kFailed);
    EXPECT_EQ(set_boot("Enabled", "PXE"), failed(141));
    behave();

    adapter().state<sim::BootRoms>().enabled = ~0x2U;
    EXPECT_EQ(tree.get(group + "NetworkBootState"), "N/A");
    EXPECT_EQ(set_boot("Enabled", "PXE"), failed(272));
    EXPECT_THAT(requests(1, 67), IsEmpty());

    adapter().state<sim::BootRoms>().enabled = 0x2;
    fail(1, 67, sim::kFailed);
    EXPECT_EQ(set_boot("Enabled", "PXE"), failed(142));
    fail(1, 83, sim::kFailed);
    EXPECT_EQ(tree.try_get(group + "NetworkBootState"), failed(141));
}

TEST_F(NetworkBoot, AFunctionPastTheMapHasNoBootRomUnlessItsChipCountsInEights) {
    boot("full");
    patch(1, 32, [](sim::Request& request) { request.answer.put_u8(510, request.answer.u8(510) + 32); });
    start();
    EXPECT_EQ(tree.get(group + "NetworkBootState"), "N/A");
    EXPECT_EQ(tree.get("Tarvex1/NICPhysicalHBA1/NetworkBootConfiguration/NetworkBootState"), "Enabled");
}

TEST_F(NetworkBoot, TheVlanKeepsThePriorityInForce) {
    start("vx3");
    adapter().nic(1).state<sim::NetworkBoot>().priority = 5;
    EXPECT_EQ(tree.run(group + "ConfigureVLAN", {{"VLANId", "0x123"}}), succeeded());
    EXPECT_EQ(last_request(21, 4).payload.hex(),
              "020000800000000000000000"
              "23010580" +
                  std::string(64, '0'));
    EXPECT_EQ(tree.get(group + "VLANId"), "291");
    EXPECT_EQ(tree.get(group + "VLANPriority"), "5");

    EXPECT_EQ(tree.run(group + "ConfigureVLAN", {{"VLANId", "0"}, {"Priority", "0x7"}}), succeeded());
    EXPECT_EQ(last_request(21, 4).payload.u32(12), 0x80070000U);

    clear_history();
    fail(21, 4, sim::kFailed);
    EXPECT_EQ(tree.run(group + "ConfigureVLAN", {{"VLANId", "9"}}), failed(124));
    EXPECT_THAT(requests(), SizeIs(1));
    EXPECT_EQ(last_request(21, 4).payload.u32(0), 0U);
    EXPECT_EQ(tree.run(group + "ConfigureVLAN", {{"VLANId", "9"}, {"Priority", "1"}}), failed(124));
}

TEST_F(NetworkBoot, AVolatileAddressIsComparedWithTheFirmwares) {
    start("vx3");
    const std::string path = group + "VolatileMACAddress";
    EXPECT_EQ(tree.set(path, "02:AA:00:00:00:01"), succeeded());
    EXPECT_EQ(last_request(21, 4).payload.hex(), "0100008002aa00000001" + std::string(76, '0'));
    EXPECT_EQ(tree.get(path), "02-aa-00-00-00-01");

    EXPECT_EQ(tree.set(path, "02-AA-00-00-00-01"), succeeded());
    EXPECT_EQ(last_request(21, 4).payload.u32(0), 0U) << "nothing needed writing";

    sim::Mac& in_force = adapter().nic(1).state<sim::NetworkBoot>().volatile_mac;
    in_force = {};
    EXPECT_EQ(tree.set(path, "02-aa-00-00-00-01"), succeeded());
    EXPECT_EQ(sim::mac_text(in_force), "02:aa:00:00:00:01");
    // A firmware that does not tell leaves the cached address to decide, and no failure behind a success.
    fail(21, 4, sim::kFailed).once();
    EXPECT_EQ(tree.set(path, "02-aa-00-00-00-03"), succeeded());
    EXPECT_EQ(sim::mac_text(in_force), "02:aa:00:00:00:03");
    EXPECT_THAT(log_text(), testing::HasSubstr("ERROR:handle_VolatileMACAddress:ioctl_get_oem_exec_cfg failed"));

    EXPECT_EQ(tree.set(path, "02-aa-00-00-00-0x"), failed(17));
    fail(21, 4, sim::kFailed);
    EXPECT_EQ(tree.set(path, "02-aa-00-00-00-02"), failed(328));
}

TEST_F(NetworkBoot, AVx2HasNeitherVlanNorVolatileAddress) {
    start("vx2");
    EXPECT_EQ(tree.get(group + "VLANPriority"), "0");
    EXPECT_EQ(tree.get(group + "VolatileMACAddress"), "00:00:00:00:00:00");
    EXPECT_EQ(tree.set(group + "VolatileMACAddress", "02-aa-00-00-00-01"), failed(291));
    EXPECT_EQ(tree.run(group + "ConfigureVLAN", {{"VLANId", "9"}}), failed(291));
    EXPECT_THAT(requests(), IsEmpty());
}

using Modes = SimulatedHost;

TEST_F(Modes, OnlyAVx3HasAnAdvancedMode) {
    start("full");
    EXPECT_EQ(tree.get("Tarvex0/AdvancedMode"), "N/A");
    EXPECT_EQ(tree.set("Tarvex2/AdvancedMode", "Enabled"), failed(311));
    EXPECT_THAT(requests(), IsEmpty());

    EXPECT_EQ(tree.get("Tarvex1/AdvancedMode"), "Disabled");
    EXPECT_EQ(tree.set("Tarvex1/AdvancedMode", "enabled"), succeeded(312));
    EXPECT_EQ(adapter(1).nic(0).state<sim::BootConfig>().record.hex(), "0100010100000000");
    EXPECT_EQ(tree.get("Tarvex1/AdvancedMode"), "Enabled");
    fail(1, 67, sim::kFailed);
    EXPECT_EQ(tree.set("Tarvex1/AdvancedMode", "Disabled"), failed(142));
}

TEST_F(Modes, VepaNeedsASwitchAndSriov) {
    start("full");
    const std::string path = "Tarvex0/NICPhysicalHBA1/VEPAState";
    EXPECT_EQ(tree.set(path, "disabled"), succeeded());
    EXPECT_EQ(last_request(1, 152).payload.u32(0), 0x80000001U);
    EXPECT_EQ(tree.set("Tarvex0/NICPhysicalHBA2/VEPAState", "Enabled"), failed(297));
    EXPECT_EQ(tree.set("Tarvex1/NICPhysicalHBA0/VEPAState", "Enabled"), failed(297));
    EXPECT_EQ(tree.get("Tarvex1/NICPhysicalHBA0/VEPAState"), "N/A");
    EXPECT_THAT(requests(1, 153), IsEmpty());

    for (const auto& [state, word] : {std::pair{"Enabled", "c0"}, {"Disabled", "80"}}) {
        EXPECT_EQ(tree.set(path, state), succeeded());
        EXPECT_EQ(last_request(1, 153).payload.hex(), std::string("01000080") + word + std::string(30, '0'));
        EXPECT_EQ(tree.get(path), state);
    }

    fail(1, 153, sim::kFailed);
    EXPECT_EQ(tree.set(path, "Enabled"), failed(116));
    fail(1, 152, sim::kNotSupported);
    EXPECT_EQ(tree.try_get(path).value, "N/A");
}

TEST_F(Modes, WhatAnotherChipShowedAsNotAvailableIsNotReplayed) {
    start("full");
    std::string saved;
    for (const char* path : {"Tarvex0/NICPhysicalHBA1/VEPAState", "Tarvex0/FFVName", "Tarvex1/AdvancedMode"}) {
        ASSERT_EQ(tree.set(path, "Enabled").result, 0);
        saved += std::string("PROPERTY|ROOT/") + path + "|N/A\n";
    }
    saved += "PROPERTY|ROOT/Tarvex0/NICPhysicalHBA0/VEPAState|Enabled\n";
    FILE* stream = fmemopen(saved.data(), saved.size(), "r");
    restore_hm(stream);
    std::fclose(stream);

    for (const char* path : {"Tarvex0/NICPhysicalHBA0/VEPAState", "Tarvex0/NICPhysicalHBA1/VEPAState",
                             "Tarvex0/FFVName", "Tarvex1/AdvancedMode"}) {
        EXPECT_EQ(tree.get(path), "Enabled") << path;
    }
}

}  // namespace
}  // namespace voka::test
