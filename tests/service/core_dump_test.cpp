/*
 * Runs the core dump and firmware command line actions against a simulated host and checks the
 * files they leave behind. A test starts a host, often bends the firmware's answers or the
 * adapter's state, runs the action through the tree client and then parses the dump from disk. An
 * action can succeed with a warning status while the dump itself is marked incomplete, so many
 * tests check both. Injected faults stay in force until behave() unless they were limited to one
 * request. A few tests call the segment writer and the inflating function directly, to reach
 * compression without the action.
 */
#include "sim/firmware/core_dump.hpp"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <random>

#include "service/dump/firmware_dump.hpp"
#include "service/dump_reader.hpp"
#include "sim/machine/namespaces.hpp"
#include "support/simulated_host.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Both fixtures write here by default, and each new dump replaces the last. A test that needs two
// dumps must read the first before it retrieves the second.
constexpr char kPath[] = "/tmp/core";
constexpr std::uint32_t kIncomplete = 0xFFFFFFFF;

struct CoreDumps : SimulatedHost {
    // An empty type leaves the parameter out altogether, which lets the action choose between live
    // and dead by itself.
    Outcome retrieve(const std::string& type = "", const std::string& path = kPath) {
        TreeClient::Parameters parameters{{"CoreDumpFileName", path}};
        if (!type.empty()) parameters.emplace_back("CoreDumpString", type);
        return tree.run("Tarvex0/RetrieveTessaraCoreDump", parameters);
    }
    // The file is parsed anew on each call, so the result belongs to the latest retrieval to kPath
    // and not to one sent to another path.
    static ReadDump dump() { return ReadDump(kPath); }
    static sim::CoreDump& firmware() { return adapter().state<sim::CoreDump>(); }
    static sim::Image expected(sim::SegmentName name, std::uint32_t length) {
        return sim::Image(sim::segment_bytes(name, 0, length));
    }

    /// A dump of one compressed segment.
    static ReadSegment compress(u32 length, const PieceReader& read_piece) {
        // This goes round the action so that compressed storage can be asked for. The writer may
        // still store the segment plain, so callers have to look at compressed(). The ids given
        // here must match those in the final lookup.
        DumpFile file(OutputFile::create(kPath).value());
        const Segment segment{.component_id = 2, .segment_id = 0, .length = length, .storage = Storage::compressed};
        EXPECT_EQ(VOKA_write_each_segment_data(file, segment, read_piece), kSuccess);
        EXPECT_EQ(file.VOKA_record_core_dump({}, "live"), kSuccess);
        return dump().at(2, 0);
    }
};

TEST_F(CoreDumps, ALiveDumpHoldsTheFirmwaresSegments) {
    start("vx2");
    // The old content shows that a retrieval replaces the file: any of it left in front would
    // spoil the parsing.
    sim::write_file(kPath, "an older dump");
    ASSERT_EQ(retrieve(), succeeded());

    const ReadDump file = dump();
    EXPECT_THAT(file.ids(1), ElementsAre(0x70, 0x71, 0x72, 0x73));
    // Four segments of component 1 come first, so index 4 is the first of component 2 and index 8
    // is the one of component 3.
    ASSERT_EQ(file.segments.size(), 9U);
    EXPECT_EQ(file.segments[4].data, expected({2, 0}, 100000));
    EXPECT_EQ(file.segments[7].data, expected({2, 1, 2}, 512));
    EXPECT_EQ(file.segments[8].data, expected({3, 0}, 4096));
    // The bytes start at header offset 12, so the group 00020000 stands at offset 24. Read as
    // little-endian it is 512, the length of this segment's data.
    EXPECT_EQ(sim::Image(file.at(2, 1, 2).header.bytes(12, 20)).hex(), "0000000003010000000000000002000000000000");
    EXPECT_EQ(file.type(), "live");
    EXPECT_EQ(file.chip_state(), 0U);
    EXPECT_EQ(sim::Image(file.record.bytes(384, 14)).hex(), "400001c000000000000000000201");

    // The segment of 100000 bytes takes two pieces, 64000 and 36000. The second request therefore
    // has offset 64000 at byte 12 and length 36000 at byte 16. Its payload leaves 8 bytes for the
    // answer's status and length before the 64000 of data.
    const sim::Request second = requests(11, 24).at(1);
    EXPECT_EQ(&second.function(), &adapter().nic(0));
    EXPECT_EQ(second.payload.size(), 64008U);
    EXPECT_EQ(second.payload.u32(12), 64000U);
    EXPECT_EQ(second.payload.u32(16), 36000U);
}

TEST_F(CoreDumps, TheDumpOfAPellionIsTheRecordOfTheHost) {
    // A fixed zone five hours west of UTC makes local time differ from UTC by 18000 seconds, so a
    // record that held UTC would miss the 30 seconds allowed below.
    setenv("TZ", "WEST5", 1);
    start("pellion");
    const std::string name(40, 'h');
    // The new namespace must come before sethostname, or the test would rename the machine it runs
    // on.
    ASSERT_EQ(unshare(CLONE_NEWUTS), 0);
    ASSERT_EQ(sethostname(name.data(), name.size()), 0);
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(retrieve(), succeeded());

    const sim::Image record = dump().record;
    EXPECT_EQ(sim::read_file(kPath).size(), 1024U);
    EXPECT_EQ(record.u32(8), 0x0100U);
    // Of the 40 letters 31 are kept, which leaves the last byte of the 32-byte field for the
    // terminating zero.
    EXPECT_EQ(record.text(16, 32), name.substr(0, 31));
    EXPECT_EQ(record.text(336, 32), "Linux");
    EXPECT_EQ(sim::Image(record.bytes(384, 14)).hex(), "400a01c000000000000000000100");
    // Each stamp is seven 16-bit fields: year, month, day, hour, minute, second and zone. std::tm
    // wants them from the seconds upwards, with months from 0 and years from 1900, hence the two
    // subtractions. The zone 0xFED4 is -300 as a signed number, five hours west in minutes.
    for (const std::size_t at : {48, 368}) {
        std::tm local{record.u16(at + 10), record.u16(at + 8),     record.u16(at + 6),
                      record.u16(at + 4),  record.u16(at + 2) - 1, record.u16(at) - 1900};
        EXPECT_NEAR(std::mktime(&local), before, 30);
        EXPECT_EQ(record.u16(at + 12), 0xFED4);
    }

    utsname system{};
    unsigned version = 0, level = 0, patch = 0;
    uname(&system);
    std::sscanf(system.release, "%u.%u.%u", &version, &level, &patch);
    // The two numbers are joined without padding, so a release 5.15.3 is recorded as 515 here and
    // as patch 3 in the next field.
    EXPECT_EQ(std::to_string(record.u32(324)), sim::printed("%u%u", version, level));
    EXPECT_EQ(record.u32(328), patch);
}

// What differs between the chips: the PCI resource that holds the registers, the number of
// segments in component 1, and the number in the whole dump.
struct Chips {
    const char* host;
    unsigned config_resource;
    std::size_t rows;
    std::size_t segments;
};
struct DeadAdapter : CoreDumps, testing::WithParamInterface<Chips> {};

TEST_P(DeadAdapter, IsDumpedFromItsRegistersAndInItsOwnPciDomain) {
    boot(GetParam().host).adapter().pci_domain = 2;
    publish();
    start();
    sim::crash(adapter());
    // The registers are read after the crash and before the dump, so they are the bytes that the
    // dump has to hold.
    const std::string registers = sim::read_file(sim::resource_path(adapter(), GetParam().config_resource));
    ASSERT_EQ(retrieve(), succeeded(239));

    const ReadDump file = dump();
    // With the firmware dead the dump must come from the registers alone, without any command
    // being sent.
    EXPECT_THAT(requests(), IsEmpty());
    EXPECT_EQ(file.type(), "Dead");
    EXPECT_EQ(file.chip_state(), 1U);
    EXPECT_EQ(file.status(), 0U);
    EXPECT_EQ(file.record.u32(384), sim::Image(registers).u32(0x58));
    EXPECT_EQ(file.ids(1).size(), GetParam().rows);
    EXPECT_EQ(file.segments.size(), GetParam().segments);
    EXPECT_EQ(file.at(1, 0x0D).data.string(), registers);
    EXPECT_EQ(file.at(1, 0x0D).status(), 0U);
    EXPECT_EQ(file.at(1, 0x0D).header.u16(16), 0x0100);
    // Starting at 1 gives each segment a predecessor, so the loop can also check that the ids do
    // not fall. It leaves out segment 0, which has to be the register block checked above, since
    // any other place would fail the test for empty data and a nonzero status.
    for (std::size_t index = 1; index < file.segments.size(); ++index) {
        const ReadSegment& not_captured = file.segments[index];
        EXPECT_GE(not_captured.id(), file.segments[index - 1].id());
        // Even an empty segment may be stored as a compressed stream with a length of its own, so
        // it is inflated before its size is judged.
        const sim::Image data = not_captured.compressed() ? not_captured.inflated() : not_captured.data;
        EXPECT_TRUE(not_captured.status() != 0 && data.size() == 0) << not_captured.id();
    }
}

// The host's name becomes the name of the test, so each host may appear once and its name may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, DeadAdapter,
                         testing::Values(Chips{"vx2", 1, 36, 80}, Chips{"vx3", 0, 41, 81}, Chips{"zephrin", 0, 55, 97}),
                         [](const auto& instance) { return instance.param.host; });

TEST_F(CoreDumps, TheTypeAndTheChipsStateDecideWhatIsDumped) {
    start("ryn");
    EXPECT_EQ(retrieve("LIVE"), succeeded());
    EXPECT_EQ(dump().type(), "LIVE");
    EXPECT_THAT(dump().ids(1), IsEmpty());
    EXPECT_THAT(dump().ids(2), ElementsAre(0, 1));

    EXPECT_EQ(retrieve("dead"), succeeded());
    EXPECT_EQ(dump().chip_state(), 1U);
    EXPECT_THAT(dump().ids(1), ElementsAre(0x20, 0x24, 0x100));
    EXPECT_EQ(dump().segments.size(), 3U);

    // Asking for a live dump of a dead chip still succeeds, but the action returns 266 and the
    // record is marked incomplete.
    firmware().dead = true;
    EXPECT_EQ(retrieve("live"), succeeded(266));
    EXPECT_EQ(dump().segments.size(), 3U);
    EXPECT_EQ(dump().status(), kIncomplete);

    // The chip is made alive again so that the failed driver call alone accounts for the change to
    // a dead dump when no type is given.
    firmware().dead = false;
    fail_driver_call(11, 21, EIO);
    EXPECT_EQ(retrieve(), succeeded());
    EXPECT_EQ(dump().type(), "Dead");
    EXPECT_EQ(dump().record.u32(388), 0x500U);
}

TEST_F(CoreDumps, TheClientsTypeParameterIsTheTypeThatTheRecordStores) {
    start("ryn");
    const struct {
        const char* given;  // null: not given
        bool dead;
        const char* stored;
    } cases[] = {{nullptr, false, "live"},
                 {nullptr, true, "Dead"},
                 {"test", false, "Test live"},
                 {"TEST", true, "Test Dead"},
                 {"LIVE", false, "LIVE"}};
    for (const auto& [given, dead, stored] : cases) {
        if (dead) fail_driver_call(11, 21, EIO);
        // The parameters are both input and output: the action writes the type it stored back into
        // the second one, which is why the backend is called directly. The first must name the
        // same file as kPath, where dump() looks.
        char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {"/tmp/core", {VOKA_PARAM_ABSENT}};
        if (given != nullptr) std::snprintf(params[1], VOKA_VALUE_SIZE, "%s", given);
        EXPECT_EQ(VOKA_do_action(tree.tag("Tarvex0"), tree.tag("Tarvex0/RetrieveTessaraCoreDump"), params, nullptr), 0);
        // The driver fault of a dead case must be lifted here, or the live case after it would be
        // dumped as dead.
        behave();
        EXPECT_STREQ(params[1], stored) << (given != nullptr ? given : "not given");
        EXPECT_EQ(dump().type(), stored);
    }
}

TEST_F(CoreDumps, TheAuditSegmentsHoldTheirKnownBytes) {
    start("vx3");
    ASSERT_EQ(retrieve("Test"), succeeded());
    const ReadDump live = dump();
    EXPECT_EQ(live.type(), "Test live");
    EXPECT_EQ(live.status(), 0U);
    EXPECT_THAT(live.ids(1), ElementsAre(0xD0, 0xD1, 0xD3, 0xD4, 0xD6, 0xD7, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD));
    EXPECT_THAT(live.ids(3), ElementsAre(0));
    EXPECT_GE(live.at(1, 0xD0).header.u32(32), 1000U);

    sim::Image words, bytes;
    // Each 32-bit word of the first pattern holds its own offset: 0, 4, 8 and so on. The second
    // holds the low byte of each offset, so byte 256 is 0 again, and its 4099 bytes do not divide
    // into whole words.
    for (unsigned offset = 0; offset < 131072; offset += 4) words.put_u32(offset, offset);
    for (unsigned offset = 0; offset < 4099; ++offset) bytes.put_u8(offset, offset);
    EXPECT_EQ(live.at(1, 0xD3).data, words);
    EXPECT_EQ(live.at(1, 0xD4).data, bytes);

    // Each row gives a segment, its instance, its bytes and its status. Instance 4095 of 0xD6
    // holds its own number, ff0f0000 in little-endian order. The rows of 0xDD pair data of four,
    // one and two bytes with three different statuses.
    const std::tuple<unsigned, unsigned, const char*, unsigned> known[] = {
        {0xD1, 0, "4c495645", 0},   {0xD6, 4095, "ff0f0000", 0}, {0xD7, 0, "1111221111223344", 0},
        {0xD9, 0, "2a000000", 0},   {0xDA, 0, "ed030000", 0},    {0xDB, 0, "", 0},
        {0xDC, 0, "", 0x17265},     {0xDD, 0, "00000000", 0},    {0xDD, 1, "01", 1},
        {0xDD, 2, "0200", 0x1FFFF},
    };
    for (const auto& [id, instance, data, status] : known) {
        EXPECT_EQ(live.at(1, id, instance).data.hex(), data) << std::hex << id;
        EXPECT_EQ(live.at(1, id, instance).status(), status) << std::hex << id;
    }

    ASSERT_EQ(retrieve("Test Dead"), succeeded());
    const ReadDump dead = dump();
    // The adapter still works, and the test type leaves the chip state at 0, unlike a plain "dead"
    // on a working chip, which records 1.
    EXPECT_EQ(dead.chip_state(), 0U);
    EXPECT_THAT(dead.ids(1), ElementsAre(0xD0, 0xD2, 0xD3, 0xD4, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD));
    EXPECT_THAT(dead.ids(2), IsEmpty());
    const std::string identity = sim::read_file(sim::resource_path(adapter(), 0)).substr(0, 4);
    // The segment is the first register word three times over, 12 bytes in all.
    EXPECT_EQ(dead.at(1, 0xD8).data.string(), identity + identity + identity);
}

TEST_F(CoreDumps, ARefusedPieceEndsItsSegmentOnly) {
    start("vx3");
    // 150000 bytes take pieces of 64000, 64000 and 22000. Refusing the second leaves the first
    // 64000 bytes, and the next segment must still arrive whole.
    firmware().components[2][0].length = 150000;
    for (const unsigned status : {sim::kFailed, 31U}) {
        fail(11, 24, status).nth(2);
        EXPECT_EQ(retrieve(), succeeded(269));
        EXPECT_EQ(dump().at(2, 0).data, expected({2, 0}, 64000));
        EXPECT_EQ(dump().at(2, 1).data, expected({2, 1}, 512));
        EXPECT_EQ(dump().status(), kIncomplete);
        behave();
    }
    EXPECT_EQ(retrieve(), succeeded());
    EXPECT_EQ(dump().status(), 0U);
}

TEST_F(CoreDumps, APieceKeepsItsPlaceWhateverLengthItClaims) {
    start("vx3");
    // The first piece claims 1000 bytes, and pieces at a nonzero offset claim far more than was
    // asked for.
    patch(11, 24, [](sim::Request& request) { request.answer.put_u32(4, 1000); }).once();
    patch(11, 24, [](sim::Request& request) {
        request.answer.put_u32(0, 7);
        request.answer.put_u32(4, 0xFFFFFFFF);
    }).where([](const sim::Request& request) { return request.payload.u32(12) != 0; });
    ASSERT_EQ(retrieve(), succeeded());

    sim::Image with_gap = expected({2, 0}, 100000);
    // The second piece still starts at 64000, so bytes 1000 to 63999 are zero: 63000 of them. Its
    // oversized claim is cut to the 36000 bytes requested, and its status 7 ends up in the segment
    // without a warning from the action.
    with_gap.fill(1000, 63000, 0);
    EXPECT_EQ(dump().at(2, 0).data, with_gap);
    EXPECT_EQ(dump().at(2, 0).status(), 7U);
}

TEST_F(CoreDumps, SegmentsThatCannotBeHadAreLeftOut) {
    start("vx3");
    // The second case is one more than 256 << 20, that is 268435457. The third carries status 1
    // with the largest length: it is passed over as well, but the dump still counts as complete.
    const std::pair<sim::DumpSegment, int> cases[] = {
        {{16, 0xFFFFFFFF}, 267}, {{(256 << 20) + 1}, 267}, {{.length = 0xFFFFFFFF, .status = 1}, 0}};
    for (const auto& [segment, status] : cases) {
        firmware().components[2][0] = segment;
        EXPECT_EQ(retrieve(), succeeded(status));
        EXPECT_THAT(dump().ids(2), ElementsAre(1));
        EXPECT_EQ(dump().status(), status != 0 ? kIncomplete : 0);
    }

    patch(11, 22, [](sim::Request& request) { request.answer.put_u32(0, 0xFFFFFFFF); }).once();
    EXPECT_EQ(retrieve(), succeeded(266));
    EXPECT_THAT(dump().ids(2), IsEmpty());
    EXPECT_THAT(dump().ids(3), ElementsAre(0));

    // A refused core-dump property command leaves the chip unknown, and so its register blocks out.
    for (const auto& [opcode, status] : {std::pair(21, 116), {22, 266}, {23, 267}}) {
        // Each fault lasts until it is lifted, so this keeps the three opcodes apart.
        behave();
        fail(11, opcode, sim::kFailed);
        EXPECT_EQ(retrieve(), succeeded(status));
        EXPECT_EQ(dump().status(), kIncomplete) << opcode;
        EXPECT_EQ(dump().ids(1).empty(), opcode == 21) << opcode;
    }
}

TEST_F(CoreDumps, RegistersOutOfReachMakeTheDumpIncomplete) {
    start("vx3");
    // The file is 4 bytes short of 4096, so the dead dump succeeds with 239 and is marked
    // incomplete.
    sim::write_file(sim::resource_path(adapter(), 0), std::string(4092, 'r'));
    EXPECT_EQ(retrieve("Dead"), succeeded(239));
    EXPECT_EQ(dump().status(), kIncomplete);

    sim::remove_path(sim::resource_path(adapter(), 0));
    EXPECT_EQ(retrieve(), succeeded());
    EXPECT_THAT(dump().ids(1), IsEmpty());
    EXPECT_EQ(dump().status(), kIncomplete);

    // With neither registers nor firmware to read, the record alone is left, and the action still
    // succeeds.
    sim::crash(adapter());
    EXPECT_EQ(retrieve(), succeeded());
    EXPECT_THAT(dump().segments, IsEmpty());
    EXPECT_EQ(dump().status(), kIncomplete);
}

TEST_F(CoreDumps, WithoutFunctionZeroThereIsOnlyTheRecord) {
    boot("vx3").adapter().nic(0).present = false;
    publish();
    start();
    EXPECT_EQ(retrieve(), succeeded());
    EXPECT_THAT(dump().segments, IsEmpty());
    EXPECT_EQ(dump().type(), "live");
    EXPECT_EQ(dump().status(), kIncomplete);
}

TEST_F(CoreDumps, AFileThatCannotBeWrittenIsReported) {
    start("vx3");
    EXPECT_EQ(retrieve("", "/tmp/no/such/folder"), failed(257));
    // Here the file can be created but the space runs out while the dump is written, which gives
    // 270 where a missing folder gives 257.
    sim::limit_space("/lib/firmware", 16384);
    EXPECT_EQ(retrieve("", "/lib/firmware/core"), failed(270));
    EXPECT_EQ(retrieve("Dead", "/lib/firmware/other"), failed(270));
    EXPECT_EQ(
        tree.run("Tarvex0/RetrieveFwCliData", {{"CliOutputFileName", "/lib/firmware/cli"}, {"FWCliString", "help"}}),
        failed(257));
    EXPECT_FALSE(sim::file_exists("/lib/firmware/cli"));
}

TEST_F(CoreDumps, APipeIsRefusedRatherThanWaitedFor) {
    start("vx3");
    // Opening a pipe for writing would block until a reader came. The pipe must also outlive both
    // refusals, although a failed command line action removes an ordinary output file.
    ASSERT_EQ(mkfifo(kPath, 0600), 0);
    EXPECT_EQ(retrieve(), failed(257));
    EXPECT_EQ(tree.run("Tarvex0/RetrieveFwCliData", {{"CliOutputFileName", kPath}, {"FWCliString", "help"}}),
              failed(257));
    EXPECT_TRUE(sim::file_exists(kPath));
}

TEST_F(CoreDumps, ACompressedSegmentInflatesToTheAdaptersBytes) {
    start("vx3");
    // The odd length ends in a short piece: four of 64000 bytes and one of 44001.
    constexpr int kLength = 300001;
    firmware().components[2][0].length = kLength;
    const ReadSegment segment = compress(kLength, firmware_pieces(mailbox_of(DriverType::nic, 1), "0"));
    ASSERT_TRUE(segment.compressed());
    EXPECT_LT(segment.data.size(), kLength / 2U);
    EXPECT_EQ(segment.inflated(), expected({2, 0}, kLength));

    const sim::Bytes& stream = segment.data.bytes();
    const int stream_length = static_cast<int>(stream.size());
    sim::Bytes room(kLength);
    // The result is the number of bytes produced, or -1 for a room one byte too small, a stream
    // cut in half or a negative length.
    EXPECT_EQ(UncompressData(stream.data(), stream_length, room.data(), kLength), kLength);
    EXPECT_EQ(sim::Image(room), expected({2, 0}, kLength));
    EXPECT_EQ(UncompressData(stream.data(), stream_length, room.data(), kLength - 1), -1);
    EXPECT_EQ(UncompressData(stream.data(), stream_length / 2, room.data(), kLength), -1);
    EXPECT_EQ(UncompressData(stream.data(), -1, room.data(), kLength), -1);
}

TEST_F(CoreDumps, PiecesThatBringNothingAreCompressedIntoTooSmallARoomAndStoredAsTheyCame) {
    start("vx2");
    for (const u32 length : {0U, 100U}) {
        // The log grows over both rounds, so the search starts at the length it had before this
        // one. Otherwise the second round could find the first one's message.
        const std::size_t before = log_text().size();
        const ReadSegment segment = compress(length, [](const Segment&, Piece) { return SegmentPiece{0, {}}; });
        // Room for 7 bytes, and the stream of nothing takes 8.
        EXPECT_NE(log_text().find("VOKA_write_each_segment_data:Compression of Data failed.\n", before),
                  std::string::npos)
            << length;
        EXPECT_FALSE(segment.compressed()) << length;
        EXPECT_EQ(segment.header.u32(24), 0U) << length;
        EXPECT_EQ(segment.data.size(), 0U) << length;
    }
}

TEST_F(CoreDumps, DataThatDoNotCompressSurviveAllTheSame) {
    boot("empty");
    sim::Bytes noise(50000);
    std::ranges::generate(noise, std::mt19937(1));
    // The reader returns all the noise whichever piece is asked for, so the length has to fit into
    // a single piece. The fixed seed gives the same bytes on every run.
    const ReadSegment segment = compress(50000, [&](const Segment&, Piece) { return SegmentPiece{0, noise}; });
    EXPECT_EQ(segment.compressed() ? segment.inflated() : segment.data, sim::Image(noise));
}

TEST_F(CoreDumps, AnAdapterWithoutNicFunctionSaysThatItHasNone) {
    for (sim::Function* nic : boot("zephrin").adapter().functions_of(sim::Protocol::nic)) nic->present = false;
    publish();
    start();
    // Requests made while starting are dropped, so the empty list below speaks for the action
    // alone.
    clear_history();
    EXPECT_EQ(retrieve(), failed(1));
    EXPECT_THAT(requests(), IsEmpty());
}

struct CommandLine : SimulatedHost {
    Outcome ask(const std::string& text, const std::string& path = kPath) {
        return tree.run("Tarvex0/RetrieveFwCliData", {{"CliOutputFileName", path}, {"FWCliString", text}});
    }
};

TEST_F(CommandLine, TheFirmwaresAnswerGoesIntoTheFile) {
    start("zephrin");
    EXPECT_EQ(ask("help"), succeeded());
    EXPECT_EQ(sim::read_file(kPath), "help uptime\n");
    const sim::Request request = last_request(11, 24);
    EXPECT_EQ(&request.function(), &adapter().iscsi());
    // The payload has 65000 bytes. At offset 16 stands 00fa0000, which is 64000, then a 4, then
    // the text at offset 24 with its terminating zero.
    EXPECT_EQ(request.payload.size(), 65000U);
    EXPECT_EQ(sim::Image(request.payload.bytes(0, 29)).hex(),
              "03000000ffffffff000000000000000000fa00000400000068656c7000");

    // The claimed length is cut to what the answer can hold: 65000 bytes less the 8 of status and
    // length, 64992.
    patch(11, 24, [](sim::Request& answered) { answered.answer.put_u32(4, 0xFFFFFFFF); });
    EXPECT_EQ(ask("help"), succeeded());
    EXPECT_EQ(sim::read_file(kPath).size(), 64992U);
    EXPECT_EQ(ask("help", "/tmp/no/such/folder"), failed(257));
}

TEST_F(CommandLine, AFailureLeavesNoFile) {
    start("zephrin");
    // The older answer must go too, so that a client cannot take it for the result of the failed
    // command. The file is looked for once, after all three failures.
    sim::write_file(kPath, "an older answer");
    EXPECT_EQ(ask("dance"), returned(331, 331));
    patch(11, 24, [](sim::Request& request) { request.answer.put_u32(0, 1); }).once();
    EXPECT_EQ(ask("help"), failed(269));
    fail(11, 24, 31);
    EXPECT_EQ(ask("help"), failed(269));
    EXPECT_FALSE(sim::file_exists(kPath));
}

TEST_F(CommandLine, APellionHasNone) {
    start("pellion");
    EXPECT_EQ(ask("help"), failed(1));
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(CommandLine, AVirtualFunctionHasNone) {
    start("vm");
    clear_history();
    EXPECT_EQ(ask("help"), failed(1));
    EXPECT_THAT(requests(), IsEmpty());
}

}  // namespace
}  // namespace voka::test
