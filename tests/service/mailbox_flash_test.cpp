/*
 * Downloads firmware files to simulated adapters and checks what reached the flash, in which
 * order, and which result and status came back. A test builds a file, puts it at a fixed path and
 * calls the backend directly; the simulated flash records the writes, and rules set with fail() or
 * patch() make chosen commands refuse or answer oddly. Rules, request history and recorded writes
 * last from one download to the next, so loops reset those that they count. The last tests cover
 * the boot loader comparison and the reading of a region from a file.
 */
#include <gmock/gmock.h>

#include "service/images.hpp"
#include "sim/firmware/flash.hpp"
#include "sim/firmware/phy.hpp"
#include "support/simulated_host.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

using testing::IsEmpty;

constexpr char kPath[] = "/tmp/new.tfi";
constexpr unsigned kNic = 2;

class MailboxFlash : public SimulatedHost {
protected:
    /// Operation type, the flash offset that was sent, and the place and size of the bytes in the file's image area.
    using Written = std::vector<std::array<std::size_t, 4>>;

    // The version has to be set between boot and start, so that the library already meets it when
    // it starts.
    void start_with(const char* host_name, const char* version) {
        boot(host_name).adapter().firmware_version = version;
        start();
    }

    /// Leaves the last status empty, and the adapter's group at hand.
    node* prepare(const std::string& file) {
        // Callers use prepare() as an argument of the download call, so the file is written before
        // the download opens it.
        sim::write_file(kPath, file);
        return get_node(tree.tag("Tarvex0"));
    }
    // The chip type must fit the file: 5 goes with a default Tfi and 3 with one made for '3'. A
    // mismatch ends with status 162.
    Outcome download(const std::string& file, int chip_type = 5) {
        return outcome_of(VOKA_fw_download(prepare(file), 1, kPath, 0, 0, kNic, chip_type));
    }
    Outcome download_object(const std::string& file) {
        return outcome_of(VOKA_pellion_fw_download(prepare(file), 1, kPath, 0, 0, kNic));
    }

    static sim::Flash& flash() { return adapter().state<sim::Flash>(); }

    /// The writes from the `first` on.
    static Written written(const std::string& file, std::size_t first = 0) {
        // The returned list is a copy, so a later download does not change it. `first` may not
        // exceed the number of recorded writes.
        Written found;
        for (const auto& write : std::span(flash().writes).subspan(first)) {
            // The bytes are located by searching the file, and the 176 bytes before the image area
            // are taken off: data found at 0x200000 + 176 gives 0x200000. The search returns the
            // first match, so a component's contents must not occur earlier in the file. Data that
            // is not found gives a huge number and fails the comparison.
            found.push_back({write.op_type, write.offset, file.find(write.data) - 176, write.data.size()});
        }
        return found;
    }
};

TEST_F(MailboxFlash, AVx3GetsTheComponentsOfItsDirectoryFromTheirFixedPlaces) {
    start_with("vx3", "3.102.148.1");
    // These two values let the adapter take PHY firmware; without them the next test sees no write
    // for entry 192.
    adapter().port().state<sim::Phy>().type = 13;
    adapter().port().state<sim::Phy>().interface_type = 6;
    // The image area is just large enough for the component placed last: 0xF40000 + 262144 =
    // 0xF80000. Ten of the eleven entries are written; the one of type 7 is passed over.
    const std::string file =
        Tfi{'3', 17, {{16}, {32}, {33}, {34}, {160}, {162}, {176}, {178}, {192}, {224}, {7}}, 0xF80000}.bytes();
    EXPECT_EQ(download(file, 3), succeeded());
    EXPECT_EQ(written(file), (Written{{0, 0, 0x200000, 2097152},
                                      {1, 0, 0x40000, 1048576},
                                      {2, 0, 0xC00000, 524288},
                                      {3, 0, 0xC80000, 524288},
                                      {8, 0, 0xD00000, 524288},
                                      {9, 0, 0x400000, 2097152},
                                      {10, 0, 0x600000, 2097152},
                                      {11, 0, 0x800000, 2097152},
                                      {13, 0, 0xF40000, 262144},
                                      {99, 0, 0x140000, 262144}}));
}

TEST_F(MailboxFlash, AVx3GetsNcsiAndPhyFirmwareOnlyWhenItCanUseThem) {
    start_with("vx3", "3.102.148.0");
    // The download succeeds although nothing is written: a component that the adapter cannot use
    // is skipped, not refused.
    EXPECT_EQ(download(Tfi{'3', 17, {{16}, {192}}, 0xF80000}.bytes(), 3), succeeded());
    EXPECT_TRUE(flash().untouched());

    // Changed after the start and still effective, so the PHY is looked at for each download.
    adapter().port().state<sim::Phy>().type = 13;
    adapter().port().state<sim::Phy>().interface_type = 6;
    const std::string phy = Tfi{'3', 17, {{192}}, 0x180000}.bytes();
    // Refusals 2 and 3 of PHY firmware are tolerated and leave result 0; status 1 fails the
    // download with 166.
    for (const auto& [status, result] : {std::pair(2, 0), {3, 0}, {1, 1}}) {
        const CommandRule& refusal = fail(1, 7, status);
        EXPECT_EQ(download(phy, 3), returned(result, result == 0 ? 0 : 166));
        EXPECT_EQ(refusal.hits(), 1U);
        // The rule is still in force. Tolerance is for the PHY alone, so here 2 and 3 also end in
        // 166.
        EXPECT_EQ(download(vx3_tfi().bytes(), 3), failed(166));
        behave();
    }
}

TEST_F(MailboxFlash, AZephrinGetsWhatChangedAndOffsetsOnceAnEntryNamesItsType) {
    start("zephrin");
    // The entry of type 7 points far outside the file, which does no harm because that type is
    // skipped before its range matters. The third entry names operation type 5, yet is sent as
    // type 7 together with its offset.
    const std::string file =
        Tfi{.entries = {{160, 0x1000, 0x100}, {7, 0xFFFFFF, 1}, {1, 0x2000, 40000, 5}, {48, 0x10000, 0x200}}}.bytes();
    EXPECT_EQ(download(file), succeeded());
    EXPECT_EQ(written(file),
              (Written{{0, 0, 0x1000, 0x100}, {7, 0x2000, 0x2000, 40000}, {22, 0x10000, 0x10000, 0x200}}));
    EXPECT_EQ(download(file), succeeded());
    // The first download made three writes, so counting starts at the fourth. The entry that named
    // its type is already in the flash and is not sent again; the other two are.
    EXPECT_EQ(written(file, 3), (Written{{0, 0, 0x1000, 0x100}, {22, 0x10000, 0x10000, 0x200}}));
}

TEST_F(MailboxFlash, Release10KnowsNoOffsets) {
    start_with("zephrin", "10.0.803.2");
    // The same entry as in the test before, but this release receives its own type 5 and offset 0
    // instead of type 7 and 0x2000.
    const std::string file = Tfi{.entries = {{1, 0x2000, 40000, 5}}}.bytes();
    EXPECT_EQ(download(file), succeeded());
    EXPECT_EQ(download(file), succeeded());
    // One write for two downloads: the second still finds the contents unchanged, even without
    // offsets.
    EXPECT_EQ(written(file), (Written{{5, 0, 0x2000, 40000}}));
}

TEST_F(MailboxFlash, TheFirstRefusalEndsTheDownload) {
    start("zephrin");
    const std::string file = Tfi{.image_ids = {1, 1}}.bytes();
    // Only a refusal that names no remedy says that the flash failed.
    const struct {
        unsigned status, additional;
        Outcome outcome;
    } cases[] = {{1, 0, failed(166)},
                 {2, 0, failed(166)},
                 {3, 0, returned(318)},
                 {23, 86, returned(336)},
                 {23, 87, returned(337)}};
    for (const auto& refusal : cases) {
        // The first chunk is of an entry without an operation type, the third of one with.
        for (const unsigned chunk : {1U, 3U}) {
            // The old rule and the old requests must go first, or the count below would include
            // earlier downloads.
            behave();
            clear_history();
            fail(1, 7, refusal.status, refusal.additional).nth(chunk);
            EXPECT_EQ(download(file), refusal.outcome);
            // Exactly `chunk` requests means that nothing was sent after the refused one.
            EXPECT_EQ(requests(1, 7).size(), chunk);
        }
    }

    // Command (1, 6) is used to compare the flash with the file. Refusals 2 and 3 end the download
    // with 318, after the first entry was written without a comparison. With status 1 the contents
    // count as unknown, so the second entry is written as well.
    for (const auto& [status, result] : {std::pair(2, 318), {3, 318}, {1, 0}}) {
        behave();
        flash().writes.clear();
        fail(1, 6, status);
        EXPECT_EQ(download(Tfi{}.bytes()), returned(result));
        EXPECT_EQ(flash().writes.size(), result == 0 ? 2U : 1U);
    }
}

TEST_F(MailboxFlash, ABadFileCausesNoWrite) {
    start("zephrin");
    const Tfi good;
    // Place of the directory within the image, used below to damage single words of it.
    const std::size_t directory = good.header_size() + good.directory_offset;
    // Several files put a valid entry before the bad one, so a check made only while writing would
    // already have sent something. Two entries aim at 32-bit overflow: 0xFFFFFFF0 + 32 wraps to
    // 0x10 and 64 + 0xFFFFFFFF wraps to 0x3F, both of which would seem to lie inside the file. The
    // last row differs: with chip type 2 a good file succeeds, but nothing is sent.
    const struct {
        std::string file;
        int chip_type;
        Outcome outcome;
    } cases[] = {
        {"", 5, failed(40)},
        {object_file().string(), 5, failed(40)},
        {vx3_tfi().bytes(), 5, failed(162)},
        {good.bytes(), 3, failed(162)},
        {good.bytes().substr(0, 100), 5, failed(40)},
        {good.bytes().substr(0, good.bytes().size() - 1), 5, failed(40)},
        {with_word(good.image(), 68, 0xFFFFFFFF), 5, failed(40)},
        {with_word(good.image(), directory, 0), 5, failed(40)},
        {with_word(good.image(), directory + 44, 33), 5, failed(40)},
        {Tfi{.entries = {{160, 0, 64}, {160, 0xFFFFFFF0, 32}}}.bytes(), 5, failed(40)},
        {Tfi{.entries = {{160, 0, 64}, {1, 64, 0xFFFFFFFF, 5}}}.bytes(), 5, failed(40)},
        {Tfi{.entries = {{160, 0, 64}, {1, 64, 3, 5}}}.bytes(), 5, failed(40)},
        {Tfi{'3', 17, {{224}, {34}}, 0x140000}.bytes(), 3, failed(40)},
        // Nothing to write: reported as flashed, it would be a false success.
        {Tfi{.image_ids = {0, 2}}.bytes(), 5, failed(40)},
        {with_word(good.image(), 68, 0), 5, failed(40)},
        {with_word(good.image(), directory + 44, 0), 5, failed(40)},
        {Tfi{.entries = {{7, 0x1000, 64}}}.bytes(), 5, failed(40)},
        {Tfi{'3', 17, {{7}}, 0x140000}.bytes(), 3, failed(40)},
        {Tfi{.entries = {{160, 0x1000, 0}, {224, 0x2000, 0}}}.bytes(), 5, failed(40)},
        {good.bytes(), 2, succeeded()},
    };
    // The printed difference of addresses is the row's index, which works only because `bad` is a
    // reference into the array.
    for (const auto& bad : cases) EXPECT_EQ(download(bad.file, bad.chip_type), bad.outcome) << &bad - cases;
    // A file that cannot be opened gives 39, one with unusable contents 40.
    EXPECT_EQ(outcome_of(VOKA_fw_download(prepare(""), 1, "/tmp/missing", 0, 0, kNic, 5)), failed(39));
    // The history is never cleared here, so this covers every download above.
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(MailboxFlash, AnObjectIsWrittenWhateverItsHeaderSaysIfItsSizeIsTheFiles) {
    start("pellion");
    // A wrong size stops the download with 40. Changes to the words at 4 and 8 do not, and neither
    // does a first word with its bytes reversed: 0xE8030000 is 0x3E8, or 1000.
    const struct {
        std::string file;
        Outcome outcome;
    } cases[] = {
        {"", failed(40)},
        {Tfi{}.bytes(), failed(40)},
        {object_file().string().substr(0, 999), failed(40)},
        {object_file(183).string(), failed(40)},
        {with_word(object_file(), 4, 0), returned(55)},
        {with_word(object_file(), 8, 0x01010000), returned(55)},
        {with_word(sim::Image(with_word(object_file(), 0, 0xE8030000)), 4, 0x0100AAFE), returned(55)},
    };
    for (const auto& object : cases) {
        clear_history();
        EXPECT_EQ(download_object(object.file), object.outcome) << &object - cases;
        // Result 1 must go with no request at all, and any other result with at least one.
        EXPECT_EQ(requests(1, 172).empty(), object.outcome.result == 1) << &object - cases;
    }
    EXPECT_EQ(outcome_of(VOKA_pellion_fw_download(prepare(""), 1, "/tmp/missing", 0, 0, kNic)), failed(39));
}

TEST_F(MailboxFlash, AnObjectArrivesWholeHoweverLittleTheFirmwareTakes) {
    start("pellion");
    // One command carries at most 32768 bytes, so one byte more needs a second. With a limit of
    // 20000, the 50000 bytes arrive as 20000, 20000 and 10000: the next command has to start where
    // the firmware stopped, not where the last one ended.
    const struct {
        std::size_t size, limit, commands;
    } cases[] = {{32768, SIZE_MAX, 1}, {32769, SIZE_MAX, 2}, {50000, 20000, 3}};
    for (const auto& object : cases) {
        clear_history();
        flash().object_piece_limit = object.limit;
        EXPECT_EQ(download_object(object_file(object.size).string()), returned(55));
        EXPECT_TRUE(flash().object_complete && flash().object == object_file(object.size).string());
        EXPECT_EQ(requests(1, 172).size(), object.commands);
        // The top bit of the first word marks the final command, so the first command has it only
        // when it is also the last.
        EXPECT_EQ(requests(1, 172).front().payload.u32(0) >> 31, object.commands == 1);
    }
    // An object that carries the running version gives plain success, where the others gave 55.
    EXPECT_EQ(download_object(object_file(1000, adapter().firmware_version).string()), succeeded());

    // A claim of 0 bytes taken would never advance, and 1001 is more than was sent. Both must end
    // the download.
    for (const unsigned claimed : {0U, 1001U}) {
        patch(1, 172, [&](sim::Request& request) { request.answer.put_u32(0, claimed); });
        EXPECT_EQ(download_object(object_file().string()), failed(166));
        behave();
    }
    fail(1, 172, sim::kFailed);
    EXPECT_EQ(download_object(object_file().string()), failed(166));
}

TEST_F(MailboxFlash, TheBootLoaderOfAVx2IsComparedByItsCrc) {
    start("vx2");
    const std::string file = vx2_tfi();
    // Result 1 means that the boot loader has to be flashed, 0 that it need not be or that the
    // file could not be used.
    const auto required = [&](const std::string& contents) {
        prepare(contents);
        return outcome_of(if_required_redboot_flash(1, kPath, 0, 0, kNic));
    };
    EXPECT_EQ(required(file), returned(1));
    // Makes the simulated flash hold the boot loader, which lies in the file from 96 for 0x40000
    // bytes.
    flash().writes.push_back({1, 0, file.substr(96, 0x40000)});
    EXPECT_EQ(required(file), returned(0));
    // The region ends at 96 + 262144 = 262240, so this changes its last word, the CRC. One byte
    // less than 262240, as in the next check, makes the file unusable.
    EXPECT_EQ(required(with_word(sim::Image(file), 262236, 1)), returned(1));
    EXPECT_EQ(required(file.substr(0, 262239)), returned(0, 40));
    // When the flash cannot be read for the comparison, flashing is reported as required.
    fail(1, 6, 3);
    EXPECT_EQ(required(file), returned(1));
    EXPECT_EQ(if_required_redboot_flash(1, "/tmp/missing", 0, 0, kNic), 0);
}

TEST_F(MailboxFlash, ARegionOfAVx2FileIsHandedOut) {
    start("vx2");
    const std::string file = vx2_tfi();
    sim::write_file("/opt/Quenmar/Tessara/vx2.tfi", file);
    // Blocks held before the calls; the same number at the end shows that neither success nor
    // failure leaves one behind.
    const int blocks = voka_counter;
    std::uint8_t* region = nullptr;
    ASSERT_EQ(ProcessFlashFirmwareCmd("vx2.tfi", ENUM_VX2_FLASH_REDBOOT_START, 1000, &region), 0);
    // The start constant counts from the image area, hence the 96 bytes added to 32768.
    EXPECT_EQ(std::string(region, region + 1000), file.substr(96 + 32768, 1000));
    // The caller owns the region and has to release it with voka_dfree.
    voka_dfree(region);

    EXPECT_EQ(outcome_of(ProcessFlashFirmwareCmd("missing", 0, 4, &region)), failed(39));
    EXPECT_EQ(outcome_of(ProcessFlashFirmwareCmd("vx2.tfi", 0x50000, 1, &region)), failed(40));
    // Adding the 96 bytes to 0xFFFFFFF0 wraps to 0x50 in 32 bits, which would look like a valid
    // place.
    EXPECT_EQ(outcome_of(ProcessFlashFirmwareCmd("vx2.tfi", 0xFFFFFFF0, 4, &region)), failed(40));
    // The four bytes asked for are present, but the file as a whole is too short and is refused.
    prepare(file.substr(0, 0x40000));
    EXPECT_EQ(outcome_of(ProcessFlashFirmwareCmd(kPath, 0, 4, &region)), failed(40));
    // The pointer still held the freed address after the first call, so a failing call has to set
    // it to null.
    EXPECT_EQ(region, nullptr);
    EXPECT_EQ(voka_counter, blocks);
}

}  // namespace
}  // namespace voka::test
