#include "align/measurement.h"

#include "align/gcc_phat.h"
#include "align/start_offset.h"
#include "align/tovrin_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace tovrin_align {

namespace {
// A completed reference block: its samples (zeros after its frames) and its spectrum.
struct Slot {
    std::vector<double> samples;
    GccPhat::ReferenceBlock spectrum;
    std::int64_t index = -1; // blocks since the first
    std::int64_t start = 0;  // reference frames before it
    std::int64_t frames = 0; // the reference's frames in it
};

// What one track has pushed and summed.
struct TrackState {
    explicit TrackState(double rate) : envelope(rate) {}
    std::vector<double> window; // lead, the block's frames and as many after it
    std::size_t filled = 0;
    std::int64_t next_block = 0; // the reference block its window belongs to
    std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    bool stopped = false; // the limit is passed: measured no further
    GccPhat::Sum sum;
    Envelope envelope; // from the lead of the first segment on
};

// What one pushing thread needs of its own: an engine and room for a shortened reference block.
struct Worker {
    Worker(int max_lag, int guard) : engine(max_lag, guard) {}
    GccPhat engine;
    std::vector<double> shortened;
    GccPhat::ReferenceBlock shortened_spectrum;
};

// Copies as many of the frames as fit into the buffer after its `filled` ones, non-finite ones
// as silence (a damaged sample would spoil the whole spectrum), and adds them to the envelope;
// returns how many.
std::int64_t take(const double* samples, std::int64_t frames, std::vector<double>& buffer,
                  std::size_t& filled, Envelope& envelope) {
    const std::int64_t n =
        std::min<std::int64_t>(frames, static_cast<std::int64_t>(buffer.size() - filled));
    double* to = buffer.data() + filled;
    for (std::int64_t i = 0; i < n; ++i)
        to[i] = std::isfinite(samples[i]) ? samples[i] : 0.0;
    envelope.add(to, n);
    filled += static_cast<std::size_t>(n);
    return n;
}
} // namespace

struct Measurement::State {
    explicit State(const MeasurementSetup& s)
        : setup(s), reach(tovrin_reach(s.sample_rate)), envelope(s.sample_rate) {
        const int guard = static_cast<int>(std::lround(kPeakGuardSeconds * s.sample_rate));
        for (std::size_t w = 0; w < s.workers; ++w)
            workers.push_back(std::make_unique<Worker>(s.max_lag, guard));
        GccPhat& engine = workers[0]->engine;
        block = engine.block_frames();
        max_lag = engine.max_lag();
        for (auto& worker : workers) {
            worker->shortened.assign(static_cast<std::size_t>(block), 0.0);
            engine.prepare(worker->shortened_spectrum);
        }
        filling.assign(static_cast<std::size_t>(block), 0.0);
        for (Slot& slot : slots) {
            slot.samples.assign(static_cast<std::size_t>(block), 0.0);
            engine.prepare(slot.spectrum);
        }
        tracks.reserve(s.tracks);
        for (std::size_t t = 0; t < s.tracks; ++t) {
            tracks.emplace_back(s.sample_rate);
            tracks.back().window.assign(static_cast<std::size_t>(block + 2 * max_lag), 0.0);
            engine.prepare(tracks.back().sum);
        }
    }

    // Completes the reference block being filled (zeros after its frames), unless a track
    // still needs the block it would replace.
    bool complete_block() {
        const std::int64_t k = blocks;
        for (const TrackState& track : tracks)
            if (!track.stopped && track.next_block <= k - 2)
                return false;
        Slot& slot = slots[k % 2];
        std::fill(filling.begin() + static_cast<long>(filled), filling.end(), 0.0);
        std::swap(slot.samples, filling);
        slot.index = k;
        slot.frames = static_cast<std::int64_t>(filled);
        slot.start = frames - slot.frames;
        workers[0]->engine.transform(slot.samples.data(), slot.spectrum);
        ++blocks;
        measured += slot.frames;
        filled = 0;
        if (setup.progress)
            setup.progress(measured);
        return true;
    }

    // Sums the track's full window against its reference block when that is complete; false
    // while it is not.
    bool sum_window(TrackState& track, Worker& worker) {
        const std::int64_t k = track.next_block;
        if (blocks <= k)
            return false;
        const Slot& slot = slots[k % 2];
        const std::int64_t own = std::min(slot.frames, track.limit - slot.start);
        if (own == slot.frames) {
            worker.engine.add(slot.spectrum, track.window.data(), track.sum);
        } else if (own > 0) {
            // The track's range ends inside this block: the reference only up to there.
            std::copy(slot.samples.begin(), slot.samples.end(), worker.shortened.begin());
            std::fill(worker.shortened.begin() + own, worker.shortened.end(), 0.0);
            worker.engine.transform(worker.shortened.data(), worker.shortened_spectrum);
            worker.engine.add(worker.shortened_spectrum, track.window.data(), track.sum);
        }
        track.stopped = track.limit <= slot.start + slot.frames;
        std::copy(track.window.begin() + block, track.window.end(), track.window.begin());
        track.filled = 2 * static_cast<std::size_t>(max_lag);
        ++track.next_block;
        return true;
    }

    // Sums what the track has of the reference's blocks before `until`, zeros after its
    // frames.
    void flush(TrackState& track, std::int64_t until) {
        while (!track.stopped && track.next_block < until) {
            std::fill(track.window.begin() + static_cast<long>(track.filled), track.window.end(),
                      0.0);
            track.filled = track.window.size();
            sum_window(track, *workers[0]);
        }
    }

    MeasurementSetup setup;
    TovrinReach reach;
    std::vector<std::unique_ptr<Worker>> workers;
    int block = 0, max_lag = 0;
    std::vector<TrackState> tracks;
    // The reference: the block being filled and the last two completed.
    std::vector<double> filling;
    std::size_t filled = 0;
    Slot slots[2];
    bool reference_ended = false;
    std::int64_t blocks = 0;   // completed
    std::int64_t frames = 0;   // pushed
    std::int64_t measured = 0; // in completed blocks
    Envelope envelope;
    StartOffset start_offset;
};

Measurement::Measurement() = default;
Measurement::~Measurement() = default;

SetupResult Measurement::configure(const MeasurementSetup& setup) noexcept {
    const double rate = setup.sample_rate;
    if (!(rate >= kLowestRate && rate <= kHighestRate))
        return SetupResult::bad_rate;
    if (setup.max_lag < 1 || setup.max_lag > std::ceil(kLongestSearchSeconds * rate))
        return SetupResult::bad_max_lag;
    if (setup.tracks < 1 || setup.workers < 1)
        return SetupResult::bad_count;
    try {
        state_ = std::make_unique<State>(setup);
    } catch (...) { // std::bad_alloc, or a progress callback that cannot be copied
        return SetupResult::out_of_memory;
    }
    return SetupResult::ok;
}

int Measurement::lead_frames() const noexcept {
    return state_ ? state_->max_lag : 0;
}

int Measurement::block_frames() const noexcept {
    return state_ ? state_->block : 0;
}

std::int64_t Measurement::add_reference(const double* samples, std::int64_t frames) noexcept {
    if (!state_ || !samples || frames <= 0 || state_->reference_ended)
        return 0;
    State& s = *state_;
    std::int64_t taken = 0;
    for (;;) {
        if (s.filled == s.filling.size() && !s.complete_block())
            break;
        if (taken == frames)
            break;
        const std::int64_t n =
            take(samples + taken, frames - taken, s.filling, s.filled, s.envelope);
        s.frames += n;
        taken += n;
    }
    return taken;
}

void Measurement::end_reference_segment() noexcept {
    if (!state_ || state_->reference_ended)
        return;
    State& s = *state_;
    if (s.filled > 0) {
        // Room for the last block: every track sums what it has of the ones before.
        for (TrackState& track : s.tracks)
            s.flush(track, s.blocks - 1);
        s.complete_block();
    }
    s.reference_ended = true;
}

std::int64_t Measurement::wanted(std::size_t track) const noexcept {
    if (!state_ || track >= state_->tracks.size())
        return 0;
    const TrackState& t = state_->tracks[track];
    return t.stopped ? 0 : static_cast<std::int64_t>(t.window.size() - t.filled);
}

std::int64_t Measurement::add_track(std::size_t track, std::size_t worker, const double* samples,
                                    std::int64_t frames) noexcept {
    if (!state_ || track >= state_->tracks.size() || worker >= state_->workers.size() || !samples ||
        frames <= 0)
        return 0;
    State& s = *state_;
    TrackState& t = s.tracks[track];
    std::int64_t taken = 0;
    for (;;) {
        if (t.stopped)
            return frames;
        if (t.filled == t.window.size() && !s.sum_window(t, *s.workers[worker]))
            break;
        if (taken == frames)
            break;
        taken += take(samples + taken, frames - taken, t.window, t.filled, t.envelope);
    }
    return taken;
}

void Measurement::limit_track(std::size_t track, std::int64_t reference_frame) noexcept {
    if (state_ && track < state_->tracks.size())
        state_->tracks[track].limit = reference_frame;
}

void Measurement::end_segment() noexcept {
    if (!state_)
        return;
    State& s = *state_;
    end_reference_segment();
    for (TrackState& track : s.tracks) {
        s.flush(track, s.blocks);
        track.filled = 0;
        track.next_block = s.blocks;
    }
    s.reference_ended = false;
}

Result Measurement::result(std::size_t track) noexcept {
    Result r;
    if (!state_ || track >= state_->tracks.size())
        return r;
    State& s = *state_;
    TrackState& t = s.tracks[track];
    const GccPhatPeak peak = s.workers[0]->engine.peak(t.sum);
    r.verdict = verdict_of(peak, s.reach);
    r.confidence = confidence_of(peak);
    r.lag = peak.lag;
    r.fine_lag = peak.fine_lag;
    r.inverted = peak.inverted;
    r.ratio = peak.confidence;
    if (r.verdict == Verdict::none) {
        const auto offset =
            s.start_offset.find(s.envelope, t.envelope, s.max_lag, s.max_lag / s.setup.sample_rate);
        r.has_start_offset = offset.has_value();
        r.start_offset = offset.value_or(0.0);
    }
    return r;
}

} // namespace tovrin_align
