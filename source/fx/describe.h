// The whole effect, written once: its parameters (in ID order after bypass: Offset, Fine
// Offset, Gain) and its signal chain (a delay of 11 ms plus the combined offset, the gain, and
// a declared latency of 11 ms). Every consumer runs it with the visitor pair that yields what it
// needs.
//
// Called without template arguments it runs over the abstract interfaces, whatever visitors
// are passed: that is how the analysis runs (count, defaults, texts, state size, latency) use
// it. The audio path names its concrete, final visitor and target types instead,
// `describe<fxparams::param_vals, fxops::stereo_stream>(p, s)`: every call is then direct and
// inlinable, since each operation of such a target returns the target's own type. Both give
// the same results. It allocates nothing and takes no locks, so the audio thread runs it per
// frame; it is constexpr so that a count of the parameters can run it at compile time.
#pragma once

#include "fx/fxops.h"
#include "fx/fxparams.h"

namespace fxdescribe {
// Keeps a parameter out of template argument deduction.
template <typename T> struct as_named { using type = T; };
} // namespace fxdescribe

template <typename Params = fxparams::params, typename Target = fxops::sample>
constexpr void describe(typename fxdescribe::as_named<Params>::type& p,
                        typename fxdescribe::as_named<Target>::type& s) {
    constexpr double centre_delay = 0.011;  // seconds: the declared latency
    constexpr double longest_delay = 0.022; // seconds: the delay line's length
    const double bypass = p.bypass();
    const double coarse = p.time({"Offset", "ms", "Offset"}, -0.01, 0.01, 0.0);
    const double fine = p.time({"Fine Offset", "ms", "Fine"}, -0.001, 0.001, 0.0);
    const double gain = p.bi({"Gain", "", "Gain"}, 1.0);

    const double offset = fine + coarse;
    const double time = (1.0 - bypass) * offset + centre_delay;
    const double unity_when_bypassed = 2.0 * bypass - 1.0;
    s.delay(longest_delay, time)
        .gain(gain < unity_when_bypassed ? unity_when_bypassed : gain)
        .declare_latency(centre_delay);
}
