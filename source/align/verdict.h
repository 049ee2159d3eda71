// What a measured peak means: how sure it is, and what becomes of the track, as codes. Words
// and sentences for them belong to whoever shows them.
//
// Thread contract: plain functions of their arguments; any thread, no allocation.
#pragma once

#include "align/gcc_phat.h"
#include "align/tovrin_settings.h"

namespace tovrin_align {

// How sure a measurement is, from the ratio of the correlation peak to the strongest other
// lag: clear ≥ 4, weak ≥ 2, none below (no common sound).
enum class Confidence { none, weak, clear };
Confidence confidence_for(double ratio);

// What becomes of a track: aligned (clear or weak), no common sound, a lag beyond Tovrin's
// reach, or an error (it could not be measured).
enum class Verdict { clear, weak, none, beyond, error };

// The confidence of a peak: none when nothing was found or the peak sits at the edge of the
// search, where the true lag may lie beyond it.
Confidence confidence_of(const GccPhatPeak& peak);
// The verdict on a peak, given how far Tovrin reaches: none without confidence, beyond when
// the shift that lines the track up (−lag) lies outside the reach.
Verdict verdict_of(const GccPhatPeak& peak, const TovrinReach& reach);

} // namespace tovrin_align
