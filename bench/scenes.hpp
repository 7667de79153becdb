// Each scene boots a host, for which it needs a process of its own, and prints its rows.
#pragma once

#include <string_view>

#include "sim/model/host.hpp"
#include "tree/node.hpp"

namespace voka::bench {

void cached_get();
void get_with_command();
void start();
void adapters();
void crowd();
void targets();
void events();
void routes();
void memory();
void core_dump();

// What they share.

/// The cost of an item among many, against its cost among a sixteenth of them.
inline constexpr double kGrowthGoal = 1.5;

sim::Host& boot(std::string_view host_name);
void start_library();
/// The path starts below ROOT.
Node& node_at(std::string_view path, Kind kind);

}  // namespace voka::bench
