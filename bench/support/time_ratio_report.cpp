/*
 * Runs the registered benchmarks, rejecting leftover command-line arguments, and records each
 * successful iteration run's wall and CPU time per iteration in milliseconds. A table then gives
 * both times and their ratios to the row named as baseline; with no such row the ratio columns
 * print 0.
 */
#include "time_ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace tovrin::bench {

namespace {

class TimeRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                times.push_back({run.benchmark_name(), toMs(run, run.GetAdjustedRealTime()),
                                 toMs(run, run.GetAdjustedCPUTime())});
    }
    struct Times {
        std::string name;
        double wallMs, cpuMs;
    };
    std::vector<Times> times;

private:
    // The multiplier counts units per second, so dividing gives seconds: 2500 in microseconds is
    // 2500 / 1e6 × 1000 = 2.5 ms.
    static double toMs(const Run& run, double time) {
        return time / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000;
    }
};

} // namespace

int run_with_time_ratios(int argc, char** argv, const std::string& baseline_name) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double baselineWall = 0, baselineCpu = 0;
    // There is no break: if several rows carry the baseline name, the last one sets both figures.
    for (const auto& t : reporter.times)
        if (t.name == baseline_name) {
            baselineWall = t.wallMs;
            baselineCpu = t.cpuMs;
        }
    std::printf("\n%-36s %10s %10s %12s %12s\n", "benchmark", "wall ms", "CPU ms", "x base wall",
                "x base CPU");
    for (const auto& t : reporter.times)
        std::printf("%-36s %10.3f %10.3f %12.2f %12.2f\n", t.name.c_str(), t.wallMs, t.cpuMs,
                    baselineWall > 0 ? t.wallMs / baselineWall : 0.,
                    baselineCpu > 0 ? t.cpuMs / baselineCpu : 0.);
    benchmark::Shutdown();
    return 0;
}

} // namespace tovrin::bench
