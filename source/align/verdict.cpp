/*
 * Grades a correlation peak. Its ratio to the runner-up gives a confidence; a missing peak or one
 * at the edge gives none. The verdict adds whether Tovrin's reach covers the needed shift.
 */
#include "align/verdict.h"

namespace tovrin_align {

Confidence confidence_for(double ratio) {
    if (ratio >= 4.0)
        return Confidence::clear;
    if (ratio >= 2.0)
        return Confidence::weak;
    return Confidence::none;
}

Confidence confidence_of(const GccPhatPeak& peak) {
    return peak.found && !peak.at_edge ? confidence_for(peak.confidence) : Confidence::none;
}

Verdict verdict_of(const GccPhatPeak& peak, const TovrinReach& reach) {
    const Confidence confidence = confidence_of(peak);
    if (confidence == Confidence::none)
        return Verdict::none;
    // The shift that undoes a lag is its negation: lag 100 needs shift −100 within earliest …
    // latest.
    if (-peak.lag < reach.earliest || -peak.lag > reach.latest)
        return Verdict::beyond;
    return confidence == Confidence::clear ? Verdict::clear : Verdict::weak;
}

} // namespace tovrin_align
