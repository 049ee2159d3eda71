// Measures how much later (or earlier) one or more tracks carry the same sound as a reference
// recording, from blocks of samples pushed in as they come, and says what that means for
// Tovrin: the lag, its sub-sample estimate, the polarity, the confidence and a verdict, as
// numbers and codes.
//
// Thread contract: no threads inside. configure() allocates everything; no other call
// allocates, and none throws. add_reference, end_reference_segment, end_segment, limit_track
// and result run on one thread while no add_track runs; add_track for different tracks may run
// at once on different threads, each with its own worker index (< MeasurementSetup::workers),
// one thread per worker at a time. The progress callback runs on the thread that completes a
// reference block (add_reference, end_reference_segment, end_segment) and must not throw.
//
// Pushing: the reference's frames in order, and each track's frames of the same time, starting
// lead_frames() before the reference's first frame of a segment (zeros where the track has
// none there). The reference is cut into blocks of block_frames(); a track's block is summed
// once its frames reach lead_frames() past that block's end and the reference's block is
// complete. Either side takes fewer frames than offered when it would run too far ahead of the
// other: push the other side, then the rest. end_segment() marks a break (a loop or a
// relocation): what was pushed is summed, zeros after the last frames of each side, and the
// next frames start a new segment. A result may be asked for at any time; it covers every
// block summed so far.
#pragma once

#include "align/verdict.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace tovrin_align {

// Sample rates measured, Hz; beyond them the search would grow without bound.
constexpr double kLowestRate = 8000.0, kHighestRate = 768000.0;
// The longest search either way, seconds: memory grows with it.
constexpr double kLongestSearchSeconds = 2.0;
// Frames on either side of a peak that belong to it (its skirt when the sound is band-limited
// or the lag falls between frames), as seconds.
constexpr double kPeakGuardSeconds = 0.0005;

struct MeasurementSetup {
    double sample_rate = 48000.0; // Hz, kLowestRate … kHighestRate
    int max_lag = 4800;           // frames searched either way, 1 … kLongestSearchSeconds × rate
    std::size_t tracks = 1;       // measured against the one reference, ≥ 1
    std::size_t workers = 1;      // threads that may push tracks at once, ≥ 1
    // The reference frames measured so far, each time a block of them is done; empty: none.
    std::function<void(std::int64_t frames)> progress;
};

enum class SetupResult { ok, bad_rate, bad_max_lag, bad_count, out_of_memory };

struct Result {
    Verdict verdict = Verdict::error; // error: no such track, or not configured
    Confidence confidence = Confidence::none;
    int lag = 0;           // frames; > 0: the track carries the sound later than the reference
    double fine_lag = 0.0; // frames, sub-sample estimate (information only)
    bool inverted = false; // the track's polarity is opposite to the reference's
    double ratio = 0.0;    // the peak over the strongest other lag
    // With Verdict::none, when the loudness of the first minute shows clearly that the track's
    // sound comes later (> 0) or earlier than the search reached: by how much, seconds (files
    // that start at different times).
    bool has_start_offset = false;
    double start_offset = 0.0;
};

class Measurement {
public:
    Measurement();
    ~Measurement();
    Measurement(const Measurement&) = delete;
    Measurement& operator=(const Measurement&) = delete;

    // Allocates and warms up everything for a new measurement; nothing pushed yet. Anything
    // but ok leaves the measurement as it was.
    SetupResult configure(const MeasurementSetup& setup) noexcept;
    bool configured() const { return state_ != nullptr; }

    // A track's frames of a segment start this many before the reference's (the largest lag).
    int lead_frames() const noexcept;
    // Reference frames per block.
    int block_frames() const noexcept;

    // The reference's next frames; returns how many were taken. Non-finite samples count as
    // silence.
    std::int64_t add_reference(const double* samples, std::int64_t frames) noexcept;
    // The reference has no more frames in this segment: its last block is completed, so that
    // the tracks' last frames can be summed as they are pushed. It takes no frames until
    // end_segment().
    void end_reference_segment() noexcept;
    // How many frames `track` takes before its current block is complete: 0 when it waits
    // for the reference or is measured no further.
    std::int64_t wanted(std::size_t track) const noexcept;
    // The track's next frames; returns how many were taken (all of them once the track is
    // measured no further).
    std::int64_t add_track(std::size_t track, std::size_t worker, const double* samples,
                           std::int64_t frames) noexcept;
    // Measures `track` against the reference's frames before `reference_frame` only (counted
    // from the first frame pushed), for a track whose recording ends before the reference's.
    void limit_track(std::size_t track, std::int64_t reference_frame) noexcept;
    // A break between segments; see above.
    void end_segment() noexcept;

    // What the track's blocks summed so far show.
    Result result(std::size_t track) noexcept;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tovrin_align
