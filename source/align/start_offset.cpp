/*
 * Reduces each stream to a bounded loudness envelope, then uses a coarse GCC-PHAT over the
 * envelopes to find a large start offset between a reference and a track. Envelope::add is fed as
 * samples arrive. find() then lays both envelopes into fixed buffers and runs one transform, add
 * and peak. It reports the lag only when the peak is clear and the lag lies beyond the ordinary
 * search.
 */
#include "align/start_offset.h"

#include "align/verdict.h"

#include <algorithm>
#include <cmath>

namespace tovrin_align {

namespace {
// Lags searched either way: half the envelope's length, in steps.
constexpr double kReachSeconds = Envelope::kSeconds / 2;
// The estimator works in envelope steps, so its lag range is the reach divided by the step length.
constexpr int kMaxLag = static_cast<int>(kReachSeconds / Envelope::kStepSeconds);
} // namespace

// step_ is at least one frame, so even a very low rate yields values; reserving up front keeps
// add() from allocating.
Envelope::Envelope(double rate)
    : step_(std::max(1L, std::lround(rate * kStepSeconds))),
      limit_(static_cast<std::size_t>(kSeconds / kStepSeconds)) {
    values_.reserve(limit_);
}

// The energy of a partial step carries over between calls; once limit_ values exist, further
// frames are ignored.
void Envelope::add(const double* samples, std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && values_.size() < limit_; ++i) {
        energy_ += samples[i] * samples[i];
        if (++count_ == step_) {
            values_.push_back(std::sqrt(energy_ / static_cast<double>(step_)));
            energy_ = 0.0;
            count_ = 0;
        }
    }
}

void Envelope::clear() {
    values_.clear();
    energy_ = 0.0;
    count_ = 0;
}

StartOffset::StartOffset()
    : estimator_(kMaxLag, 10),
      reference_block_(static_cast<std::size_t>(estimator_.block_frames())),
      track_window_(reference_block_.size() + 2 * kMaxLag) {
    estimator_.prepare(spectrum_);
    estimator_.prepare(sum_);
}

std::optional<double> StartOffset::find(const Envelope& reference, const Envelope& track,
                                        std::int64_t track_lead_frames, double searched_seconds) {
    const long step = reference.step();
    const std::size_t block = reference_block_.size();
    // The track's envelope begins track_lead_frames before the reference's.
    const long lead = static_cast<long>(track_lead_frames / step);
    // Both buffers are zeroed so that short envelopes, and the track's leading gap, count as
    // silence.
    std::fill(reference_block_.begin(), reference_block_.end(), 0.0);
    std::fill(track_window_.begin(), track_window_.end(), 0.0);
    std::copy_n(reference.values().begin(), std::min(block, reference.values().size()),
                reference_block_.begin());
    for (std::size_t i = 0; i < track.values().size(); ++i) {
        // Shifts the track by its lead in whole steps, truncated: with 4800 lead frames and a
        // 480-frame step, lead is 10 and the track's first value lands at kMaxLag − 10.
        const long at = static_cast<long>(i) + kMaxLag - lead;
        if (at >= 0 && at < static_cast<long>(track_window_.size()))
            track_window_[static_cast<std::size_t>(at)] = track.values()[i];
    }
    // Clearing the sum makes each call measure afresh rather than accumulate.
    GccPhat::clear(sum_);
    estimator_.transform(reference_block_.data(), spectrum_);
    estimator_.add(spectrum_, track_window_.data(), sum_);
    const GccPhatPeak peak = estimator_.peak(sum_);
    const double seconds = peak.lag * Envelope::kStepSeconds;
    // Offsets the sample-level search already covered are left to it.
    if (confidence_of(peak) != Confidence::clear || std::fabs(seconds) <= searched_seconds)
        return std::nullopt;
    return seconds;
}

} // namespace tovrin_align
