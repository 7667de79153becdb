#include "service/transfer.hpp"

#include <gmock/gmock.h>

namespace voka {
namespace {

using testing::ElementsAre;
using testing::Pair;

constexpr Status kFailure = VOKA_STATUS_GET_SEGMENT_FAILED;

struct Transfers : testing::Test {
    /// The firmware answers with these, and then with the last one again and again.
    Status run(const Transfer& transfer, std::vector<Delivery> deliveries) {
        reset_last_status();
        asked.clear();
        received = 0;
        const auto step = [&](Piece piece) {
            Delivery delivery = deliveries[std::min(asked.size(), deliveries.size() - 1)];
            asked.emplace_back(piece.offset, piece.count);
            delivery.data = area;
            return delivery;
        };
        return transfer.run(step, [&](ByteView bytes) {
            received += bytes.size();
            return sink_status;
        });
    }

    std::array<u8, 16> area{};
    std::vector<std::pair<u32, u32>> asked;
    std::size_t received = 0;
    Status sink_status = kSuccess;
};

TEST_F(Transfers, EachPieceStartsWhereTheLastEnded) {
    EXPECT_EQ(run({20, 8, kFailure}, {{.count = 8}, {.count = 5}, {.count = 7}}), kSuccess);
    EXPECT_THAT(asked, ElementsAre(Pair(0, 8), Pair(8, 8), Pair(13, 7)));

    EXPECT_EQ(run({100, 4, kFailure, Extent::open, 4}, {{.count = 3}, {.count = 0, .last = true}}), kSuccess);
    EXPECT_THAT(asked, ElementsAre(Pair(0, 4), Pair(3, 4)));
    EXPECT_EQ(received, 12U);
}

TEST_F(Transfers, ACountThatCannotBeTrueEndsIt) {
    const std::pair<Transfer, u32> cases[] = {
        {{20, 8, kFailure}, 0},                   // no progress
        {{20, 8, kFailure}, 9},                   // more than was asked for
        {{40, 32, kFailure}, 17},                 // more than the answer holds
        {{20, 8, kFailure, Extent::open}, 8},     // no end
        {{20, 8, kFailure, Extent::open, 4}, 5},  // more records than the answer holds
    };
    for (const auto& [transfer, count] : cases) {
        EXPECT_EQ(run(transfer, {{.count = count}}), kFailed) << count;
        EXPECT_EQ(last_status_code(), kFailure) << count;
        EXPECT_LE(received, 16U) << count;
    }
}

TEST_F(Transfers, ASurplusMayBeKeptWhileTheAnswerHoldsIt) {
    const Transfer bytes{100, 8, kFailure, Extent::open, 1, Surplus::kept};
    EXPECT_EQ(run(bytes, {{.count = 16}, {.count = 0, .last = true}}), kSuccess);
    EXPECT_THAT(asked, ElementsAre(Pair(0, 8), Pair(16, 8)));
    EXPECT_EQ(received, 16U);

    const Transfer records{100, 2, kFailure, Extent::open, 4, Surplus::kept};
    EXPECT_EQ(run(records, {{.count = 4, .last = true}}), kSuccess);
    EXPECT_EQ(received, 16U);
    for (const auto& [transfer, count] : {std::pair(bytes, 17U), {records, 5U}, {Transfer{10, 8, kFailure}, 9U}}) {
        EXPECT_EQ(run(transfer, {{.count = count, .last = true}}), kFailed) << count;
        EXPECT_EQ(last_status_code(), kFailure) << count;
    }
}

TEST_F(Transfers, AFailureOfEitherSideIsTheResult) {
    EXPECT_EQ(run({20, 8, kFailure}, {{.status = VOKA_STATUS_LINK_DOWN}}), VOKA_STATUS_LINK_DOWN);
    sink_status = VOKA_STATUS_INVALID_FILE_PATH_NAME;
    EXPECT_EQ(run({20, 8, kFailure}, {{.count = 8}}), sink_status);
    EXPECT_EQ(asked.size(), 1U);
}

}  // namespace
}  // namespace voka
