// A benchmark main that, after the usual console report, prints each benchmark's time per
// item relative to a named baseline measured in the same run, and its real-time factor at
// 48 kHz (items are stereo frames). With --benchmark_repetitions=N, each figure is the median
// of the N runs (add --benchmark_enable_random_interleaving=true on a busy machine).
#pragma once

#include <string>

namespace tovrin::bench {

int run_with_ratios(int argc, char** argv, const std::string& baseline_name);

} // namespace tovrin::bench
