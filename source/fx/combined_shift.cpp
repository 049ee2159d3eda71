/*
 * Runs the effect description once, with parameter values taken from the normalized inputs, on a
 * target that keeps the last delay's arguments and adds up the declared latency. It then returns
 * the clamped delay time in whole frames minus the latency in whole frames.
 */
#include "fx/combined_shift.h"

#include "fx/describe.h"
#include "fx/parameter_total.h"

#include <algorithm>

namespace fxparams {

namespace {

// Records the delay and the latency a run of the description asks for.
class DelayProbe : public fxops::nothing {
public:
    fxops::sample& delay(double maximum_seconds, double time_seconds) override {
        maximum = maximum_seconds;
        time = time_seconds;
        return *this;
    }
    fxops::sample& declare_latency(double seconds) override {
        latency += seconds;
        return *this;
    }
    double maximum = 0.0, time = 0.0, latency = 0.0;
};

} // namespace

std::int64_t combined_shift_frames(double sample_rate, const double* normalized) {
    double plain[parameter_total()] = {};
    param_calc values(normalized, plain);
    DelayProbe probe;
    describe(values, probe);
    // This uses the same limits as ring_geometry_for, so the time lands in 0 … max(maximum,
    // 0.0001).
    const double longest = std::max(probe.maximum, 0.0001);
    const double limited = std::clamp(probe.time, 0.0, longest);
    return static_cast<std::int64_t>(fxops::whole_frames(sample_rate * limited)) -
           static_cast<std::int64_t>(fxops::whole_frames(probe.latency * sample_rate));
}

} // namespace fxparams
