// Multichannel types, and the settings of a port's channels.
#include "profile_fixture.hpp"
#include "sim/firmware/firmware_config.hpp"
#include "sim/firmware/vnic.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"

namespace voka::test {
namespace {

const std::string kManagement = "Tarvex0/ChannelManagement/";
const std::string kChannels = "Tarvex0/PortDiscoveryAndConfiguration1/ChannelManagement/Channel";
const std::string kNic = kChannels + "0/";      // function 1
const std::string kStorage = kChannels + "1/";  // function 3

struct Channels : ProfileFixture {
    void start_in(const char* host_name, unsigned mc_type) {
        boot(host_name);
        profiles().change_all([&](sim::Layout& layout) { layout.set_mc_type(mc_type); });
        start();
    }
    Outcome qos(const std::string& channel, const char* min, const char* max) const {
        return tree.run(channel + "ConfigureQoS", {{"MinBandwidth", min}, {"MaxBandwidth", max}});
    }
    Outcome configure(const char* state, const char* type = nullptr) const {
        TreeClient::Parameters parameters{{"ChannelState", state}};
        if (type != nullptr) parameters.emplace_back("ChannelType", type);
        return tree.run(kManagement + "ConfigureChannelManagement", parameters);
    }
    sim::Image change() const { return last_request(1, kSetProfile).payload; }
};

TEST_F(Channels, SupportedTypesFollowTheCapabilities) {
    start("full");
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x21, "VCH2"}, {0x09, "XMC,NPAR"}, {0x6d0, "VCH1,FPM,BraskXMC,BraskFlex,BraskFlexQBG"}, {0x106, "N/A"}};
    for (const auto& [capabilities, names] : cases) {
        profiles().capabilities = capabilities;
        EXPECT_EQ(tree.get(kManagement + "SupportedMCTypes"), names);
    }
    EXPECT_EQ(tree.get(kManagement + "CurrentManagementType"), "N/A");
    EXPECT_EQ(tree.get("Tarvex2/ChannelManagement/SupportedMCTypes"), "N/A");
    EXPECT_EQ(configure("Disabled"), failed(289));

    fail(1, 123, sim::kFailed);
    EXPECT_EQ(tree.try_get(kManagement + "SupportedMCTypes"), failed(292));
    adapter().state<sim::FirmwareConfig>().function_caps = 0x40;
    EXPECT_EQ(tree.get(kManagement + "SupportedMCTypes"), "N/A");
}

TEST_F(Channels, AVx3ChangesItsTypeAtTheNextReboot) {
    boot("vx3");
    profiles().capabilities = 0x208;  // NPAR, BraskXMC
    start();
    EXPECT_EQ(qos(kNic, "1", "2"), failed(323));
    EXPECT_EQ(tree.set(kNic + "LogicalLinkState", "Disabled"), failed(323));
    EXPECT_EQ(configure("Enabled"), failed(293));
    EXPECT_EQ(configure("Enabled", "XMC"), failed(294));
    EXPECT_EQ(configure("Enabled", "npar"), failed(294));
    EXPECT_TRUE(requests(1, kSetProfile).empty());

    profiles().saved.find(3)->enabled = false;
    EXPECT_EQ(configure("Enabled", "NPAR"), succeeded(284));
    sim::Image expected(184);
    expected.put_u32(4, 1);
    expected.put_u64(sent(0), 0x0500'0000'5855);
    EXPECT_EQ(change().hex(), expected.hex());
    EXPECT_EQ(column(kChannels, "Type"), Texts{"NIC"});
    EXPECT_EQ(tree.get(kManagement + "ConfiguredManagementType"), "NPAR");
    EXPECT_EQ(tree.get(kManagement + "CurrentManagementType"), "N/A");
    EXPECT_EQ(qos(kNic, "1", "2"), succeeded());
    EXPECT_EQ(change().u32(sent(0)) >> 30, 0U);  // not at once: the running layout has no channels

    reboot();
    EXPECT_EQ(tree.get(kManagement + "CurrentManagementType"), "NPAR");
    profiles().saved.ports = {{.mc_type = sim::kVch1}, {.mc_type = 8}};
    EXPECT_EQ(tree.get(kManagement + "ConfiguredManagementType"), "VCH1");
    EXPECT_EQ(configure("Disabled", "XMC"), succeeded(284));
    EXPECT_EQ(tree.get(kManagement + "ConfiguredManagementType"), "N/A");
}

TEST_F(Channels, AManagementTypeIsHiddenByTheConfigurationItReadsItself) {
    start_in("vx3", sim::kVch1);
    for (const char* name : {"CurrentManagementType", "ConfiguredManagementType"}) {
        clear_history();
        EXPECT_EQ(tree.get(kManagement + name), "VCH1");
        std::vector<unsigned> opcodes;
        for (const sim::Request& request : requests()) opcodes.push_back(request.opcode);
        EXPECT_EQ(opcodes, (std::vector<unsigned>{58, 123, 58, 164})) << name;

        // Restricted only by the time the type itself asks.
        patch(1, 58, [](sim::Request& read) { read.answer.put_u32(120, 0x40); }).nth(2);
        const Outcome restricted = tree.try_get(kManagement + name);
        EXPECT_EQ(restricted, succeeded());
        EXPECT_EQ(restricted.value, "N/A") << name;
        behave();
    }
}

TEST_F(Channels, ARynsNewTypeSurvivesTheNextSave) {
    start("ryn");
    EXPECT_EQ(configure("Enabled", "NPAR"), succeeded(284));
    EXPECT_EQ(column(kConfigured + "Port", "MCType"), (Texts{"NPAR", "NPAR"}));
    EXPECT_EQ(tree.run(kProfiles + "SaveProfile"), succeeded(304));
    EXPECT_EQ(tree.get(kManagement + "ConfiguredManagementType"), "NPAR");
}

TEST_F(Channels, ANicChangeKeepsEveryOtherByteOfItsDescriptor) {
    boot("zephrin");
    profiles().saved.find(1)->vlan = 7;
    profiles().saved.find(1)->outer_vlan = 0x123;
    start();

    sim::Image common(184);
    common.put_u32(4, 1);
    common.put_u32(sent(0) + 4, 1 << 16);
    common.put_bytes(sent(0) + 10, adapter().nic(1).factory_mac);
    for (const unsigned count : {8, 18, 20, 28, 32, 38, 60, 62}) common.put_u16(sent(0) + count, 0xffff);
    common.put_u16(sent(0) + 22, 16);
    const auto expected = [&](std::uint32_t flags, unsigned vlan, std::uint32_t link, std::uint64_t bandwidths) {
        sim::Image image = common;
        image.put_u32(sent(0), flags | 0x5851);
        image.put_u16(sent(0) + 36, vlan);
        image.put_u32(sent(0) + 44, link);
        image.put_u64(sent(0) + 48, bandwidths);
        return image.hex();
    };

    EXPECT_EQ(qos(kNic, "0x10", "40"), succeeded());
    EXPECT_EQ(change().hex(), expected(0x44000000, 7, 0x01230001, 0x28'0000'0010));
    EXPECT_EQ(last_request(1, kSetProfile).port_number, 1U);
    EXPECT_EQ(tree.get(kNic + "MinBandWidth"), "16");

    EXPECT_EQ(tree.set(kNic + "LogicalLinkState", "Disabled"), succeeded());
    EXPECT_EQ(change().hex(), expected(0x44800000, 7, 0xf1230201, ~0ULL));
    EXPECT_EQ(tree.get(kNic + "LogicalLinkState"), "Disabled");

    profiles().reset_needed = true;
    EXPECT_EQ(tree.set(kNic + "LPVID", "0x64"), succeeded());
    EXPECT_EQ(change().hex(), expected(0x04800000, 100, 0xf1230001, ~0ULL));
    EXPECT_EQ(tree.get(kNic + "LPVID"), "100");

    EXPECT_EQ(qos(kNic, "0", "0"), succeeded());
    EXPECT_EQ(tree.set(kNic + "LPVID", "5"), succeeded());
    EXPECT_EQ(tree.get(kNic + "LogicalLinkState"), "Disabled");
}

TEST_F(Channels, StorageChannelsHaveBandwidthsAndALinkButNoVlan) {
    start("zephrin");
    for (const unsigned protocol : {sim::kIscsiRole, sim::kFcoeRole}) {
        sim::LayoutFunction before = *profiles().factory.find(3);
        before.protocol = protocol;
        *profiles().saved.find(3) = before;
        tree.refresh(kChannels.substr(0, kChannels.rfind('/')));

        EXPECT_EQ(qos(kStorage, "40", "40"), succeeded());
        EXPECT_EQ(tree.set(kStorage + "LogicalLinkState", "Disabled"), succeeded());
        const sim::LayoutFunction& after = *profiles().saved.find(3);
        EXPECT_EQ(std::tuple(after.min_bandwidth, after.max_bandwidth, after.link_disabled), std::tuple(40, 40, true));
        EXPECT_EQ(tree.get(kStorage + "MaxBandWidth"), "40");
        EXPECT_EQ(tree.get(kStorage + "LPVID"), "N/A");
        EXPECT_EQ(tree.set(kStorage + "LPVID", "5"), failed(286));
    }
}

TEST_F(Channels, ALinkChangeReadsBothBandwidthsFirst) {
    start("zephrin");
    // Each bandwidth's handler asks for the reboot state first, after the change's own question.
    for (const unsigned failing : {2U, 3U}) {
        clear_history();
        fail(1, 84, sim::kFailed).nth(failing);
        EXPECT_EQ(tree.set(kNic + "LogicalLinkState", "Disabled"), failed(279)) << failing;
        EXPECT_TRUE(requests(1, kSetProfile).empty());
        behave();
    }
    EXPECT_EQ(tree.get(kNic + "LogicalLinkState"), "Enabled");
}

TEST_F(Channels, ABandwidthChangeReadsTheLpvidFirstOnEveryChannel) {
    start("zephrin");
    // The LPVID's handler reads the saved profile, and then the change is built from another read of it.
    for (const std::string& channel : {kNic, kStorage}) {
        for (const unsigned failing : {1U, 2U}) {
            clear_history();
            fail(1, kGetProfile, sim::kFailed).nth(failing);
            EXPECT_EQ(qos(channel, "10", "20"), failed(278)) << channel << failing;
            EXPECT_TRUE(requests(1, kSetProfile).empty());
            behave();
        }
    }
}

TEST_F(Channels, BothModesAreReadAlsoWhenTheFirstCannotBe) {
    start("zephrin");
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    fail(1, 84, sim::kFailed).once();
    const std::size_t at = log_text().size();
    EXPECT_EQ(tree.try_get(kNic + "MinBandWidth"), failed(279));
    // The configured port's type comes from the shared file.
    EXPECT_THAT(log_text().substr(at), testing::HasSubstr("VOKA_compare_cprofile_data:"));
}

TEST_F(Channels, AVx3ReadsItsConfiguredTypeAlsoWhenTheCurrentOneCannotBe) {
    boot("vx3");
    profiles().capabilities = 0x208;  // NPAR, BraskXMC
    start();
    const auto mode_of = [](const sim::Request& request) { return request.payload.u32(0) >> 8; };
    fail(1, kGetProfile, sim::kFailed).where([&](const sim::Request& request) { return mode_of(request) == 2; });
    EXPECT_EQ(tree.try_get(kNic + "MinBandWidth"), failed(278));
    const auto reads = requests(1, kGetProfile);
    ASSERT_EQ(reads.size(), 2U);
    EXPECT_EQ(mode_of(reads.back()), 0U);
}

// A port that the running profile's answer left out of the tree has no mode, and the port's values that need one say
// that they cannot be read.
TEST_F(Channels, APortMissingFromTheRunningProfileFailsWithAStatus) {
    boot("zephrin");
    const auto running = [](const sim::Request& request) { return request.payload.u32(0) >> 8 == 2; };
    patch(1, kGetProfile, [](sim::Request& read) { read.answer.put_u32(0, 0); }).where(running).once();
    start();
    ASSERT_EQ(tree.instances("Tarvex0/ProfileManagement/ActiveProfile/Port"), std::vector<int>{});
    for (const char* name : {"MinBandWidth", "MaxBandWidth", "LogicalLinkState", "LPVID", "OuterVLANID", "vNICName"}) {
        EXPECT_EQ(tree.try_get(kNic + name), failed(1)) << name;
    }
    EXPECT_EQ(tree.try_get("Tarvex0/PortDiscoveryAndConfiguration1/FCoELinkSpeed"), failed(1));
}

TEST_F(Channels, RefusedChangesLeaveTheValues) {
    start("zephrin");
    EXPECT_EQ(qos(kNic, "60", "40"), failed(287));
    EXPECT_EQ(tree.set(kNic + "LPVID", "1"), failed(308));
    EXPECT_TRUE(requests(1, kSetProfile).empty());
    fail(1, kSetProfile, sim::kFailed).once();
    EXPECT_EQ(qos(kNic, "5", "6"), failed(283));

    clear_history();
    std::erase_if(profiles().saved.functions, [](const auto& one) { return one.number == 1; });
    EXPECT_EQ(qos(kNic, "5", "6"), failed(283));
    EXPECT_TRUE(requests(1, kSetProfile).empty());
    EXPECT_EQ(tree.get(kNic + "MinBandWidth"), "25");
}

TEST_F(Channels, InVch1TheRunningProfileCounts) {
    start_in("zephrin", sim::kVch1);
    sim::LayoutFunction& running = *profiles().running.find(1);
    running.vlan = 11;
    running.outer_vlan = 12;
    running.max_bandwidth = 13;
    adapter().iscsi(1).state<sim::Vnic>().enabled = true;
    adapter().iscsi(1).state<sim::Vnic>().name = "twelve-chars";

    EXPECT_EQ(column(kChannels, "LPVID"), (Texts{"11", "N/A", "0", "0"}));
    EXPECT_EQ(column(kChannels, "OuterVLANID"), (Texts{"12", "N/A", "0", "0"}));
    EXPECT_EQ(column(kChannels, "vNICName"), (Texts{"", "twelve-chars", "", ""}));
    EXPECT_EQ(tree.get(kNic + "MaxBandWidth"), "13");
    EXPECT_EQ(qos(kNic, "1", "2"), returned(285, 285));
    EXPECT_EQ(tree.set(kNic + "LPVID", "1"), succeeded());
    EXPECT_EQ(change().u16(sent(0) + 46), 0xf00c);
}

// The name of a channel's vNIC comes from its function: a refused query says why the name cannot be read.
TEST_F(Channels, AVnicNameThatCannotBeReadSaysWhy) {
    start_in("zephrin", sim::kVch1);
    const std::pair<unsigned, Outcome> cases[] = {{sim::kFailed, failed(5)}, {sim::kInvalidOpcode, failed(213)}};
    for (const auto& [additional, outcome] : cases) {
        fail(1, 120, sim::kFailed, additional).once();
        EXPECT_EQ(tree.try_get(kStorage + "vNICName"), outcome) << additional;
    }
    // An adapter shown without functions of the channel's kind has none to ask.
    for (const int instance : tree.instances("Tarvex0/iSCSIPhysicalHBA")) {
        const std::string path = "ROOT/Tarvex0/iSCSIPhysicalHBA" + std::to_string(instance);
        ASSERT_EQ(delete_node(*internal_get_node_path(path, Kind::group)), kSuccess);
    }
    EXPECT_EQ(tree.try_get(kStorage + "vNICName"), failed(1));
}

TEST_F(Channels, InFpmThereIsNoLpvid) {
    start_in("vx3", sim::kFpm);
    EXPECT_EQ(tree.get(kNic + "LPVID"), "N/A");
    EXPECT_EQ(tree.set(kNic + "LPVID", "5"), failed(1));
}

}  // namespace
}  // namespace voka::test
