/*
 * Ties the library's lifetime to the test's host: each start publishes the host before
 * VOKA_init(), and clients_ counts the calls that stop() must balance with VOKA_exit(). A host
 * must have been booted first.
 */
#include "support/simulated_host.hpp"

#include <stdexcept>

#include "sim/machine/machine.hpp"

namespace voka::test {

SimulatedHost::~SimulatedHost() {
    // The rules may refer to variables of the test's body, which has ended.
    behave();
    stop();
}

void SimulatedHost::start(std::string_view host_name) {
    boot(host_name);
    start();
}

void SimulatedHost::start() {
    const Outcome outcome = try_start();
    if (outcome.result != 0) throw std::runtime_error("the library did not start: " + testing::PrintToString(outcome));
    clear_history();
}

Outcome SimulatedHost::try_start() {
    if (host().name.empty()) throw std::logic_error("the library would start on the real machine: boot a host first");
    publish();
    const Outcome outcome = outcome_of(VOKA_init());
    // VOKA_STATUS_FAILED counts as well, so stop() also calls VOKA_exit() after such a start.
    if (outcome.result == VOKA_STATUS_SUCCESS || outcome.result == VOKA_STATUS_FAILED) ++clients_;
    return outcome;
}

void SimulatedHost::stop() {
    for (; clients_ > 0; --clients_) VOKA_exit();
}

void SimulatedHost::restart() {
    stop();
    start();
}

void SimulatedHost::reboot() {
    stop();
    sim::reboot();
    start();
}

}  // namespace voka::test
