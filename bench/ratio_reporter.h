#pragma once

// Benchmarks here report ratios between runs, never absolute times: the
// reporter keeps each run's CPU time per iteration (the clock's, for one
// that uses real or manual time) and prints the asked ratios
// after the usual console table, one line each:
//   <numerator> / <denominator> = <ratio>[  goal at most|at least <limit>: met|NOT met]
// tools/bench.sh collects these lines from every program into one table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// numerator / denominator, by benchmark name. A goal above 0 is the largest
// or the smallest ratio the goal allows, printed with whether the run met it.
struct Ratio {
    std::string numerator;
    std::string denominator;
    double goalAtMost = 0.0;
    double goalAtLeast = 0.0;
};
using RatioPairs = std::vector<Ratio>;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // With repetitions the median stands for the benchmark; a single run
    // stands for itself.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            std::string name = run.run_name.str();
            // A benchmark timed by the clock (work on other threads, or a
            // time it measures itself) carries that in its name; its ratio
            // is of those times, under its plain name.
            bool byClock = false;
            for (const char* suffix : {"/real_time", "/manual_time"}) {
                const std::string tail = suffix;
                if (name.size() > tail.size() &&
                    name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
                    name.resize(name.size() - tail.size());
                    byClock = true;
                }
            }
            // A fixed count of iterations is named too ("/iterations:1").
            const size_t fixed = name.find("/iterations:");
            if (fixed != std::string::npos) name.resize(fixed);
            // In seconds, whatever unit the benchmark prints in.
            const double seconds =
                (byClock ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds_[name] = seconds;
                fromMedian_[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !fromMedian_[name]) {
                seconds_[name] = seconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints each ratio whose two runs both finished.
    void PrintRatios(const RatioPairs& ratios) const {
        for (const Ratio& ratio : ratios) {
            const auto x = seconds_.find(ratio.numerator);
            const auto y = seconds_.find(ratio.denominator);
            if (x == seconds_.end() || y == seconds_.end() || y->second <= 0.0) continue;
            const double value = x->second / y->second;
            std::printf("%-24s / %-24s = %.2f", ratio.numerator.c_str(), ratio.denominator.c_str(),
                        value);
            if (ratio.goalAtMost > 0.0)
                std::printf("  goal at most %.2f: %s", ratio.goalAtMost,
                            value <= ratio.goalAtMost ? "met" : "NOT met");
            if (ratio.goalAtLeast > 0.0)
                std::printf("  goal at least %.2f: %s", ratio.goalAtLeast,
                            value >= ratio.goalAtLeast ? "met" : "NOT met");
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, bool> fromMedian_;
};

// The main of every benchmark program: runs what the command line selects and
// prints the ratios.
inline int RunBenchmarksWithRatios(int argc, char** argv, const RatioPairs& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(ratios);
    benchmark::Shutdown();
    return 0;
}
