// The whole effect, written once: its parameters (in ID order after bypass: Offset, Fine
// Offset, Gain) and its signal chain (a delay of 11 ms plus the combined offset, the gain, and
// a declared latency of 11 ms). Every consumer runs it with the visitor pair that yields what it
// needs. Kept inline so that callers with concrete visitors get the calls devirtualized; it
// allocates nothing and takes no locks, so the audio thread runs it per frame.
#pragma once

#include "fx/fxops.h"
#include "fx/fxparams.h"

inline void describe(fxparams::params& p, fxops::sample& s) {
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
