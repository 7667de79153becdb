// Everything that a client can do to a tree, as a list of steps with believable arguments.
#pragma once

#include <string>
#include <vector>

#include "support/tree.hpp"
#include "tree/descriptor.hpp"

namespace voka::test {

struct Step {
    enum class Verb { get, refresh, set, run };

    Verb verb;
    std::string path;
    const Descriptor* descriptor;
    /// An action's parameters; for a set, one pair with the value.
    TreeClient::Parameters arguments = {};

    /// An earlier step may have deleted the node.
    bool is_possible() const { return TreeClient().exists(path); }
    Outcome take() const;
    std::string text() const;
};

/// The steps for every adapter, but only for the first instance of each type within it. Reading comes first, and
/// whatever deletes or erases comes last.
std::vector<Step> all_steps();

}  // namespace voka::test
