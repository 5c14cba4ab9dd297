#pragma once

// Benchmarks here report ratios between runs, never absolute times: the
// reporter keeps each run's time per iteration and prints the asked ratios
// after the usual console table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

using RatioPairs = std::vector<std::pair<std::string, std::string>>;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                nanoseconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints a / b for each pair whose two runs both finished.
    void PrintRatios(const RatioPairs& pairs) const {
        for (const auto& [a, b] : pairs) {
            const auto x = nanoseconds_.find(a);
            const auto y = nanoseconds_.find(b);
            if (x == nanoseconds_.end() || y == nanoseconds_.end() || y->second <= 0.0) continue;
            std::printf("%-24s / %-24s = %.2f\n", a.c_str(), b.c_str(), x->second / y->second);
        }
    }

private:
    std::map<std::string, double> nanoseconds_;
};

// The main of every benchmark program: runs what the command line selects and
// prints the ratios.
inline int RunBenchmarksWithRatios(int argc, char** argv, const RatioPairs& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(pairs);
    benchmark::Shutdown();
    return 0;
}
