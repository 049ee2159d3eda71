// Files that start seconds apart share no lag within an ordinary search. Their loudness over
// the first minute still does: this finds how much later one's loudness follows the other's,
// as a hint for the user, when it does so clearly.
//
// Thread contract: an Envelope or a StartOffset is used by one thread at a time. Both allocate
// only while constructed; add() and find() reuse their buffers and throw nothing.
#pragma once

#include "align/gcc_phat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tovrin_align {

// The loudness of a stream's first minute in 10 ms steps: small and bounded whatever the
// stream's length.
class Envelope {
public:
    static constexpr double kStepSeconds = 0.01, kSeconds = 60.0;
    explicit Envelope(double rate);
    void add(const double* samples, std::int64_t frames);
    // Forgets what was added.
    void clear();
    long step() const { return step_; }
    const std::vector<double>& values() const { return values_; }

private:
    long step_;
    std::size_t limit_;
    std::vector<double> values_;
    double energy_ = 0.0;
    long count_ = 0;
};

class StartOffset {
public:
    StartOffset();

    // How much later (seconds) the track's loudness follows the reference's, when it does so
    // clearly and by more than searched_seconds; else nothing. The track's envelope began
    // track_lead_frames before the reference's.
    std::optional<double> find(const Envelope& reference, const Envelope& track,
                               std::int64_t track_lead_frames, double searched_seconds);

private:
    GccPhat estimator_;
    std::vector<double> reference_block_, track_window_;
    GccPhat::ReferenceBlock spectrum_;
    GccPhat::Sum sum_;
};

} // namespace tovrin_align
