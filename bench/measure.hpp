// Timing, and the rows of the table.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace voka::bench {

struct Work {
    std::function<void()> run;
    std::function<void()> prepare{};  ///< before every run, off the clock
    unsigned items = 1;               ///< the time of a run is divided among them
};

/// The median time of one item, by the wall clock.
double seconds_of(const Work& work);
/// The same for each of the works, which take turns. The result has their names.
std::map<std::string, double> seconds_in_turns(const std::map<std::string, Work>& works);

/// Times the two in turns, and prints their row. The goal is the highest ratio that will do.
void compare(std::string_view title, const Work& work, const Work& floor, double goal);

void print_heading();
void print_ratio(std::string_view title, double seconds, double floor_seconds, double goal);
/// For a figure that has a limit in place of a floor.
void print_limit(std::string_view title, double figure, double limit, const char* unit);

/// Throws unless the condition holds: work that fails, or is not what its row says, has no figure.
void require(bool condition, const char* expectation);

}  // namespace voka::bench
