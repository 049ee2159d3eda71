/*
 * Runs the registered benchmarks under a console reporter that also gathers, per benchmark
 * function name, the nanoseconds per item of every successful iteration run. It then prints a
 * table in the order functions first ran, with each median time, its ratio to each named
 * baseline's median and a real-time factor. A baseline absent from the runs prints ratio 0.
 */
#include "ratio_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace tovrin::bench {

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            // Only runs that report items per second count; 1e9 divided by that rate gives ns per
            // item, e.g. 2e7 items/s gives 50 ns.
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end() && items->second.value > 0) {
                auto& times = ns_per_item[run.run_name.function_name];
                if (times.empty()) {
                    order.push_back(run.run_name.function_name);
                }
                times.push_back(1e9 / items->second.value);
            }
        }
    }
    // Every repetition's time per item, by benchmark.
    std::map<std::string, std::vector<double>> ns_per_item;
    std::vector<std::string> order;
};

// Takes a copy, so sorting leaves the caller's list alone; an even count averages the middle pair,
// e.g. {1, 3, 4, 10} gives 3.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

} // namespace

int run_with_ratios(int argc, char** argv, const std::vector<std::string>& baseline_names) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<double> base_ns;
    std::printf("\n%-40s %12s", "benchmark (median of runs)", "ns/frame");
    for (const auto& name : baseline_names) {
        const auto base = reporter.ns_per_item.find(name);
        base_ns.push_back(base != reporter.ns_per_item.end() ? median(base->second) : 0.0);
        // Each column is at least 10 wide, or the name plus 2, the same width used for the values
        // below so they line up.
        std::printf(" %*s", std::max(10, static_cast<int>(name.size()) + 2), ("x " + name).c_str());
    }
    std::printf(" %14s %5s\n", "x real time", "runs");
    for (const auto& name : reporter.order) {
        const auto& times = reporter.ns_per_item[name];
        const double ns = median(times);
        std::printf("%-40s %12.2f", name.c_str(), ns);
        for (std::size_t b = 0; b < base_ns.size(); ++b) {
            std::printf(" %*.2f", std::max(10, static_cast<int>(baseline_names[b].size()) + 2),
                        base_ns[b] > 0.0 ? ns / base_ns[b] : 0.0);
        }
        // Frames processed per second over the 48000 a second of audio needs: 100 ns per frame
        // gives 1e9 / 4.8e6, about 208 times real time.
        std::printf(" %14.0f %5zu\n", 1e9 / (ns * 48000.0), times.size());
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace tovrin::bench
