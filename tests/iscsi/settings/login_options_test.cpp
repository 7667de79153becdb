#include "iscsi/login_options.hpp"

#include "iscsi/settings/fixture.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

using namespace std::string_literals;

sim::Image image_of(const MGMT_LOGIN_OPTIONS& record) {
    const auto bytes = bytes_of(record);
    return sim::Image(sim::Bytes(bytes.begin(), bytes.end()));
}

TEST(LoginRecord, HasTheDefaultsAndTheOptionsAtTheirOffsets) {
    sim::Image expected(600);
    expected.put_u8(0, 0x0D);
    expected.put_u32(4, 8192);
    expected.put_u32(8, 262144);
    expected.put_u16(12, 1);
    expected.put_u16(14, 1);
    expected.put_u16(16, 2);
    expected.put_u16(18, 20);
    expected.put_u8(22, 1);
    expected.put_u32(24, 65536);
    expected.put_u32(28, 65536);
    expected.put_u32(36, 16000);
    expected.put_u8(40, 1);
    expected.put_u32(44, 1);
    expected.put_text(48, 256, "me");
    expected.put_text(304, 16, "sixteen-letters!");
    expected.put_text(320, 256, "you");
    expected.put_text(576, 16, "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\xaa\xbb"s);
    expected.put_u16(592, 2);
    expected.put_u16(594, 16);
    expected.put_u16(596, 3);
    expected.put_u16(598, 12);

    const LoginOptions options{
        "yes", "Y", "None", "crc32c", "mutual chap", "me", "sixteen-letters!", "you", "0X00010203040506070809aaBB"};
    EXPECT_EQ(image_of(login_record(options)).hex(), expected.hex());
}

TEST(LoginRecord, ASecretFromAnEditedFileStaysInsideItsField) {
    for (const std::string& secret : {std::string(200, 's'), "0x" + std::string(200, '7')}) {
        const sim::Image record = image_of(login_record({.initiator_secret = secret, .target_secret = secret}));
        EXPECT_EQ(record.text(320, 256), "");
        EXPECT_EQ(record.u16(592), 0);
        EXPECT_EQ(record.u16(594), 16);
        EXPECT_EQ(record.u16(598), 16);
    }
}

TEST(LoginRecord, ANegotiatedSecretComesBackAsATextThatGivesTheSameBytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"sixteen-letters!", "sixteen-letters!"},
        {"0x410042434445464748494a4b", "0x410042434445464748494a4b"},  // a zero byte
        {"0x412c42434445464748494a4b", "0x412c42434445464748494a4b"},  // a comma
        {"0x307842434445464748494a4b", "0x307842434445464748494a4b"},  // the letters "0x"
        {"0x4142434445464748494a4b4c", "ABCDEFGHIJKL"},
    };
    for (const auto& [entered, shown] : cases) {
        EXPECT_EQ(with_negotiated({}, login_record({.target_secret = entered}).connection).target_secret, shown);
    }
}

using ExportedOptions = InitiatorSettings;

TEST_F(ExportedOptions, TheFlagsChooseWhatIsTaken) {
    start("zephrin");
    tree.set(kInitiatorOptions + "HeaderDigest", "CRC32C");
    tree.set(kInitiatorOptions + "DataDigest", "CRC32C");
    one_way_chap(kInitiatorOptions, "user", "twelve-chars");
    ::node* group = get_node(tree.tag(kLhba + "InitiatorLoginOptions"));
    const auto filled = [&](int type, int header, int data, int chap) {
        sim::Bytes record(600);
        const int result = conditional_get_login_options(group, record.data(), type, header, data, chap);
        return std::vector<int>{result, record[0], record[21], record[22], record[40]};
    };
    EXPECT_THAT(filled(2, 1, 0, 1), testing::ElementsAre(0, 3, 1, 0, 1));
    EXPECT_THAT(filled(0, 0, 1, 0), testing::ElementsAre(0, 3, 0, 1, 0));
    EXPECT_THAT(filled(3, 1, 1, 1), testing::ElementsAre(0, 0, 0, 0, 1));
    EXPECT_THAT(filled(1, 1, 1, 1), testing::ElementsAre(0, 0, 0, 0, 0));
    EXPECT_THAT(filled(4, 1, 1, 1), testing::ElementsAre(1, 0, 0, 0, 0));
    group = get_node(tree.tag(kLhba + "iSCSIQoS"));
    EXPECT_THAT(filled(2, 1, 1, 1), testing::ElementsAre(1, 0, 0, 0, 0));
}

}  // namespace
}  // namespace voka::test
