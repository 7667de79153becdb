/*
 * Checks pairs_of() against a slow but simple count on 20,000 small random cases. Each round makes
 * two lists of lines, asks for their pairs, and verifies that paired lines are equal, in order and
 * as many as most_pairs() finds possible. The seed is fixed, so a failure comes back on the next
 * run.
 */
#include "host/line_pairs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace voka::test {
namespace {

using Lines = std::vector<std::string>;

/// How many lines pair up at most, by the table that tries every pairing.
std::size_t most_pairs(const Lines& from, const Lines& to) {
    // Cell [i][j] holds the most pairs among the lines from i and from j on; the extra row and
    // column stand for an empty rest and stay zero.
    std::vector<std::vector<std::size_t>> most(from.size() + 1, std::vector<std::size_t>(to.size() + 1));
    // Runs backwards because a cell needs those behind it. For {a, b} and {b, a} the result is 1:
    // either line can pair, but not both in order.
    for (std::size_t i = from.size(); i-- > 0;) {
        for (std::size_t j = to.size(); j-- > 0;) {
            most[i][j] = from[i] == to[j] ? most[i + 1][j + 1] + 1 : std::max(most[i + 1][j], most[i][j + 1]);
        }
    }
    return most[0][0];
}

// Few kinds of line, so that many repeat, as empty lines and copies of a line do in a file.
TEST(LinePairs, AsManyLinesAsCanPairUpInOrderWithEqualLines) {
    std::mt19937 random(23);
    const auto below = [&](std::size_t limit) { return static_cast<std::size_t>(random() % limit); };
    for (int round = 0; round < 20'000; ++round) {
        const std::size_t kinds = 1 + below(4);
        const auto any_lines = [&] {
            Lines lines(below(12));
            for (std::string& line : lines) line = std::string(1, static_cast<char>('a' + below(kinds)));
            return lines;
        };
        const Lines from = any_lines();
        Lines to = from;
        // In about half of the rounds the lists stay near copies, up to three edits apart;
        // otherwise they are unrelated.
        if (below(2) == 0) to = any_lines();
        for (std::size_t edits = below(4); edits > 0; --edits) {
            if (!to.empty() && below(2) == 0) {
                to.erase(to.begin() + static_cast<std::ptrdiff_t>(below(to.size())));
            } else {
                // The place may be one past the last line, which also lets an empty list grow.
                to.insert(to.begin() + static_cast<std::ptrdiff_t>(below(to.size() + 1)),
                          std::string(1, static_cast<char>('a' + below(kinds))));
            }
        }

        const auto pairs = pairs_of(from, to);
        ASSERT_EQ(pairs.size(), from.size());
        std::size_t paired = 0;
        std::optional<std::size_t> last;
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (!pairs[i]) continue;
            ASSERT_LT(*pairs[i], to.size());
            EXPECT_EQ(from[i], to[*pairs[i]]);
            // Strictly rising, so no line of the second list is paired twice.
            EXPECT_TRUE(!last || *pairs[i] > *last) << "in order";
            last = pairs[i];
            ++paired;
        }
        EXPECT_EQ(paired, most_pairs(from, to)) << testing::PrintToString(from) << " " << testing::PrintToString(to);
    }
}

}  // namespace
}  // namespace voka::test
