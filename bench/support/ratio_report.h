// A benchmark main that, after the usual console report, prints each benchmark's time per
// item relative to named baselines measured in the same run (one column each), and its
// real-time factor at 48 kHz (items are stereo frames). With --benchmark_repetitions=N, each
// figure is the median of the N runs (add --benchmark_enable_random_interleaving=true on a
// busy machine).
#pragma once

#include <string>
#include <vector>

namespace tovrin::bench {

int run_with_ratios(int argc, char** argv, const std::vector<std::string>& baseline_names);
inline int run_with_ratios(int argc, char** argv, const std::string& baseline_name) {
    return run_with_ratios(argc, argv, std::vector<std::string>{baseline_name});
}

} // namespace tovrin::bench
