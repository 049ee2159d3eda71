// A benchmark main for drawing and other non-audio work: after the usual console report, each
// benchmark's wall-clock and CPU time per iteration in milliseconds and their ratios to a named
// baseline measured in the same run (on a busy machine, read the CPU columns).
#pragma once

#include <string>

namespace tovrin::bench {

int run_with_time_ratios(int argc, char** argv, const std::string& baseline_name);

} // namespace tovrin::bench
