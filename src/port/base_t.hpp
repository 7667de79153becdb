// The statistics and settings of a 10GBASE-T PHY.
#pragma once

#include <chrono>

#include "frame/function.hpp"

namespace voka {

/// Fills IsClearCountersSupported of a new port group.
void VOKA_update_is_clear_counter(const Function& function, Node& port);

/// Whether statistics of this age still answer a get, so that reading their whole group costs one command.
/// The age is negative when the clock has been set back.
constexpr bool is_fresh(std::chrono::nanoseconds age) {
    using namespace std::chrono_literals;
    return age >= 0s && age < 10s;
}

}  // namespace voka
