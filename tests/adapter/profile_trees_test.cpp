// The stored, active and configured profiles as a client finds them, and the edits that go into the shared file.
#include "profile_fixture.hpp"
#include "sim/channel/message.hpp"

namespace voka::test {
namespace {

using testing::HasSubstr;
using ProfileTrees = ProfileFixture;
using ProfileEdits = ProfileFixture;

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST_F(ProfileTrees, StoredProfilesCountTheirProtocolsOverAllPorts) {
    start("zephrin");
    EXPECT_EQ(column(kProfiles + "Profile", "ProfileId"), (Texts{"16", "17", "20", "24"}));
    EXPECT_EQ(tree.get(kProfiles + "Profile1/ProfileDescription"), "NIC + FCoE");
    EXPECT_EQ(column(kProfiles + "Profile2/Protocol", "ProtocolName"), (Texts{"NIC+RoCE", "iSCSI"}));
    EXPECT_EQ(column(kProfiles + "Profile2/Protocol", "FunctionCount"), (Texts{"16", "2"}));
}

TEST_F(ProfileTrees, DamagedListsEndWhereTheirBytesDo) {
    boot("ryn");
    patch(1, 166, [](sim::Request& request) { request.answer.put_u32(0, 0xffffffff); });
    fail(1, 161, sim::kFailed).once();
    patch(1, 161, [](sim::Request& request) {
        request.answer.put_u32(0, 0xffffffff);
        request.answer.put_u8(4, 0x94);
        request.answer.put_u8(45, 0);  // the second descriptor has no length
    });
    patch(1, 201, [](sim::Request& request) { request.answer.put_u32(4, 0xffffffff); });
    start();
    EXPECT_EQ(tree.instances(kProfiles + "Profile").size(), 100U);
    EXPECT_EQ(column(kProfiles + "Profile0/Protocol", "ProtocolName"), Texts{});
    EXPECT_EQ(column(kProfiles + "Profile1/Protocol", "ProtocolName"), Texts{"RoCE"});
    EXPECT_EQ(tree.instances("Tarvex0/LinkReconfiguration/LinkConfig").size(), 32U);
}

TEST_F(ProfileTrees, BothTreesAndTheFileShowTheFirmwaresLayout) {
    boot("ryn").adapter().serial = "A1B2C3D4";
    profiles().change_all([](sim::Layout& layout) {
        layout.ports = {{.mc_type = 3}, {.mc_type = 9}};
        layout.find(0)->protocol = sim::kRoceRole;
        layout.find(1)->virtual_functions = 4;  // their template is no function
        layout.find(2)->protocol = sim::kFcoeRole;
        layout.find(3)->enabled = false;
    });
    start();

    EXPECT_EQ(sim::read_file(kProfileFile),
              "A1B2C3D4,0x4,16,BRASKFLEX,0x0,NIC,Disabled\n"
              "A1B2C3D4,0x4,16,BRASKFLEX,0x0,NIC+RoCE,Disabled\n"
              "A1B2C3D4,0x4,16,BRASKFLEX,0x2,FCoE,N/A\n"
              "A1B2C3D4,0x4,16,None,0x1,NIC,Disabled\n"
              "A1B2C3D4,0x4,16,None,0x3,iSCSI,N/A\n");
    EXPECT_EQ(column(kActive + "Port0/Function", "Protocol"), (Texts{"NIC+RoCE", "FCoE"}));
    EXPECT_EQ(column(kActive + "Port1/Function", "Protocol"), (Texts{"NIC", "None"}));
    EXPECT_EQ(column(kConfigured + "Port0/Function", "Protocol"), (Texts{"NIC+RoCE", "FCoE"}));
    EXPECT_EQ(column(kConfigured + "Port1/Function", "State"), (Texts{"Enabled", "Disabled"}));
    EXPECT_EQ(column(kConfigured + "Port0/Function", "AvailableProtocols"), (Texts{"NIC,RoCE", "NIC,iSCSI,FCoE,None"}));
    EXPECT_EQ(column("Tarvex0/NICPhysicalHBA", "IsRoCEEnabled"), (Texts{"True", "False"}));
    EXPECT_EQ(tree.get(kProfiles + "MaxFunctionsPerPort"), "8");

    const auto mac = [](unsigned number) { return sim::mac_text(adapter().functions[number].factory_mac, '-'); };
    EXPECT_EQ(column(kActive + "Port0/Function", "MACAddress"), (Texts{mac(0), mac(2)}));
    EXPECT_EQ(column(kActive + "Port1/Function", "MACAddress"), (Texts{mac(1), mac(3)}));
    EXPECT_EQ(column(kConfigured + "Port1/Function", "MACAddress"), (Texts{mac(1), mac(3)}));
    EXPECT_EQ(last_request(1, 147).payload.u16(0), 0x0109);
}

TEST_F(ProfileTrees, EachPortHasItsOwnLimitsAndAriHidesRunningFunctions) {
    boot("zephrin");
    profiles().census.ports = {{.max_functions = 4, .max_nic = 3}, {.max_functions = 1, .max_nic = 1}};
    profiles().saved.find(1)->protocol = sim::kRoceRole;
    adapter().state<sim::AriSettings>().active = 5;
    start();
    EXPECT_EQ(column(kActive + "Port", "MaxNICPFCount"), (Texts{"3", "1"}));
    EXPECT_EQ(column(kActive + "Port0/Function", "FunctionNumber"), (Texts{"0x0", "0x2", "0x4"}));
    EXPECT_EQ(column(kConfigured + "Port0/Function", "FunctionNumber"), (Texts{"0x0", "0x2", "0x4", "0x6"}));
    EXPECT_EQ(column(kConfigured + "Port1/Function", "Protocol"), Texts{"NIC+RoCE"});

    profiles().census.ports = {{.max_functions = 2, .max_nic = 2}};
    restart();
    EXPECT_EQ(column(kActive + "Port", "MaxNICPFCount"), (Texts{"2", "2"}));
}

TEST_F(ProfileTrees, EachPortReadsTheCensusAndLogsTheLimitItReaches) {
    start("ryn");
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    const auto census = [](const sim::Request& request) { return request.payload.u32(0) >> 8 == 4; };
    // Each port has two functions: its limit stops the walk at the descriptor after the second, of either tree.
    for (const unsigned limit : {2U, 3U}) {
        profiles().census.ports = {{.max_functions = limit}, {.max_functions = limit}};
        const std::size_t at = log_text().size();
        restart();
        const std::string written = log_text().substr(at);
        EXPECT_EQ(occurrences(written, "VOKA_enumerate_profile_port_function:function count > max_pf_count.\n"),
                  limit == 2 ? 2U : 0U);
        EXPECT_EQ(occurrences(written, "VOKA_enum_cfg_profile_port_function:function count > max_pf_count.\n"),
                  limit == 2 ? 2U : 0U);
        EXPECT_EQ(column(kConfigured + "Port0/Function", "FunctionNumber"), (Texts{"0x0", "0x2"}));
    }

    EXPECT_EQ(tree.run(kProfiles + "SetProfileId", {{"ProfileId", "16"}}), succeeded(280));
    EXPECT_EQ(std::ranges::count_if(requests(1, kGetProfile), census), 2);
    // A profile without ports needs no census.
    profiles().stored.at(17).ports.clear();
    fail(1, kGetProfile, sim::kFailed).where(census);
    EXPECT_EQ(tree.run(kProfiles + "SetProfileId", {{"ProfileId", "17"}}), succeeded(280));
    EXPECT_EQ(tree.instances(kConfigured + "Port"), std::vector<int>{});
}

TEST_F(ProfileTrees, APortWhoseCensusCannotBeReadEndsEitherTreeWithoutItsFunctions) {
    boot("zephrin");
    const auto census = [](const sim::Request& request) { return request.payload.u32(0) >> 8 == 4; };
    fail(1, kGetProfile, sim::kFailed).where(census).nth(2);
    start();
    EXPECT_EQ(column(kActive + "Port", "MCType"), (Texts{"NPAR", "NPAR"}));
    EXPECT_EQ(tree.instances(kActive + "Port0/Function").size(), 4U);
    EXPECT_EQ(tree.instances(kActive + "Port1/Function"), std::vector<int>{});
    EXPECT_EQ(tree.instances(kConfigured + "Port1/Function").size(), 4U);

    fail(1, kGetProfile, sim::kFailed).where(census).nth(2);
    EXPECT_EQ(tree.run(kProfiles + "SetProfileId", {{"ProfileId", "16"}}), failed(278));
    EXPECT_EQ(tree.instances(kConfigured + "Port0/Function").size(), 4U);
    EXPECT_EQ(tree.instances(kConfigured + "Port1/Function"), std::vector<int>{});
    EXPECT_EQ(tree.try_get(kConfigured + "Port1/MCType"), failed(1));
    // The adapter's lines are gone as with any rebuild that fails, so the ports show what the firmware gave.
    EXPECT_EQ(sim::read_file(kProfileFile), "");
    EXPECT_EQ(tree.run(kProfiles + "SaveProfile"), failed(305));
}

TEST_F(ProfileTrees, AFileThatRefusesItsLockLeavesTheStartWithoutLinesOrAStatus) {
    boot("ryn");
    refuse_locks_of(kProfileFile);
    const Outcome started = try_start();
    sim::remove_path(sim::kRefusedLocksFile);
    EXPECT_EQ(started, succeeded());
    EXPECT_THAT(log_text(), testing::Not(HasSubstr("Failed to update")));
    EXPECT_EQ(tree.instances(kConfigured + "Port"), std::vector<int>{});
    EXPECT_FALSE(sim::file_exists(kProfileFile));

    // An action whose rebuild finds the lock refused says why it failed.
    patch(1, 168, [](sim::Request&) { refuse_locks_of(kProfileFile); });
    EXPECT_EQ(tree.run(kProfiles + "SetProfileId", {{"ProfileId", "17"}}), failed(319));
    sim::remove_path(sim::kRefusedLocksFile);
}

TEST_F(ProfileTrees, OlderChipsHaveNone) {
    start("vx3");
    EXPECT_FALSE(sim::file_exists(kProfileFile));
    EXPECT_EQ(tree.instances(kProfiles + "Profile"), std::vector<int>{});
    EXPECT_EQ(tree.instances(kActive + "Port"), std::vector<int>{});
    EXPECT_EQ(tree.set(kConfigured + "ProfileId", "3"), succeeded());
    for (const std::string& path :
         Texts{kConfigured + "ProfileId", kConfigured + "MaxFunctionNumber", kProfiles + "MaxFunctionsPerPort",
               "Tarvex0/NICPhysicalHBA0/IsRoCEEnabled", "Tarvex0/LinkReconfiguration/ActiveLinkConfigID",
               "Tarvex0/LinkReconfiguration/ConfiguredLinkConfigID"}) {
        EXPECT_EQ(tree.get(path), "N/A") << path;
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(ProfileEdits, ChangeOnlyTheirOwnFieldsUntilTheNextStart) {
    boot("ryn").adapter().serial = "S,1";
    start();
    const std::string before = sim::read_file(kProfileFile);
    sim::write_file(kProfileFile, "other,0x9,1,XMC,0x0,NIC,N/A\nshort\n" + before);

    EXPECT_EQ(tree.set(kConfigured + "ProfileId", "0x11"), succeeded());
    EXPECT_EQ(tree.set(kConfigured + "Port1/MCType", "NPAR"), succeeded());
    EXPECT_EQ(tree.set(kConfigured + "Port0/Function0/Protocol", "None"), succeeded());
    EXPECT_EQ(tree.set(kConfigured + "Port0/Function1/Protocol", "None"), succeeded());
    EXPECT_EQ(tree.set(kConfigured + "Port1/Function0/SRIOVState", "Enabled"), succeeded());
    EXPECT_EQ(sim::read_file(kProfileFile),
              "other,0x9,1,XMC,0x0,NIC,N/A\nshort\n"
              "S.1,0x4,17,None,0x0,NIC,Disabled\n"
              "S.1,0x4,17,None,0x2,None,N/A\n"
              "S.1,0x4,17,NPAR,0x1,NIC,Enabled\n"
              "S.1,0x4,17,NPAR,0x3,iSCSI,N/A\n");
    EXPECT_TRUE(requests(1, kSetProfile).empty());

    restart();
    EXPECT_EQ(sim::read_file(kProfileFile), before);
}

TEST_F(ProfileEdits, AGetReadsTheFileAndFallsBackOnTheLastValue) {
    boot("ryn").adapter().serial = "S1";
    start();
    sim::write_file(kProfileFile,
                    "s1,0X4,9,XMC,0x0,NIC,N/A\n"
                    "S1,0x4,8,FPM,0x0,iSCSI,N/A\n"
                    "S1,0x4,8,XMC,0x2\n");
    EXPECT_EQ(tree.get(kConfigured + "ProfileId"), "9");
    EXPECT_EQ(column(kConfigured + "Port", "MCType"), (Texts{"XMC", "None"}));
    EXPECT_EQ(column(kConfigured + "Port0/Function", "Protocol"), (Texts{"NIC", ""}));
    EXPECT_EQ(column(kConfigured + "Port1/Function", "Protocol"), (Texts{"NIC", "iSCSI"}));

    // Each line compared is logged with the function whose line is looked for.
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    const std::size_t before = log_text().size();
    tree.get(kConfigured + "Port1/Function1/Protocol");
    tree.get(kConfigured + "ProfileId");
    const std::string number = tree.get(kConfigured + "Port1/Function1/FunctionNumber");
    EXPECT_THAT(log_text().substr(before),
                testing::HasSubstr("VOKA_compare_cprofile_data:serial_num = S1,cprofile_props[0] = S1,fun_num = " +
                                   number + ",cprofile_props[4] = 0x2,bus_num = "));
    EXPECT_THAT(log_text().substr(before), testing::HasSubstr("cprofile_props[0] = s1,fun_num = (null),"));
}

TEST_F(ProfileEdits, AGetComparesTheLinesOnlyUpToItsOwn) {
    boot("ryn").adapter().serial = "S1";
    start();
    sim::write_file(kProfileFile,
                    "X1,0x9,16,None,0x0,iSCSI,N/A\n"
                    "S1,0x4,16,NPAR,0x0,NIC,Disabled\n"
                    "S1,0x4,16,NPAR,0x0,NIC+RoCE,Disabled\n"
                    "S1,0x4,16,NPAR,0x2,iSCSI,N/A\n"
                    "S1,0x4,16,None,0x1,NIC,Disabled\n"
                    "S1,0x4,16,None,0x3,iSCSI,N/A\n");
    ASSERT_EQ(column(kConfigured + "Port0/Function", "FunctionNumber"), (Texts{"0x0", "0x2"}));
    ASSERT_EQ(column(kConfigured + "Port1/Function", "FunctionNumber"), (Texts{"0x1", "0x3"}));
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    const std::pair<std::string, std::size_t> cases[] = {
        {"ProfileId", 2},                 // the adapter's first line
        {"Port0/Function0/Protocol", 3},  // the second of a NIC function's lines
        {"Port0/Function1/Protocol", 4},  // a storage function's line
        {"Port1/MCType", 6},              // a NIC function's only line: the search reads on to the end
        {"Port1/Function1/Protocol", 6},
    };
    for (const auto& [property, compared] : cases) {
        const std::size_t at = log_text().size();
        tree.get(kConfigured + property);
        EXPECT_EQ(occurrences(log_text().substr(at), "VOKA_compare_cprofile_data:"), compared) << property;
    }
}

TEST_F(ProfileEdits, RefuseWhatWouldBreakALineOrIsNotSupported) {
    boot("zephrin");
    profiles().capabilities = 0x608;  // NPAR, BraskXMC, BraskFlex
    start();
    const std::string before = sim::read_file(kProfileFile);
    for (const char* text : {"NIC,x", "a\nb", "NIC\r"}) {
        EXPECT_EQ(tree.set(kConfigured + "Port0/Function1/Protocol", text), failed(17)) << text;
    }
    for (const char* type : {"XMC", "npar", "BraskFlex", "FPM"}) {
        EXPECT_EQ(tree.set(kConfigured + "Port0/MCType", type), failed(294)) << type;
    }
    EXPECT_EQ(sim::read_file(kProfileFile), before);
    EXPECT_EQ(tree.set(kConfigured + "Port0/MCType", "BraskXMC"), succeeded());
    EXPECT_EQ(tree.set(kConfigured + "Port1/MCType", "None"), succeeded());
}

TEST_F(ProfileEdits, FailWhenTheFileDoesNotTakeThem) {
    start("ryn");
    const std::string protocol = kConfigured + "Port0/Function1/Protocol";
    const std::string before = sim::read_file(kProfileFile);

    sim::make_directories("/etc/opt/voka/temp_cprof.txt");
    EXPECT_EQ(tree.set(protocol, "FCoE"), failed(319));
    EXPECT_EQ(sim::read_file(kProfileFile), before);
    sim::remove_path("/etc/opt/voka/temp_cprof.txt");

    // A file system that refuses the lock. Each function whose line an MCType goes to asks for it.
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    constexpr char kRefused[] = "Failed to get a file lock for temp_cprof.txt";
    const auto refused = [&](const std::string& property, const char* value, std::size_t requests) {
        sim::write_file(sim::kRefusedLocksFile, kProfileFile);
        const std::size_t at = log_text().size();
        const auto result = tree.set(property, value);
        sim::remove_path(sim::kRefusedLocksFile);
        EXPECT_EQ(occurrences(log_text().substr(at), kRefused), requests) << property;
        return result;
    };
    EXPECT_EQ(refused(protocol, "FCoE", 1), failed(319));
    EXPECT_EQ(sim::read_file(kProfileFile), before);
    EXPECT_NE(tree.get(protocol), "FCoE");
    const std::size_t functions = tree.instances(kConfigured + "Port0/Function").size();
    ASSERT_GT(functions, 1U);
    EXPECT_EQ(refused(kConfigured + "Port0/MCType", "None", functions), failed(319));
    EXPECT_EQ(sim::read_file(kProfileFile), before);

    // Where the file holds no line of the function, or is missing, a refused lock loses nothing and makes no file.
    sim::write_file(kProfileFile, "X1,0x9,16,NPAR,0x1,NIC,N/A\n");
    EXPECT_EQ(refused(protocol, "iSCSI", 1), succeeded());
    EXPECT_EQ(sim::read_file(kProfileFile), "X1,0x9,16,NPAR,0x1,NIC,N/A\n");
    sim::remove_path(kProfileFile);
    EXPECT_EQ(refused(protocol, "iSCSI", 0), succeeded());
    EXPECT_FALSE(sim::file_exists(kProfileFile));
    EXPECT_EQ(tree.get(protocol), "iSCSI");
    sim::write_file(kProfileFile, before);

    // Without its line an edit stays in the group, and the save sends it.
    sim::remove_path("/etc/opt/voka/temp_cprof.txt");
    sim::remove_path(kProfileFile);
    EXPECT_EQ(tree.set(protocol, "FCoE"), succeeded());
    EXPECT_EQ(tree.get(protocol), "FCoE");
    EXPECT_EQ(tree.run(kProfiles + "SaveProfile"), succeeded(304));
    const std::size_t number = std::stoul(tree.get(kConfigured + "Port0/Function1/FunctionNumber"), nullptr, 16);
    EXPECT_EQ(last_request(1, kSetProfile).payload.u8(sent(number) + 14), 4U);
}

TEST_F(ProfileEdits, OfTwoProcessesOnDifferentAdaptersLoseNoLine) {
    sim::Adapter& second = boot("ryn").add_adapter(sim::Chip::zephrin);
    for (unsigned number = 0; number < 4; ++number) second.add_function(sim::Protocol::nic, number % 2);
    publish();
    start();

    const auto edit = [&](const std::string& adapter_group) {
        const std::string id = adapter_group + "/ProfileManagement/ConfiguredProfile/ProfileId";
        for (int round = 0; round <= 64; ++round) {
            ASSERT_EQ(tree.set(id, std::to_string(round / 2)), succeeded());
            ASSERT_EQ(tree.get(id), std::to_string(round / 2));
        }
    };
    SecondClient other([&] { edit("Tarvex1"); });
    edit("Tarvex0");
    ASSERT_EQ(other.wait(), 0);

    const std::string file = sim::read_file(kProfileFile);
    EXPECT_EQ(std::ranges::count(file, '\n'), 8);
    EXPECT_THAT(file, HasSubstr("QM24100001,0x4,32,None,0x3,iSCSI"));
    EXPECT_THAT(file, HasSubstr("QM24100002,0x5,32,None,0x3,NIC"));

    // A rebuild moves its adapter's lines to the end.
    EXPECT_EQ(tree.run(kProfiles + "SetProfileId", {{"ProfileId", "17"}}), succeeded(280));
    EXPECT_THAT(sim::read_file(kProfileFile), testing::StartsWith(file.substr(file.find("QM24100002"))));
}

}  // namespace
}  // namespace voka::test
