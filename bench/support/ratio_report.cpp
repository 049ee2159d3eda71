#include "ratio_report.h"

#include <benchmark/benchmark.h>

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
                ns_per_item[run.benchmark_name()] = 1e9 / items->second.value;
                order.push_back(run.benchmark_name());
            }
        }
    }
    std::map<std::string, double> ns_per_item;
    std::vector<std::string> order;
};

} // namespace

int run_with_ratios(int argc, char** argv, const std::string& baseline_name) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto base = reporter.ns_per_item.find(baseline_name);
    std::printf("\n%-40s %12s %10s %14s\n", "benchmark", "ns/frame", "x baseline", "x real time");
    for (const auto& name : reporter.order) {
        const double ns = reporter.ns_per_item[name];
        const double ratio = base != reporter.ns_per_item.end() ? ns / base->second : 0.0;
        std::printf("%-40s %12.2f %10.2f %14.0f\n", name.c_str(), ns, ratio, 1e9 / (ns * 48000.0));
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace tovrin::bench
