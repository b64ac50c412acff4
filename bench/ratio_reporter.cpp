/*
 * Shows the library's usual console output while noting each benchmark's time, then prints a
 * second table that divides the times by those of their baselines. The ratios have to wait until
 * all benchmarks have run, since a baseline may come after its partner.
 */
#include "ratio_reporter.h"

#include <cstdio>
#include <map>
#include <string>

namespace cmq::bench {
namespace {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // Aggregates such as a mean and failed runs are left out; of repeated runs under one
            // name, the last time stays.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
                units_[run.benchmark_name()] = run.time_unit;
            }
        }
    }

    void PrintRatios() const {
        std::printf("\n%-28s %14s %14s %8s\n", "operation", "figure", "baseline", "ratio");
        for (const auto& [name, time] : times_) {
            const auto slash = name.rfind('/');
            // Baselines and names without a slash get no row of their own.
            if (slash == std::string::npos || name.ends_with("/Baseline")) {
                continue;
            }
            const std::string stem = name.substr(0, slash);
            const auto baseline = times_.find(stem + "/Baseline");
            if (baseline == times_.end()) {
                continue;
            }
            const char* unit = benchmark::GetTimeUnitString(units_.at(name));
            std::printf("%-34s %11.3f %-2s %11.3f %-2s %7.2fx\n", name.c_str(), time, unit,
                        baseline->second, unit, time / baseline->second);
        }
    }

  private:
    // Both maps are filled together, so a name in times_ is also in units_.
    std::map<std::string, double> times_;
    std::map<std::string, benchmark::TimeUnit> units_;
};

} // namespace

int RunWithRatios(int argc, char** argv) {
    // Takes the library's flags out of argv, so what is left is unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace cmq::bench
