/*
 * Times pieces of work with Google Benchmark and prints each outcome as a table row. Every timing
 * goes through seconds_in_turns, which registers the works, runs them and collects their medians
 * from a reporter that prints nothing. The print functions turn seconds into text and a verdict; a
 * missed goal is printed, not thrown. The benchmark registry belongs to the whole process, so it
 * is emptied after each run.
 */
#include "measure.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

#include "base/text.hpp"

namespace voka::bench {
namespace {

// At 0.05 s each, 15 repetitions put at least 0.75 s on the clock for each work, with preparation
// on top.
constexpr int kRepetitions = 15;
constexpr double kSecondsPerRepetition = 0.05;

class Medians : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The function name is the registered name without the suffixes for repetitions and
            // minimum time, so it matches the caller's key. The figure is in seconds because the
            // unit is set at registration.
            if (run.aggregate_name == "median") seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    std::map<std::string, double> seconds;
};

void repeat(benchmark::State& state, const Work& work) {
    for ([[maybe_unused]] auto iteration : state) {
        // Pausing the clock has a cost of its own, so work without preparation is spared it.
        if (work.prepare) {
            state.PauseTiming();
            work.prepare();
            state.ResumeTiming();
        }
        work.run();
    }
}

std::string time_text(double seconds) {
    if (seconds >= 1) return format("%.2f s", seconds);
    return seconds >= 1e-3 ? format("%.1f ms", seconds * 1e3) : format("%.2f us", seconds * 1e6);
}

void print_row(std::string_view title, const std::string& figure, const std::string& floor, const std::string& ratio,
               const std::string& goal, const char* verdict) {
    std::printf("| %-58s | %9s | %9s | %5s | %9s | %-6s |\n", std::string(title).c_str(), figure.c_str(), floor.c_str(),
                ratio.c_str(), goal.c_str(), verdict);
    // Scenes run in forked processes. A row still in the buffer at a fork would be copied, and
    // printed again by the child.
    std::fflush(stdout);
}

const char* verdict_on(double figure, double goal) {
    // A figure equal to its goal meets it, so a limit of 0 can be met.
    return figure <= goal ? "met" : "MISSED";
}

}  // namespace

std::map<std::string, double> seconds_in_turns(const std::map<std::string, Work>& works) {
    for (const auto& [name, work] : works) {
        benchmark::RegisterBenchmark(name.c_str(), repeat, work)
            ->UseRealTime()
            ->Unit(benchmark::kSecond)
            ->MinTime(kSecondsPerRepetition)
            ->Repetitions(kRepetitions);
    }
    Medians medians;
    benchmark::RunSpecifiedBenchmarks(&medians);
    benchmark::ClearRegisteredBenchmarks();
    // A run of 0.512 s over 256 items becomes 2 ms.
    for (auto& [name, seconds] : medians.seconds) seconds /= works.at(name).items;
    return medians.seconds;
}

double seconds_of(const Work& work) {
    return seconds_in_turns({{"work", work}}).at("work");
}

void compare(std::string_view title, const Work& work, const Work& floor, double goal) {
    const auto seconds = seconds_in_turns({{"work", work}, {"floor", floor}});
    print_ratio(title, seconds.at("work"), seconds.at("floor"), goal);
}

void print_heading() {
    print_row("Work", "Figure", "Floor", "Ratio", "At most", "Goal");
    print_row("---", "--:", "--:", "--:", "--:", "---");
}

void print_ratio(std::string_view title, double seconds, double floor_seconds, double goal) {
    const double ratio = seconds / floor_seconds;
    // The verdict uses the unrounded ratio: 1.204 against 1.2 prints as 1.20 and is still missed.
    print_row(title, time_text(seconds), time_text(floor_seconds), format("%.2f", ratio), format("%.2f", goal),
              verdict_on(ratio, goal));
}

void print_limit(std::string_view title, double figure, double limit, const char* unit) {
    print_row(title, format("%.4g %s", figure, unit), "", "", format("%g %s", limit, unit), verdict_on(figure, limit));
}

void require(bool condition, const char* expectation) {
    if (!condition) throw std::runtime_error(std::string("expected that ") + expectation);
}

}  // namespace voka::bench
