#include "host/line_pairs.hpp"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace voka {
namespace {

using Index = std::ptrdiff_t;
using Numbers = std::vector<std::uint32_t>;

/// Lines as numbers, the same for equal lines, so that comparing two costs nothing however long they are. A line that
/// the other version lacks pairs with nothing, and is left out, so that the way between the two versions stays short
/// however many lines one of them rewrote.
struct Numbered {
    std::vector<std::uint32_t> numbers;
    std::vector<std::size_t> line;  ///< where each number's line stands
};

std::pair<Numbered, Numbered> numbered(const std::vector<std::string>& from, const std::vector<std::string>& to) {
    std::unordered_map<std::string_view, std::uint32_t> number_of;
    std::vector<unsigned> sides;  // of each number: bit 0 when `from` has it, bit 1 when `to` has it
    const auto number = [&](const std::vector<std::string>& lines, unsigned side) {
        Numbers numbers;
        numbers.reserve(lines.size());
        for (const std::string& line : lines) {
            const auto [entry, added] = number_of.try_emplace(line, static_cast<std::uint32_t>(number_of.size()));
            if (added) sides.push_back(0);
            sides[entry->second] |= side;
            numbers.push_back(entry->second);
        }
        return numbers;
    };
    const Numbers all_from = number(from, 1);
    const Numbers all_to = number(to, 2);
    const auto shared = [&](const Numbers& numbers) {
        Numbered kept;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (sides[numbers[i]] != 3) continue;
            kept.numbers.push_back(numbers[i]);
            kept.line.push_back(i);
        }
        return kept;
    };
    return {shared(all_from), shared(all_to)};
}

struct Point {
    Index x;  ///< lines of `from` passed
    Index y;  ///< lines of `to` passed
};

/// A part of a shortest way from one version to the other that lies halfway along it: a line dropped or added, or
/// none, and the run of lines that pair up before or after it.
struct Snake {
    Point from;
    Point to;
};

/// Lines pair up along a shortest way of dropping and adding lines from one version to the other. The way is found
/// from both ends at once, and each half is then found the same way, so that nothing larger than the lengths is held.
class Pairing {
public:
    Pairing(const Numbers& from, const Numbers& to) : a_(from), b_(to), pair_(from.size()) {}

    std::vector<std::optional<std::size_t>> take() && {
        pair_lines({0, 0}, {std::ssize(a_), std::ssize(b_)});
        return std::move(pair_);
    }

private:
    void pair(Index x, Index y) { pair_[static_cast<std::size_t>(x)] = static_cast<std::size_t>(y); }
    bool same(Index x, Index y) const { return a_[static_cast<std::size_t>(x)] == b_[static_cast<std::size_t>(y)]; }

    /// Pairs the lines of `from` from `start.x` up to `end.x` with those of `to` from `start.y` up to `end.y`.
    void pair_lines(Point start, Point end) {
        // An edit changes a few lines: those before and after them pair up at once.
        while (start.x < end.x && start.y < end.y && same(start.x, start.y)) pair(start.x++, start.y++);
        while (start.x < end.x && start.y < end.y && same(end.x - 1, end.y - 1)) pair(--end.x, --end.y);
        if (start.x == end.x || start.y == end.y) return;
        const auto middle = middle_snake(start, end);
        if (!middle) return;
        pair_lines(start, middle->from);
        pair_lines(middle->from, middle->to);
        pair_lines(middle->to, end);
    }

    /// Each pass d takes the ways of d steps (a line dropped or added) one step further from the start, along each
    /// diagonal k = x - y, and those from the end likewise; where the two first overlap lies the middle of a shortest
    /// way. Only the furthest point of each diagonal is kept.
    std::optional<Snake> middle_snake(Point start, Point end) const {
        const Index width = end.x - start.x;
        const Index height = end.y - start.y;
        const Index delta = width - height;  // the diagonal of the end, seen from the start
        const Index most = (width + height + 1) / 2;
        std::vector<Index> forward(static_cast<std::size_t>(2 * most + 1));   // furthest x on each diagonal k
        std::vector<Index> backward(static_cast<std::size_t>(2 * most + 1));  // least y on each diagonal k - delta
        const auto at = [most](std::vector<Index>& furthest, Index diagonal) -> Index& {
            return furthest[static_cast<std::size_t>(diagonal + most)];
        };
        at(forward, 1) = start.x;
        at(backward, 1) = end.y;

        for (Index d = 0; d <= most; ++d) {
            for (Index k = d; k >= -d; k -= 2) {
                const bool down = k == -d || (k != d && at(forward, k - 1) < at(forward, k + 1));
                const Index before_x = down ? at(forward, k + 1) : at(forward, k - 1);
                Index x = down ? before_x : before_x + 1;
                Index y = start.y + (x - start.x) - k;
                const Index before_y = d == 0 || x != before_x ? y : y - 1;
                while (x < end.x && y < end.y && same(x, y)) {
                    ++x;
                    ++y;
                }
                at(forward, k) = x;
                const Index c = k - delta;
                if (delta % 2 != 0 && c >= -(d - 1) && c <= d - 1 && y >= at(backward, c)) {
                    return Snake{{before_x, before_y}, {x, y}};
                }
            }
            for (Index c = d; c >= -d; c -= 2) {
                const bool up = c == -d || (c != d && at(backward, c - 1) > at(backward, c + 1));
                const Index before_y = up ? at(backward, c + 1) : at(backward, c - 1);
                Index y = up ? before_y : before_y - 1;
                const Index k = c + delta;
                Index x = start.x + (y - start.y) + k;
                const Index before_x = d == 0 || y != before_y ? x : x + 1;
                while (x > start.x && y > start.y && same(x - 1, y - 1)) {
                    --x;
                    --y;
                }
                at(backward, c) = y;
                if (delta % 2 == 0 && k >= -d && k <= d && x <= at(forward, k)) {
                    return Snake{{x, y}, {before_x, before_y}};
                }
            }
        }
        return std::nullopt;  // not reached: the two ways meet by the pass `most`
    }

    const Numbers& a_;
    const Numbers& b_;
    std::vector<std::optional<std::size_t>> pair_;
};

}  // namespace

std::vector<std::optional<std::size_t>> pairs_of(const std::vector<std::string>& from,
                                                 const std::vector<std::string>& to) {
    const auto [a, b] = numbered(from, to);
    const auto shared_pairs = Pairing(a.numbers, b.numbers).take();
    std::vector<std::optional<std::size_t>> pair(from.size());
    for (std::size_t i = 0; i < shared_pairs.size(); ++i) {
        if (shared_pairs[i]) pair[a.line[i]] = b.line[*shared_pairs[i]];
    }
    return pair;
}

}  // namespace voka
