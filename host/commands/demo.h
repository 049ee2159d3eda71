// `demo`: renders a generated click track through a plug-in and reports the reported latency
// and the shift measured in the compensated output.
#pragma once

#include "commands/render.h"

#include <ostream>
#include <string>
#include <vector>

namespace tovrin_host {

struct DemoOptions {
    std::string bundle;
    std::string folder = ".";               // where click.wav and click-rendered.wav are written
    std::vector<ParameterSetting> settings; // empty: Offset=3.3 (ms)
};

bool run_demo(const DemoOptions& options, std::ostream& out, std::string& error);

// Index of the first sample of channel 0 whose magnitude reaches threshold; -1 when none.
long long first_sample_above(const std::string& path, double threshold, std::string& error);

} // namespace tovrin_host
