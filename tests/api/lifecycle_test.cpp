// Starting and stopping, the semaphores between processes, and the log.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <system_error>
#include <thread>

#include "host/semaphore.hpp"
#include "sim/machine/namespaces.hpp"
#include "support/simulated_host.hpp"
#include "tree/tree.hpp"
#include "tree/values.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

using namespace std::chrono_literals;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// The library keeps its log level in this file, and the tests change it behind the library's back
// as well.
constexpr char kLevelFile[] = "/etc/opt/voka/libvoka.conf";

using Lifecycle = SimulatedHost;
using Locks = SimulatedHost;
using Log = SimulatedHost;

std::string saved(unsigned flags) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    save_node(get_node(VOKA_ROOT_TAG), stream, flags);
    // Closing the stream is what makes the pointer valid and the text complete, so the copy is
    // taken only afterwards and the buffer freed last.
    std::fclose(stream);
    const std::string lines = text;
    std::free(text);
    return lines;
}

// The stream reads the string's own memory, so the copy held by the parameter has to outlive the
// close.
void replay(std::string lines) {
    FILE* stream = fmemopen(lines.data(), lines.size(), "r");
    EXPECT_EQ(restore_hm(stream), 0);
    std::fclose(stream);
}

// The newline that ends the text does not produce an extra empty line, so the sizes of two results
// can be compared as numbers of saved lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

TEST_F(Lifecycle, TheLastClientTakesEverythingDown) {
    boot("vx3");
    EXPECT_EQ(VOKA_exit(), 0) << "a stop before any start";
    start();
    // Brings the client count to two, so one stop leaves the tree standing and the next one takes
    // it down together with the log and the counter.
    EXPECT_EQ(VOKA_init(), 0);
    EXPECT_TRUE(requests().empty()) << "a further client discovers nothing";

    VOKA_exit();
    EXPECT_TRUE(tree.exists("Tarvex0"));
    stop();
    EXPECT_EQ(get_node(VOKA_ROOT_TAG), nullptr);
    EXPECT_EQ(voka_log_fp, nullptr);
    EXPECT_EQ(voka_counter, 0);
}

TEST_F(Lifecycle, WithoutAdaptersTheStartFailsButCountsItsClient) {
    boot("empty");
    // The start reports a failure, but the tree with the library's own properties exists and can
    // be read.
    EXPECT_EQ(try_start(), failed(313));
    EXPECT_EQ(tree.tag("VOKADebugLevel"), 3);
    EXPECT_EQ(tree.get("VOKAServiceVersion"), "0");
    // The failed start has already counted a client, so this one is a further client and returns 0
    // although there are still no adapters.
    EXPECT_EQ(try_start().result, 0);
}

/// Made before the library's static objects and so destroyed after them, like the exit handler of a host that loads
/// the library late.
struct LateStop {
    // Ends the process at once with the result of the stop as its exit status. An object that was
    // not armed does nothing, so other processes exit as usual.
    ~LateStop() {
        if (armed) _exit(VOKA_exit());
    }
    bool armed = false;
};
// Lower numbers are constructed earlier and destroyed later, and 101 is the first one not reserved
// for the implementation.
[[gnu::init_priority(101)]] LateStop late_stop;

TEST_F(Lifecycle, TheLastClientMayStopFromAnExitHandler) {
    start("vx3");
    SecondClient client([] {
        late_stop.armed = true;
        // Runs the static destructors, unlike _exit. The failure status is on purpose: the parent
        // sees 0 only if the late object was reached and its stop returned 0.
        std::exit(EXIT_FAILURE);
    });
    EXPECT_EQ(client.wait(), 0);
}

TEST_F(Locks, AStartThatCannotTakeItsTurnIsNotCounted) {
    boot("vx3");
    // Stands in for another process in the middle of its start. The attempt below gives up and
    // returns 14.
    SemaphoreLock other_start("HCD_VOKA_INIT_LOCK");
    EXPECT_EQ(try_start(), returned(14, 14));
    other_start.release();

    start();
    // One stop has to be enough. Had the refused start been counted, a client would be left and
    // the root would still be there.
    stop();
    EXPECT_EQ(get_node(VOKA_ROOT_TAG), nullptr);
}

TEST_F(Locks, ABusyAdapterHoldsUpOnlyItself) {
    start("full");
    // The semaphore is named after the adapter's serial number, so holding it here looks to the
    // second process like a busy adapter.
    const SemaphoreLock held("VOKA_ASIC_" + adapter(0).serial);
    EXPECT_EQ(SecondClient([&] {
                  const auto began = std::chrono::steady_clock::now();
                  EXPECT_EQ(tree.try_get("Tarvex0/ModelNumber"), returned(14, 14));
                  // The wait is given up after about three seconds; the bound lies a little below
                  // that to allow for the clock.
                  EXPECT_GT(std::chrono::steady_clock::now() - began, 2900ms);
                  EXPECT_EQ(tree.try_get("Tarvex1/ModelNumber"), succeeded());
                  // This property belongs to no adapter, so reading it does not wait for an
                  // adapter's semaphore.
                  EXPECT_EQ(tree.try_get("VOKADebugLevel"), succeeded());
              }).wait(),
              0);
}

TEST_F(Locks, ASignalDoesNotEndTheWait) {
    start("vx3");
    SemaphoreLock held("VOKA_ASIC_" + adapter().serial);
    SecondClient client([&] {
        struct sigaction interrupt {};
        // The handler does nothing and is installed without the restart flag, so a signal
        // interrupts a blocking wait instead of being absorbed by the system.
        interrupt.sa_handler = [](int) {};
        sigaction(SIGALRM, &interrupt, nullptr);
        // A signal every 10 milliseconds, or about thirty in the 300 during which the parent holds
        // the semaphore. The library has to resume its wait after an interruption and still get
        // the value.
        ualarm(10'000, 10'000);
        EXPECT_EQ(tree.try_get("Tarvex0/ModelNumber"), succeeded());
        // Stops the signals before the process goes on to its end.
        ualarm(0, 0);
    });
    // Well under the three seconds after which a wait is given up, so a failure would be due to a
    // signal and not to the limit.
    std::this_thread::sleep_for(300ms);
    held.release();
}

TEST_F(Locks, TheSemaphoreIsNamedAfterTheSerialNumberOrElseTheBus) {
    boot("full");
    // Set after the boot and before the start, since the start is when the library reads the
    // serial numbers.
    adapter(0).serial = "A/1";
    adapter(1).serial = "n/a";
    start();
    EXPECT_EQ(tree.get("Tarvex0/SerialNumber"), "A/1");
    EXPECT_EQ(tree.get("Tarvex1/SerialNumber"), "n/a");
    // Linux shows a named semaphore as a file with the prefix sem. in this directory. A name
    // cannot contain a slash, so A/1 becomes A_1.
    EXPECT_TRUE(sim::file_exists("/dev/shm/sem.VOKA_ASIC_A_1"));
    // The serial number n/a identifies no adapter, so the name is made from the bus number, 5,
    // instead.
    EXPECT_TRUE(sim::file_exists("/dev/shm/sem.VOKA_ASIC_0x5"));
}

TEST_F(Locks, AnAdapterAddedByARebuildCanBeLocked) {
    sim::Adapter& latecomer = boot("full").adapter(2);
    // Changes the simulated functions first and publishes them afterwards, since the library sees
    // only what has been published.
    const auto plug_in = [&](bool present) {
        for (sim::Function& function : latecomer.functions) function.present = present;
        publish();
    };
    plug_in(false);
    start();
    ASSERT_FALSE(tree.exists("Tarvex2"));

    plug_in(true);
    // Rebuilds the tree without a stop. The new adapter must get its semaphore here, or the next
    // read could not lock it.
    ASSERT_EQ(backend_client_init(1), 0);
    EXPECT_EQ(tree.try_get("Tarvex2/ModelNumber"), succeeded());
    EXPECT_TRUE(sim::file_exists("/dev/shm/sem.VOKA_ASIC_" + latecomer.serial));

    latecomer.serial = "EXCHANGED";
    latecomer.add_function(sim::Protocol::nic, 0);
    publish();
    // The result 1 goes with a rebuilt tree. The adapter in the same place now has another serial
    // number, so a semaphore with the new name is needed too.
    ASSERT_EQ(refresh_voka_hierarchy(), 1);
    EXPECT_EQ(tree.get("Tarvex2/SerialNumber"), "EXCHANGED");
    EXPECT_TRUE(sim::file_exists("/dev/shm/sem.VOKA_ASIC_EXCHANGED"));
}

// A save goes on past a value that another process kept from it, and says so, so that the caller saves again.
TEST_F(Locks, ASaveThatABusyAdapterCutShortEndsWithStatus14) {
    start("vx3");
    // The yardstick has to be saved before the semaphore is taken, while all values can still be
    // read.
    const std::string whole = saved(PROPERTY_FLAG_SAVED);
    ASSERT_NE(outcome_of(0).status, VOKA_STATUS_ADAPTER_BUSY);

    SemaphoreLock held("VOKA_ASIC_" + adapter().serial);
    SecondClient client([&] {
        const auto lines = lines_of(saved(PROPERTY_FLAG_SAVED));
        // The save returns nothing, so a 0 stands in for its result and only the recorded status
        // counts.
        EXPECT_EQ(outcome_of(0).status, VOKA_STATUS_ADAPTER_BUSY);
        const auto all = lines_of(whole);
        EXPECT_LT(lines.size(), all.size());
        // Allows one or two missing lines, no more: a save that gave up at the first busy value
        // would lose the rest as well.
        EXPECT_GT(lines.size(), all.size() - 3) << "only the values read while the semaphore was held are missing";
        for (const std::string& line : lines) EXPECT_THAT(all, testing::Contains(line));
    });
    // One value's wait runs out after about 3 seconds. The semaphore is released at 3.5, while the
    // next wait is still under way, so the save can finish.
    std::this_thread::sleep_for(3500ms);
    held.release();
}

// An action's handler works on its context: the context's adapter is the one to wait for, whatever adapter holds the
// action node or a link on the way. A get through a link waits for the adapter of the property.
TEST_F(Locks, ACallWaitsForTheAdapterThatItWorksOn) {
    start("full");
    // Both links sit in the first adapter and lead into the second, which gives the calls below a
    // path through an adapter that is free.
    replay("SYMLINK|SecondLog|ROOT/Tarvex0|ROOT/Tarvex1/EventLog\nSYMLINK|Second|ROOT/Tarvex0|ROOT/Tarvex1\n");
    const SemaphoreLock held("VOKA_ASIC_" + adapter(1).serial);
    EXPECT_EQ(
        SecondClient([&] {
            char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE];
            const auto refresh_log = [&](const char* context, const char* action) {
                // The array is not initialised, so the parameters have to be marked as absent or
                // the call would read leftovers as texts.
                for (char* param : params) param[0] = VOKA_PARAM_ABSENT;
                return outcome_of(VOKA_do_action(tree.tag(context), tree.tag(action), params, nullptr));
            };
            const auto waits = [&](const auto& call) {
                const auto began = std::chrono::steady_clock::now();
                EXPECT_EQ(call(), returned(14, 14));
                return std::chrono::steady_clock::now() - began > 2900ms;
            };
            // The context lies on the held adapter and the action node on the free one: the call
            // has to wait.
            EXPECT_TRUE(waits([&] { return refresh_log("Tarvex1/EventLog", "Tarvex0/EventLog/RefreshEventLog"); }));
            // Context and action are both named on the free adapter, but the context is a link
            // into the held one, so the call waits all the same.
            EXPECT_TRUE(waits([&] { return refresh_log("Tarvex0/SecondLog", "Tarvex0/EventLog/RefreshEventLog"); }));
            EXPECT_TRUE(waits([&] {
                char value[VOKA_VALUE_SIZE];
                return outcome_of(
                    VOKA_get_property_val(tree.tag("Tarvex0/Second"), tree.tag("Tarvex1/ModelNumber"), value, 256));
            }));
            // The reverse of the first case: the action node belongs to the held adapter, but the
            // work is done on the free one, so nothing waits.
            EXPECT_EQ(refresh_log("Tarvex0/EventLog", "Tarvex1/EventLog/RefreshEventLog"), succeeded());
        }).wait(),
        0);
}

// While one process holds an adapter, a second one's calls on that adapter wait, whatever node of another adapter they
// name or pass through, and a third one's calls on the other adapter go on meanwhile.
TEST_F(Locks, OnlyTheCallsOnAHeldAdapterWaitWhileOthersGoOn) {
    start("full");
    replay("SYMLINK|SecondLog|ROOT/Tarvex0|ROOT/Tarvex1/EventLog\nSYMLINK|Second|ROOT/Tarvex0|ROOT/Tarvex1\n");
    const SemaphoreLock held("VOKA_ASIC_" + adapter(1).serial);
    const auto refresh_log = [&](const char* context, const char* action) {
        char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE];
        for (char* param : params) param[0] = VOKA_PARAM_ABSENT;
        return outcome_of(VOKA_do_action(tree.tag(context), tree.tag(action), params, nullptr));
    };
    // Measures only how long the call takes. The call checks its own result, so one helper serves
    // for the waits and for the calls that must be quick.
    const auto took = [](const auto& call) {
        const auto began = std::chrono::steady_clock::now();
        call();
        return std::chrono::steady_clock::now() - began;
    };
    // Three waits of about three seconds, one after another, in a process of their own, so that
    // they overlap with the calls of the process started next.
    SecondClient waiting([&] {
        const auto waits = [&](const auto& call) {
            EXPECT_GT(took([&] { EXPECT_EQ(call(), returned(14, 14)); }), 2900ms);
        };
        waits([&] {
            char value[VOKA_VALUE_SIZE] = "Enabled";
            return outcome_of(VOKA_set_property_val(tree.tag("Tarvex0/Second"), tree.tag("Tarvex1/AdvancedMode"), value,
                                                    VOKA_VALUE_SIZE));
        });
        waits([&] { return tree.refresh("Tarvex1/EventLog"); });
        waits([&] { return refresh_log("Tarvex0/SecondLog", "Tarvex0/EventLog/RefreshEventLog"); });
    });
    // Three rounds with a second's pause after each spread the calls over at least three seconds,
    // so they run while the other process is blocked. The limit of 1.5 seconds is half a wait, so
    // a round that waited even once would exceed it.
    SecondClient going_on([&] {
        for (int round = 0; round < 3; ++round) {
            EXPECT_LT(took([&] {
                          EXPECT_EQ(tree.try_get("Tarvex0/ModelNumber"), succeeded());
                          EXPECT_EQ(tree.refresh("Tarvex0/EventLog"), succeeded());
                          // The action node named here belongs to the held adapter, and the call
                          // must be quick even so.
                          EXPECT_EQ(refresh_log("Tarvex0/EventLog", "Tarvex1/EventLog/RefreshEventLog"), succeeded());
                      }),
                      1500ms);
            std::this_thread::sleep_for(1s);
        }
    });
    // Both processes must end before the semaphore is released at the end of the test, or the
    // waits would be cut short.
    EXPECT_EQ(going_on.wait(), 0);
    EXPECT_EQ(waiting.wait(), 0);
}

// A link to a group that holds it would make the tree endless to walk.
TEST_F(Locks, AReplayedLinkToAGroupAboveItIsPassedOver) {
    start("vx3");
    // Order matters, because a link is judged against the links already made. There leads from
    // EventLog to FRUVPD, so Back would close a loop although neither group holds the other. One
    // and Two lead from Diagnostics by way of FATData to NCSI, so Three would close a loop of
    // three.
    replay(
        "SYMLINK|Up|ROOT/Tarvex0/FRUVPD|ROOT/Tarvex0\n"
        "SYMLINK|Self|ROOT/Tarvex0/FRUVPD|ROOT/Tarvex0/FRUVPD\n"
        "SYMLINK|There|ROOT/Tarvex0/EventLog|ROOT/Tarvex0/FRUVPD\n"
        "SYMLINK|Back|ROOT/Tarvex0/FRUVPD|ROOT/Tarvex0/EventLog\n"
        "SYMLINK|Top|ROOT/Tarvex0/FRUVPD|ROOT\n"
        "SYMLINK|One|ROOT/Tarvex0/Diagnostics|ROOT/Tarvex0/FATData\n"
        "SYMLINK|Two|ROOT/Tarvex0/FATData|ROOT/Tarvex0/NCSI\n"
        "SYMLINK|Three|ROOT/Tarvex0/NCSI|ROOT/Tarvex0/Diagnostics\n"
        "SYMLINK|Cousin|ROOT/Tarvex0/OEM|ROOT/Tarvex0/ProfileManagement/ActiveProfile\n"
        "SYMLINK|Onward|ROOT/Tarvex0/Personality|ROOT/Tarvex0/EventLog\n"
        "SYMLINK|Down|ROOT/Tarvex0|ROOT/Tarvex0/FRUVPD\n"
        "SYMLINK|Adapter|ROOT|ROOT/Tarvex0\n");
    // The replay as a whole returns 0; the refused links show only in the last status, 6.
    EXPECT_EQ(outcome_of(0), returned(0, 6));
    for (const char* loop : {"FRUVPD/Up", "FRUVPD/Self", "FRUVPD/Back", "FRUVPD/Top", "NCSI/Three"})
        EXPECT_FALSE(tree.exists(std::string("Tarvex0/") + loop)) << loop;
    // A link to a sibling's child, to a group that holds a link, or down the tree makes no loop.
    const auto leads_to = [&](const std::string& link, const std::string& child) {
        // Looks for the child among both groups and properties, because listing a link's children
        // gives those of its destination.
        std::vector<node_tag_t> tags(VOKA_MAX_CHILDREN);
        for (const int type : {NODE_TYPE_GROUP, NODE_TYPE_PROPERTY}) {
            unsigned count = 0;
            EXPECT_EQ(VOKA_get_child_tags(tree.tag(link), tags.data(), &count, type), 0) << link;
            for (unsigned i = 0; i < count; ++i) {
                if (tree.name_of(tags[i]) == child) return true;
            }
        }
        return false;
    };
    const std::pair<const char*, const char*> kept[] = {
        {"Tarvex0/EventLog/There", "FRUVPDData0"},
        {"Tarvex0/Diagnostics/One", "Two"},
        {"Tarvex0/FATData/Two", "NCSIVersion"},
        {"Tarvex0/OEM/Cousin", "ProfileId"},
        {"Tarvex0/Personality/Onward", "There"},
        {"Tarvex0/Down", "FRUVPDData0"},
        {"Adapter", "FRUVPD"},
    };
    for (const auto& [link, child] : kept) EXPECT_TRUE(tree.exists(link) && leads_to(link, child)) << link;

    std::vector<node_tag_t> pending{VOKA_ROOT_TAG};
    std::vector<node_tag_t> tags(VOKA_MAX_CHILDREN);
    std::size_t visited = 0;
    // The cap stops the walk if a loop did get in. The test then fails on the groups still pending
    // instead of running for ever.
    for (; !pending.empty() && visited < 100'000; ++visited) {
        unsigned count = 0;
        ASSERT_EQ(VOKA_get_child_tags(pending.back(), tags.data(), &count, NODE_TYPE_GROUP), 0);
        // The group just listed has to be removed before its children are appended, or the last
        // child would be dropped in its place.
        pending.pop_back();
        pending.insert(pending.end(), tags.begin(), tags.begin() + count);
    }
    EXPECT_TRUE(pending.empty()) << "the walk of the tree ended";
}

TEST_F(Log, EntriesAreFilteredByLevelAndMask) {
    start("vx3");
    tree.get("VOKAServiceVersion");
    EXPECT_THAT(log_text(), Not(HasSubstr("entering")));

    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    EXPECT_THAT(sim::read_file(kLevelFile), EndsWith("6 - DEBUG.\nVOKALogLevel 6"));
    // The file is the explanatory text and the setting, written with no newline at the end. The
    // size would show it if a second write appended instead of replacing.
    EXPECT_EQ(sim::read_file(kLevelFile).size(), 203U);
    // The value is a bit mask: 2 lacks the lowest bit that 3 has. Without that bit the entry line
    // stays out even at level 6.
    voka_debug_subsystem = 2;
    tree.get("VOKAServiceVersion");
    EXPECT_THAT(log_text(), Not(HasSubstr("entering")));

    voka_debug_subsystem = 3;
    restart();
    // Date and time as ctime writes them, then the process number. The day of the month may begin
    // with a space, hence the space in its pattern.
    const std::string prefix = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]{2} [0-9:]{8} [0-9]{4}," + std::to_string(getpid());
    EXPECT_THAT(log_text(), testing::ContainsRegex(prefix + ",   INFO:New client #1!\n"));
    EXPECT_THAT(log_text(), testing::ContainsRegex(prefix + ",   --- leaving VOKA_init ---\n"));
}

TEST_F(Log, EachStopNamesTheAdapters) {
    start("vx3");
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    const std::string serial = tree.get("Tarvex0/SerialNumber");
    // A second client, so that the stop is number 2 and leaves the library running, with its log
    // still open to be read.
    ASSERT_EQ(VOKA_init(), 0);
    VOKA_exit();
    // The start writes the same enumeration lines, so the text is cut at the stop. Were the stop's
    // line missing, the cut itself would throw and fail the test.
    const std::string stopping = log_text().substr(log_text().find("Client disconnecting #2"));
    EXPECT_THAT(stopping, HasSubstr("VOKA_enumerate_serial_numbers: serial_num = " + serial + "\n"));
    EXPECT_THAT(stopping, HasSubstr("VOKA_enumerate_serial_numbers: adapter_count = 1\n"));
    EXPECT_THAT(stopping, Not(HasSubstr("Failed to enumerate")));
}

TEST_F(Log, AStopWithoutAdaptersSaysSo) {
    boot("empty");
    // The start fails but counts its client, which gives the stop something to take down.
    try_start();
    stop();
    // The start and the stop enumerate the adapters.
    const std::string log = log_text();
    // Cuts at the start's own failure line, which comes after its enumeration. An adapter count
    // found behind it can only be the stop's.
    const std::string stopping = log.substr(log.find("VOKA_init: Failed to enumerate adapter serial numbers"));
    EXPECT_THAT(stopping, HasSubstr("ERROR:VOKA_enumerate_serial_numbers: adapter_count = 0\n"));
    EXPECT_THAT(stopping, HasSubstr("ERROR:VOKA_exit: Failed to enumerate serial numbers\n"));
}

TEST_F(Log, ARebuildThatFindsNoAdapterWritesNoLineOfAStart) {
    sim::Host& host = boot("vx3");
    start();
    // The adapter vanishes while the library is running, so the refresh rebuilds a tree with none
    // in it.
    for (sim::Function& function : host.adapter(0).functions) function.present = false;
    publish();
    ASSERT_EQ(refresh_voka_hierarchy(), 1);
    EXPECT_THAT(log_text(), HasSubstr("VOKA_enumerate_serial_numbers: adapter_count = 0\n"));
    EXPECT_THAT(log_text(), Not(HasSubstr("Failed to enumerate adapter serial numbers")));
}

TEST_F(Log, TheLevelFollowsItsFile) {
    start("vx3");
    // The cases run in order, and a file without a usable setting leaves the level before it: the
    // tab keeps the 5. The long lines fit a reader that takes 255 characters at a time. After 254
    // signs and a space the setting begins a new piece and is read; after 250 it is split into
    // VOKA and LogLevel, and the 6 stays. In the last case 7 is no level, so 4 remains.
    const std::pair<std::string, const char*> cases[] = {
        {"VOKALogLevel 2\n#VOKALogLevel  5 words\n", "5"},
        {"VOKALogLevel\t1\n", "5"},
        {"VOKALogLevel abc\n", "0"},
        {std::string(254, '#') + " VOKALogLevel 6\n", "6"},
        {std::string(250, '#') + " VOKALogLevel 2\n", "6"},
        {"VOKALogLevel 4\nVOKALogLevel 7\n", "4"},
    };
    for (const auto& [content, level] : cases) {
        sim::write_file(kLevelFile, content);
        // Reading the property is what makes the library look at the file again; no restart is
        // needed.
        EXPECT_EQ(tree.get("VOKADebugLevel"), level) << content;
    }
    EXPECT_THAT(sim::read_file(kLevelFile), EndsWith("DEBUG.\nVOKALogLevel 4")) << "a bad level is written over";
}

TEST_F(Log, ALevelThatCannotBeSavedIsNotSet) {
    start("vx3");
    ASSERT_EQ(tree.set("VOKADebugLevel", "4"), succeeded());
    const std::string saved = sim::read_file(kLevelFile);
    // Removes the directory along with the file, so no new file can be written there.
    sim::remove_path("/etc/opt/voka");
    EXPECT_EQ(tree.set("VOKADebugLevel", "6"), failed(319));
    EXPECT_EQ(voka_debug_level, 4);
    EXPECT_EQ(tree.get("VOKADebugLevel"), "4");

    // Neither the failed set nor the read after it may leave a new file behind.
    EXPECT_FALSE(sim::file_exists(kLevelFile));

    // The file is replaced by a copy, never emptied where it stands: on a full disk it keeps the old level.
    sim::limit_space("/etc/opt/voka", 4 * 4096);
    sim::write_file(kLevelFile, saved);
    // The filler is as large as the whole space, part of which the level file already takes. The
    // write has to fail, and what it managed to write uses up the rest.
    EXPECT_THROW(sim::write_file("/etc/opt/voka/filler", std::string(4 * 4096, 'x')), std::system_error);
    EXPECT_EQ(tree.set("VOKADebugLevel", "6"), failed(319));
    EXPECT_EQ(voka_debug_level, 4);
    EXPECT_EQ(sim::read_file(kLevelFile), saved);
    sim::remove_path("/etc/opt/voka/filler");
    // With the filler gone the same call succeeds, so the failure before was due to space alone
    // and left nothing that blocks a later try.
    EXPECT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    EXPECT_THAT(sim::read_file(kLevelFile), EndsWith("DEBUG.\nVOKALogLevel 6"));
    // The copy is prepared under this name in the same directory, and must be gone once it has
    // taken the place of the level file.
    EXPECT_FALSE(sim::file_exists("/etc/opt/voka/temp_libvoka.conf"));
}

TEST_F(Log, ANewLevelReplacesTheFileWithACopy) {
    start("vx3");
    ASSERT_EQ(tree.set("VOKADebugLevel", "4"), succeeded());
    const std::string old_content = sim::read_file(kLevelFile);
    // A name of the file as it was: a write in place would show through it.
    ASSERT_EQ(link(kLevelFile, "/etc/opt/voka/old_level"), 0);
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    // The second name still belongs to the old file. Its unchanged content shows that the level's
    // name now leads to a new one.
    EXPECT_EQ(sim::read_file("/etc/opt/voka/old_level"), old_content);
    EXPECT_EQ(sim::read_file(kLevelFile).size(), 203U);
    EXPECT_THAT(sim::read_file(kLevelFile), EndsWith("DEBUG.\nVOKALogLevel 6"));
    struct stat file {};
    ASSERT_EQ(stat(kLevelFile, &file), 0);
    // A new file does not inherit the mode of the one it replaces, so the mode is checked as well,
    // special bits included.
    EXPECT_EQ(file.st_mode & ALLPERMS, 0644U);
}

TEST_F(Log, AProcessKilledWhileItSetsTheLevelLeavesTheOldFileOrTheNew) {
    start("vx3");
    ASSERT_EQ(tree.set("VOKADebugLevel", "4"), succeeded());
    // Saves the two complete contents that may be found after a kill. Anything else would be a
    // file cut short or mixed.
    const std::string four = sim::read_file(kLevelFile);
    ASSERT_EQ(tree.set("VOKADebugLevel", "5"), succeeded());
    const std::string five = sim::read_file(kLevelFile);
    // Delays from 0 to 19 milliseconds let the kill fall at different points of the write.
    for (int delay = 0; delay < 20; ++delay) {
        SecondClient setter([&] {
            // Never ends by itself; only the kill below stops it, so it is sure to be at work when
            // the kill comes.
            for (bool on = false;; on = !on) tree.set("VOKADebugLevel", on ? "4" : "5");
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        setter.kill();
        EXPECT_THAT(sim::read_file(kLevelFile), testing::AnyOf(four, five)) << delay;
    }
}

TEST_F(Log, TheNewLevelFiltersTheEntriesOfItsOwnWrite) {
    start("vx3");
    constexpr char kOpening[] = "VOKA_file_open: opening /etc/opt/voka/libvoka.conf in w mode\n";
    // Remembers where the log ends, so that only the entries written by the next call are
    // searched.
    std::size_t logged = log_text().size();
    // The opening line appears only at level 6. Finding it shows that the new level applies before
    // the file is written, and on the way down to 5 it is missing for the same reason.
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    EXPECT_THAT(log_text().substr(logged), HasSubstr(kOpening));
    logged = log_text().size();
    ASSERT_EQ(tree.set("VOKADebugLevel", "5"), succeeded());
    EXPECT_THAT(log_text().substr(logged), Not(HasSubstr(kOpening)));
}

TEST_F(Log, AReplayedLevelIsTheNumberThatItsTextBeginsWith) {
    start("vx3");
    // A carriage return after the 5 is ignored, and a text without a number gives 0. As 5 comes
    // before it, the 0 must have been set and not just left over.
    for (const auto& [text, level] : {std::pair("9", 9), {"5\r", 5}, {"abc", 0}}) {
        std::string line = std::string("PROPERTY|ROOT/VOKADebugLevel|") + text + "\n";
        FILE* stream = fmemopen(line.data(), line.size(), "r");
        EXPECT_EQ(restore_hm(stream), 0);
        std::fclose(stream);
        EXPECT_EQ(voka_debug_level, level) << text;
        EXPECT_THAT(sim::read_file(kLevelFile), EndsWith("DEBUG.\nVOKALogLevel " + std::to_string(level)));
        // Reading the property looks at the file again, so this confirms that the file and the
        // variable agree.
        EXPECT_EQ(tree.get("VOKADebugLevel"), std::to_string(level)) << text;
    }
}

TEST_F(Log, TheValueHelpersWriteNone) {
    start("vx3");
    // At the most talkative level, a line written by one of the helpers would show up in the
    // comparison at the end.
    ASSERT_EQ(tree.set("VOKADebugLevel", "6"), succeeded());
    const std::string before = log_text();
    Node& root = *voka::tree().root();
    EXPECT_EQ(cached(root, "NoSuchProperty"), "");
    EXPECT_EQ(set_prop_val(root, "NoSuchProperty", "x"), kFailed);
    Value value = "kept";
    EXPECT_EQ(internal_get_property(root, "NoSuchProperty", value), kFailed);
    // A failed read leaves the caller's value as it was, unlike the public call, which can put N/A
    // in its buffer.
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(internal_set_property(root, "NoSuchProperty", "x"), kFailed);
    EXPECT_EQ(log_text(), before);
}

}  // namespace
}  // namespace voka::test
