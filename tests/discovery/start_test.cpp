// The start as a whole: the driver modes, what it costs, and what it does to the saved files.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <list>

#include "host/tool.hpp"
#include "sim/machine/process.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Start = SimulatedHost;

// Counts matches that do not overlap, as each search goes on behind the last match: "aa" is found
// twice in "aaaa". The part must not be empty, because the search would then stay in one place for
// ever.
long count_of(std::string_view text, std::string_view part) {
    long count = 0;
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST_F(Start, BuildsEveryAdapterWithItsFunctions) {
    start("full");
    EXPECT_EQ(tree.get("VOKAServiceVersion"), "12.6.168.0");
    EXPECT_EQ(tree.get("VOKAHierarchyVersion"), "10.6");
    ASSERT_THAT(tree.instances("Tarvex"), ElementsAre(0, 1, 2));
    for (unsigned index = 0; index < 3; ++index) {
        const std::string path = "Tarvex" + std::to_string(index);
        EXPECT_EQ(tree.get(path + "/SerialNumber"), adapter(index).serial);
        // Six NIC functions on the first adapter and two on each of the others make ten, which is
        // why the last interface below is eth9.
        EXPECT_THAT(tree.instances(path + "/NICPhysicalHBA"), SizeIs(index == 0 ? 6 : 2));
        EXPECT_THAT(tree.instances(path + "/iSCSIPhysicalHBA"), SizeIs(index == 2 ? 0 : 2));
    }
    EXPECT_THAT(tree.instances("Tarvex0/NICPhysicalHBA0/NICLogicalHBA"), ElementsAre(0, 1));
    EXPECT_THAT(tree.instances("Tarvex0/NICPhysicalHBA2/NICLogicalHBA"), IsEmpty());
    EXPECT_EQ(tree.get("Tarvex2/NICPhysicalHBA1/IfName"), "eth9");
}

TEST_F(Start, AnnouncesTheServiceOnceToEachAdapterThroughItsFirstFunction) {
    boot("full");
    // The requests of the start itself are wanted here. try_start keeps them in the history, while
    // after start the history is empty.
    try_start();
    std::vector<const sim::Function*> told;
    for (const sim::Request& request : requests(1, 88)) told.push_back(&request.function());
    // The first function is an iSCSI function where the adapter has one. The third adapter has
    // none and is told through its first NIC function.
    EXPECT_THAT(told, ElementsAre(&adapter(0).iscsi(), &adapter(1).iscsi(), &adapter(2).nic()));
}

TEST_F(Start, LeavesRootAloneOnAHostWithoutAdapters) {
    boot("empty");
    // The start fails, and the service version below still reads "0", so the root's values are not
    // filled in before an adapter is found.
    EXPECT_EQ(try_start(), failed(313));
    EXPECT_THAT(tree.children("", NODE_TYPE_GROUP), IsEmpty());
    EXPECT_EQ(tree.get("VOKAServiceVersion"), "0");
}

TEST_F(Start, RunsAtMostTwoToolsForEachInterfaceOfTheLargestHost) {
    boot("largest");
    ASSERT_EQ(try_start().result, 0);
    EXPECT_THAT(tree.instances("Tarvex"), SizeIs(16));
    // Sixteen adapters with eight interfaces each give 128, and the last is number 15 * 8 + 7 =
    // 127.
    EXPECT_EQ(tree.get("Tarvex15/NICPhysicalHBA7/IfName"), "eth127");
    // The limit is 2 * 128 + 10 = 266 runs. The ten are for tools that run once for the whole
    // host, and the rest must not grow faster than the interfaces.
    EXPECT_LE(tool_runs().size(), 2U * 128 + 10);
    EXPECT_THAT(tool_runs("ethtool -i ..."), IsEmpty());
}

// Were a process started for each, a host of containers would keep the other starts waiting past their limit.
TEST_F(Start, InterfacesOfNoAdapterHoldUpNoOtherStart) {
    constexpr unsigned kPairs = 400;
    boot("vx3");
    std::string lines;
    for (unsigned pair = 0; pair < kPairs; ++pair)
        lines += sim::printed("link add veth%u type veth peer peer%u\n", pair, pair);
    // All 400 pairs are made in one call, which adds 800 interfaces that belong to no adapter.
    sim::configure_network(lines);
    {
        // A list builds each client in place and does not move it afterwards. The inner block ends
        // the clients' lives before the tools and the log are examined.
        std::list<SecondClient> clients;
        for (int client = 0; client < 3; ++client) {
            clients.emplace_back([] { EXPECT_EQ(VOKA_init(), VOKA_STATUS_SUCCESS); });
        }
    }
    EXPECT_THAT(tool_runs("ethtool -i ..."), IsEmpty());
    // Each start asked the driver of every interface, and logged it.
    const std::string log = log_text();
    // The newline belongs to the text searched for, so that a name is matched to its end and eth1
    // is not found in eth10. Three clients give three entries.
    EXPECT_EQ(count_of(log, "VOKA_get_interface_names:cmd = SIOCETHTOOL ETHTOOL_GDRVINFO peer399\n"), 3);
    EXPECT_EQ(count_of(log, "VOKA_get_interface_names:cmd = SIOCETHTOOL ETHTOOL_GDRVINFO eth1\n"), 3);
}

TEST_F(Start, StopClosesEveryDescriptor) {
    const auto open_descriptors = [] {
        return std::ranges::distance(std::filesystem::directory_iterator("/proc/self/fd"));
    };
    start("full");
    stop();
    // The count is taken after one complete start and stop, so descriptors that the process opens
    // once and keeps are in both numbers. So is the one that reading the directory itself needs.
    const auto before = open_descriptors();
    start();
    stop();
    EXPECT_EQ(open_descriptors(), before);
}

// The in-box driver takes no NIC socket, so asking its interfaces leaves none open.
TEST_F(Start, TheInboxNicDriverLeavesNoSocketOpen) {
    const auto sockets = [] {
        return std::ranges::count_if(std::filesystem::directory_iterator("/proc/self/fd"), [](const auto& entry) {
            // A descriptor may be gone by the time its link is read. With an error code the call
            // then returns an empty path instead of throwing, and the entry is not counted.
            std::error_code error;
            return std::filesystem::read_symlink(entry.path(), error).string().starts_with("socket:");
        });
    };
    boot("inbox");
    // The sockets the test process already holds are counted before the first start, so just those
    // left by the library can make a difference.
    const auto before = sockets();
    start();
    EXPECT_FALSE(tree.get("Tarvex0/ActiveFirmwareVersion").empty());
    EXPECT_EQ(sockets(), before);
}

struct Mode {
    const char* name;
    sim::NicDriver nic;
    sim::IscsiDriver iscsi;
    const char* nic_module;
    sim::Route nic_route;
    sim::Route iscsi_route;
    const char* link_down_timeout;
    std::size_t iface_listings;
};

std::ostream& operator<<(std::ostream& stream, const Mode& mode) {
    return stream << mode.name;
}

struct DriverMode : SimulatedHost, testing::WithParamInterface<Mode> {};

TEST_P(DriverMode, ChoosesTheRoutesAndTheDriverFacts) {
    const Mode& mode = GetParam();
    boot("vx3").nic_driver = mode.nic;
    // Both drivers are chosen before the first start of the process, because the modes found there
    // stay in force until it ends.
    host().iscsi_driver = mode.iscsi;
    publish();
    ASSERT_EQ(try_start().result, 0);

    for (const sim::Request& request : requests()) {
        // The two protocols are checked apart, as a host may in principle send them by different
        // routes.
        const bool nic = request.function().protocol == sim::Protocol::nic;
        EXPECT_EQ(request.route, nic ? mode.nic_route : mode.iscsi_route);
    }
    // The mode gives the least number of listings; 0 therefore demands nothing, and only the mode
    // with Open-iSCSI must list the interfaces at least once.
    EXPECT_THAT(tool_runs("iscsiadm -m iface"), SizeIs(testing::Ge(mode.iface_listings)));
    // Runs of iscsiadm are taken out first. For the two interfaces of this host the limit is then
    // 3 * 2 + 10 = 16.
    EXPECT_LE(tool_runs().size() - tool_runs("iscsiadm ...").size(), 3U * 2 + 10);
    EXPECT_THAT(tree.instances("Tarvex"), ElementsAre(0));
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/Driver/DriverName"), mode.nic_module);
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/Driver/DriverVersion"), host().nic_driver_version);
    EXPECT_EQ(tree.get("Tarvex0/iSCSIPhysicalHBA1/Driver/DriverName"), "de2diziv.ko");
    EXPECT_EQ(tree.get("Tarvex0/iSCSIPhysicalHBA1/Driver/DriverVersion"), host().iscsi_driver_version);
    EXPECT_EQ(tree.get("Tarvex0/iSCSIPhysicalHBA1/PCI/FunctionNumber"), "0x3");
    EXPECT_EQ(tree.get("Tarvex0/iSCSIPhysicalHBA1/LDTO"), mode.link_down_timeout);
}

using Nic = sim::NicDriver;
using Iscsi = sim::IscsiDriver;
using sim::Route;

// The module name, the routes and the timeout change with the drivers, but the iSCSI module has
// the same name in each mode and is therefore no field of the table.
INSTANTIATE_TEST_SUITE_P(
    , DriverMode,
    testing::Values(Mode{"Makers", Nic::maker, Iscsi::maker, "rvnic.ko", Route::nic, Route::iscsi, "20", 0},
                    Mode{"Legacy", Nic::legacy, Iscsi::open_iscsi, "ri2rov.ko", Route::nic, Route::iscsi, "N/A", 1},
                    Mode{"InBox", Nic::inbox, Iscsi::inbox, "ri2rov.ko", Route::pci, Route::pci, "N/A", 0}));

// A module tool that cannot run tells of no module, and so of no driver of the maker's. The driver modes last as long
// as the process, so each case has a test of its own.
struct ModuleToolFailure : SimulatedHost, testing::WithParamInterface<const char*> {};

TEST_P(ModuleToolFailure, LeavesTheInboxNicDriver) {
    boot("inbox");
    // The tool is not merely unsuccessful here but does not run at all, and the start must go on
    // without its answer.
    fail_tool(GetParam(), ToolResult::kNotRun);
    ASSERT_EQ(try_start().result, 0);
    EXPECT_EQ(tree.get("Tarvex0/NICPhysicalHBA1/Driver/DriverName"), "ri2rov.ko");
    std::vector<sim::Route> nic_routes;
    for (const sim::Request& request : requests()) {
        if (request.function().protocol == sim::Protocol::nic) nic_routes.push_back(request.route);
    }
    // Each() also accepts an empty list, so the list must be shown to hold something before the
    // routes mean anything.
    EXPECT_THAT(nic_routes, testing::AllOf(testing::Not(IsEmpty()), testing::Each(sim::Route::pci)));
}

// The name is the tool's first word: "modinfo ri2rov" becomes "modinfo". "lsmod" has no space, so
// the search finds nothing and the whole word is taken.
INSTANTIATE_TEST_SUITE_P(, ModuleToolFailure, testing::Values("modinfo ri2rov", "lsmod"), [](const auto& tool) {
    return std::string(tool.param).substr(0, std::string_view(tool.param).find(' '));
});

struct SavedFileCheck : SimulatedHost {
    static constexpr char kKey[] = "Tarvex9,iSCSIPhysicalHBA0,LogicalHBA0";
    const std::string targets = "/etc/opt/voka/savetgt.txt";
    const std::string portals = "/etc/opt/voka/savestp.txt";
    const std::string options = "/etc/opt/voka/intr_logopts.txt";

    /// `start`, filled with empty fields up to this many.
    static std::string line(std::string start, std::ptrdiff_t fields) {
        // The commas already there are subtracted: the key has two, so for 19 fields 19 - 1 - 2 =
        // 16 are added. The start must not hold more fields than are asked for, or the number to
        // add would be negative.
        return start.append(fields - 1 - std::ranges::count(start, ','), ',');
    }
};

TEST_F(SavedFileCheck, KeepsLongAndUnterminatedLinesAndHidesTheirSecrets) {
    boot("empty");
    // The first file has a line of more than 1500 characters and the second ends without a
    // newline. Both are complete in their number of fields, 19 and 15, and so must come through
    // unchanged.
    const std::pair<std::string, std::string> files[] = {
        {targets, line(kKey + ("," + std::string(1500, 'x')), 19) + "\n"},
        {portals, line("Tarvex9,iSCSIPhysicalHBA0", 15)},
        {options, line(kKey, 12) + "\n"},
    };
    for (const auto& [path, content] : files) {
        sim::write_file(path, content);
        // The files begin readable for everyone, so the mode 0600 found below can only have been
        // set by the start.
        chmod(path.c_str(), 0644);
    }
    // The host has no adapters and the start fails, yet the files are checked. Their entries stay
    // although no Tarvex9 exists.
    try_start();
    for (const auto& [path, content] : files) {
        EXPECT_EQ(sim::read_file(path), content);
        EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms{0600}) << path;
    }
}

TEST_F(SavedFileCheck, OneBadLineCostsItsFileAndNoOther) {
    boot("empty");
    sim::write_file(options, line(kKey, 12) + "\n");
    // The first two lines miss the 19 fields by one on either side. The others have a wrong name
    // or a gap in their path, such as a NIC function without its adapter's number in capitals or a
    // target without the LogicalHBA above it.
    for (const std::string& bad :
         {line(kKey, 18), line(kKey, 20), line("", 19), line("tarvex0", 19), std::string(),
          line("Tarvex0,,NICPhysicalHBA0", 19), line("Tarvex0,iSCSIPhysicalHBA0,Target0", 19)}) {
        // A good line stands before the bad one, so the test shows that the whole file is given up
        // and not just the line at fault.
        sim::write_file(targets, line(kKey, 19) + "\n" + bad + "\n");
        try_start();
        stop();
        EXPECT_FALSE(std::filesystem::exists(targets)) << bad;
        // The options file is written once, before the loop, and so has to outlast every one of
        // these starts.
        EXPECT_TRUE(std::filesystem::exists(options));
    }
}

TEST_F(SavedFileCheck, TheLastStartsConfiguredProfilesAreDropped) {
    const std::string profiles = "/etc/opt/voka/config_prof.txt";
    boot("vx3");
    sim::write_file(profiles, "stale\n");
    start();
    // Either outcome will do: the file is gone, or the start has written a new one that does not
    // begin with the old text. It is read only if it exists.
    EXPECT_FALSE(std::filesystem::exists(profiles) && sim::read_file(profiles).starts_with("stale"));
}

}  // namespace
}  // namespace voka::test
