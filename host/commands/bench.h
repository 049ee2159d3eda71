// `bench`: a plug-in's real-time factor on generated audio, optionally against another one.
#pragma once

#include <ostream>
#include <string>

namespace tovrin_host {

struct BenchOptions {
    std::string bundle;
    std::string versus;    // empty: no comparison
    double seconds = 20.0; // audio per plug-in, split into rounds
    int rounds = 10;       // with a comparison, the two plug-ins alternate round by round
};

// Runs 48 kHz stereo noise (or the channel count the plug-in takes) in 512-frame blocks through
// the plug-in(s) and prints each real-time factor (audio time / processing time) and their
// ratio. False with a one-line error.
bool run_bench(const BenchOptions& options, std::ostream& out, std::string& error);

} // namespace tovrin_host
