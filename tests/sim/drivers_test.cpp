#include <gmock/gmock.h>

#include <set>

#include "support/simulated_machine.hpp"
#include "wire.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using SimDrivers = SimulatedMachine;

const sim::Image kAttributes = command(1, 32, 540);

TEST_F(SimDrivers, EachRouteReachesItsOwnFunctionFromAnyProcess) {
    boot("full");
    const auto check = [] {
        const sim::Image nic = over_nic("eth7", kAttributes).payload();
        EXPECT_EQ(nic.text(192, 32), "QM24100002");
        EXPECT_EQ(nic.bytes(508, 3), (sim::Bytes{5, 0, 1}));
        const sim::Image iscsi = over_iscsi("/dev/de2diziv_1", kAttributes).payload();
        EXPECT_EQ(iscsi.text(192, 32), "QM24100001");
        EXPECT_EQ(iscsi.bytes(508, 3), (sim::Bytes{4, 0, 3}));
        EXPECT_EQ(over_nic("lo", kAttributes).error, ENODEV);
    };
    check();
    EXPECT_EQ(SecondClient(check).wait(), 0);

    ASSERT_EQ(requests(1, 32).size(), 4U);
    EXPECT_EQ(last_request(1, 32).route, sim::Route::iscsi);
    EXPECT_EQ(&last_request(1, 32).function(), &adapter(0).iscsi(1));
}

TEST_F(SimDrivers, MalformedRequestsAreRefusedAndRecorded) {
    boot("vx3");
    const Response unknown = over_nic("eth0", command(99, 1, 4));
    EXPECT_EQ(unknown.status(), 1U);
    EXPECT_EQ(unknown.additional_status(), 30U);
    EXPECT_TRUE(take_violations().empty());

    EXPECT_NE(over_nic("eth0", command(1, 32, 536)).status(), 0U);
    EXPECT_NE(over_nic("eth0", command(1, 32, 540, 1)).status(), 0U);
    EXPECT_EQ(over_nic("eth0", kAttributes, "kelvarinworks corp").error, EINVAL);
    EXPECT_THAT(take_violations(),
                ElementsAre(HasSubstr("1:32 v0 with 536"), HasSubstr("1:32 v1"), HasSubstr("signature")));
}

TEST_F(SimDrivers, AnAnswerThatDoesNotFitReportsItsLength) {
    boot("vx3");
    sim::Image query = command(1, 1, 16);
    query.put_u8(sim::kHeaderSize, 9);  // the factory addresses of all four functions
    const Response response = over_nic("eth0", query);
    EXPECT_EQ(response.status(), 4U);
    EXPECT_EQ(response.actual_length(), 40U);
    EXPECT_EQ(response.payload().u16(8), 8);
}

TEST_F(SimDrivers, RulesFailAndPatchTheChosenCommands) {
    boot("vx3");
    const auto statuses = [] {
        std::vector<unsigned> seen;
        for (const auto& request : {kAttributes, command(1, 88, 0), kAttributes, kAttributes})
            seen.push_back(over_nic("eth0", request).status());
        behave();
        return seen;
    };
    fail(1, 32, 66);
    EXPECT_THAT(statuses(), ElementsAre(66, 0, 66, 66));
    fail(1, 32, 66).nth(2);
    fail_any(5).nth(2);
    EXPECT_THAT(statuses(), ElementsAre(0, 5, 66, 0));
    fail(1, 32, 66).version(1);
    fail_any(5).after(3);
    EXPECT_THAT(statuses(), ElementsAre(0, 0, 0, 5));

    fail_driver_call(EIO).once();
    patch(1, 32, [](sim::Request& request) { request.answer.put_text(192, 32, "patched"); });
    const Response lost = over_nic("eth0", kAttributes);
    EXPECT_EQ(lost.error, EIO);
    EXPECT_EQ(lost.buffer, kAttributes);
    EXPECT_EQ(over_nic("eth0", kAttributes).payload().text(192, 32), "patched");
}

TEST_F(SimDrivers, GarblingDependsOnTheSeedAlone) {
    boot("vx3");
    const auto answers = [](std::uint64_t seed) {
        garble(seed);
        std::vector<std::string> seen(40);
        for (std::string& answer : seen) answer = over_nic("eth0", kAttributes).buffer.hex();
        return seen;
    };
    const auto first = answers(1);
    EXPECT_GT(std::set(first.begin(), first.end()).size(), 8U);
    EXPECT_TRUE(answers(1) == first);
    EXPECT_FALSE(answers(2) == first);
}

TEST_F(SimDrivers, AVirtualMachineIsRefusedWhatOnlyAPhysicalFunctionMayAsk) {
    boot("vm");
    EXPECT_EQ(over_nic("eth0", kAttributes).status(), 0U);
    EXPECT_EQ(over_nic("eth0", command(11, 21, 20)).status(), 5U);
    EXPECT_FALSE(sim::file_exists("/dev/de2diziv_0"));
}

}  // namespace
}  // namespace voka::test
