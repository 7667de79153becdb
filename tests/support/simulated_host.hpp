#pragma once

#include "support/simulated_machine.hpp"
#include "support/tree.hpp"

namespace voka::test {

/// A test of the library, through its C interface, on a simulated host.
class SimulatedHost : public SimulatedMachine {
public:
    ~SimulatedHost() override;

    /// Boots the host and starts the library.
    void start(std::string_view host_name);
    /// Starts the library on the host as the test has made it since `boot`, and clears the history, so that
    /// `requests()` shows what the test itself causes. A start that fails ends the test as a failure.
    void start();
    /// The same for a start that may fail, or whose own requests are of interest: the history stays.
    Outcome try_start();
    void stop();
    void restart();
    /// Stops the library, reboots the host and starts the library again.
    void reboot();

    const TreeClient tree{};

private:
    int clients_ = 0;
};

}  // namespace voka::test
