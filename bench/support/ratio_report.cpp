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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

} // namespace

int run_with_ratios(int argc, char** argv, const std::string& baseline_name) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto base = reporter.ns_per_item.find(baseline_name);
    const double base_ns = base != reporter.ns_per_item.end() ? median(base->second) : 0.0;
    std::printf("\n%-40s %12s %10s %14s %5s\n", "benchmark (median of runs)", "ns/frame",
                "x baseline", "x real time", "runs");
    for (const auto& name : reporter.order) {
        const auto& times = reporter.ns_per_item[name];
        const double ns = median(times);
        const double ratio = base_ns > 0.0 ? ns / base_ns : 0.0;
        std::printf("%-40s %12.2f %10.2f %14.0f %5zu\n", name.c_str(), ns, ratio,
                    1e9 / (ns * 48000.0), times.size());
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace tovrin::bench
