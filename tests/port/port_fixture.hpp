#pragma once

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "support/simulated_host.hpp"

namespace voka::test {

/// The tests work on the second port, where a command about port 0 or through the first function would show.
inline const std::string kPort = "Tarvex0/PortDiscoveryAndConfiguration1/";

/// A status of the firmware that the library maps to a plain 1.
inline constexpr unsigned kRefusal = 70;

class PortTest : public SimulatedHost {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    static sim::Port& port() { return adapter().port(1); }

    /// Runs an action with its empty parameters left out.
    Outcome run(const std::string& action, Values parameters) const {
        std::erase_if(parameters, [](const auto& parameter) { return parameter.second.empty(); });
        return tree.run(action, parameters);
    }

    /// Each property below `group` reads as given.
    void expect_values(const std::string& group, const Values& values) const {
        for (const auto& [name, value] : values) EXPECT_EQ(tree.get(group + name), value) << group << name;
    }
};

}  // namespace voka::test
