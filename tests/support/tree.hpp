#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "voka/voka_api.h"

namespace voka::test {

/// What a call returned and left behind. Two outcomes are equal when their results and last statuses are.
struct Outcome {
    bool operator==(const Outcome& other) const { return result == other.result && status == other.status; }

    int result = 0;
    int status = 0;
    std::string message{};
    std::string value{};                 ///< the buffer after a get or a set
    std::vector<node_tag_t> new_tags{};  ///< the groups that an action created
};

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome);

inline Outcome succeeded(int notice = 0) {
    return {0, notice};
}
inline Outcome failed(int status = 0) {
    return {1, status};
}
/// For the calls that return something other than 0 or 1.
inline Outcome returned(int result, int status = 0) {
    return {result, status};
}

/// The outcome of the call that has just given this result.
Outcome outcome_of(int result);

/// Replays the lines of a saved configuration, as a client's restore_hm() of its file would.
Outcome restore_saved(std::string lines);

/// A client of the library that uses the public C interface only. Paths start below ROOT, as in
/// "Tarvex0/NICPhysicalHBA1/IfName"; "" is ROOT. A path that does not exist ends the test as a failure.
class TreeClient {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    /// The value; the test fails if the get does.
    std::string get(std::string_view path) const;
    Outcome try_get(std::string_view path) const;
    Outcome set(std::string_view path, std::string_view value) const;
    /// Runs the action at the end of the path on the group that holds it. Parameters not named are absent.
    Outcome run(std::string_view path, const Parameters& parameters = {}) const;
    Outcome refresh(std::string_view path) const;

    bool exists(std::string_view path) const;
    node_tag_t tag(std::string_view path) const;
    /// The names of a group's children of one kind or filter; by default its groups, properties, then actions.
    std::vector<std::string> children(std::string_view path, int type = NODE_TYPE_ANY) const;
    /// The instance numbers of the group type at the end of the path, as in "Tarvex0/NICPhysicalHBA".
    std::vector<int> instances(std::string_view path) const;
    std::string name_of(node_tag_t tag) const;
    std::string path_of(node_tag_t tag) const;
};

}  // namespace voka::test
