// Measuring tracks against a reference: the files read block by block in step, the reference
// transformed once per block, each track's cross-spectrum summed on one of the cores.
#include "commands/align.h"

#include "align_settings.h"
#include "console/progress_bar.h"
#include "fx/number_text.h"
#include "gcc_phat.h"
#include "system/round_pool.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

namespace tovrin_host {

namespace {
// Frames on either side of the peak that belong to it (its skirt when the sound is
// band-limited or the lag falls between frames), as seconds.
constexpr double kPeakGuardSeconds = 0.0005;
// Sample rates measured (Hz); beyond them the search would grow without bound.
constexpr double kLowestRate = 8000.0, kHighestRate = 768000.0;

std::string fixed(double value, int decimals) {
    return fxparams::format_fixed(value, decimals);
}

std::string seconds_text(std::int64_t frames, double rate) {
    return fixed(static_cast<double>(frames) / rate, 3) + " s";
}

// A time as typed, whatever its size ("2.5", "1e+300").
std::string typed_seconds(double seconds) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << seconds << " s";
    return text.str();
}

std::string label(const std::string& path, const char* fallback) {
    return path.empty() ? fallback : "\"" + path + "\"";
}

// One channel (or the mix of all) of a reader as a mono stream; zeros after its end.
class MonoStream {
public:
    MonoStream(AudioReader& reader, int channel)
        : reader_(reader), channels_(reader.format().channels), channel_(channel) {}

    void read(double* mono, std::int64_t frames) {
        while (frames > 0) {
            const std::int64_t want = std::min<std::int64_t>(frames, kChunk);
            interleaved_.resize(static_cast<size_t>(want * channels_));
            const std::int64_t got = ended_ ? 0 : reader_.read(interleaved_.data(), want);
            if (got <= 0) {
                ended_ = true;
                std::fill(mono, mono + frames, 0.0);
                return;
            }
            for (std::int64_t f = 0; f < got; ++f) {
                const double* frame = interleaved_.data() + f * channels_;
                double v = 0.0;
                if (channel_ > 0) {
                    v = frame[channel_ - 1];
                } else {
                    for (int c = 0; c < channels_; ++c)
                        v += frame[c];
                    v /= channels_;
                }
                // A damaged sample would spoil the whole spectrum: it counts as silence.
                mono[f] = std::isfinite(v) ? v : 0.0;
            }
            mono += got;
            frames -= got;
        }
    }

    void skip(std::int64_t frames) {
        std::vector<double> discard(static_cast<size_t>(std::min<std::int64_t>(frames, kChunk)));
        while (frames > 0) {
            const std::int64_t n = std::min<std::int64_t>(frames, kChunk);
            read(discard.data(), n);
            frames -= n;
        }
    }

private:
    static constexpr std::int64_t kChunk = 8192;
    AudioReader& reader_;
    int channels_;
    int channel_;
    bool ended_ = false;
    std::vector<double> interleaved_;
};

// The loudness of a stream's first minute in 10 ms steps, to tell files that start seconds
// apart: small and bounded whatever the files' length.
class Envelope {
public:
    static constexpr double kStepSeconds = 0.01, kSeconds = 60.0;
    explicit Envelope(double rate)
        : step_(std::max(1L, std::lround(rate * kStepSeconds))),
          limit_(static_cast<size_t>(kSeconds / kStepSeconds)) {
        values_.reserve(limit_);
    }
    void add(const double* samples, std::int64_t frames) {
        for (std::int64_t i = 0; i < frames && values_.size() < limit_; ++i) {
            energy_ += samples[i] * samples[i];
            if (++count_ == step_) {
                values_.push_back(std::sqrt(energy_ / static_cast<double>(step_)));
                energy_ = 0.0;
                count_ = 0;
            }
        }
    }
    long step() const { return step_; }
    const std::vector<double>& values() const { return values_; }

private:
    long step_;
    size_t limit_;
    std::vector<double> values_;
    double energy_ = 0.0;
    long count_ = 0;
};

// How much later (seconds) the track's loudness follows the reference's, when it does so
// clearly and by more than the search reached; else nothing.
std::optional<double> start_offset(const Envelope& reference, const Envelope& track,
                                   std::int64_t track_lead_frames, double searched_seconds) {
    constexpr double kReachSeconds = Envelope::kSeconds / 2;
    const long step = reference.step();
    const int max_lag = static_cast<int>(kReachSeconds / Envelope::kStepSeconds);
    GccPhat estimator(max_lag, 10);
    const size_t block = static_cast<size_t>(estimator.block_frames());
    // The track's envelope begins track_lead_frames before the reference's.
    const long lead = static_cast<long>(track_lead_frames / step);
    std::vector<double> reference_block(block, 0.0), track_window(block + 2 * max_lag, 0.0);
    std::copy_n(reference.values().begin(), std::min(block, reference.values().size()),
                reference_block.begin());
    for (size_t i = 0; i < track.values().size(); ++i) {
        const long at = static_cast<long>(i) + max_lag - lead;
        if (at >= 0 && at < static_cast<long>(track_window.size()))
            track_window[static_cast<size_t>(at)] = track.values()[i];
    }
    GccPhat::ReferenceBlock spectrum;
    GccPhat::Sum sum;
    estimator.transform(reference_block.data(), spectrum);
    estimator.add(spectrum, track_window.data(), sum);
    const GccPhatPeak peak = estimator.peak(sum);
    const double seconds = peak.lag * Envelope::kStepSeconds;
    if (!peak.found || peak.at_edge || confidence_for(peak.confidence) != Confidence::clear ||
        std::fabs(seconds) <= searched_seconds)
        return std::nullopt;
    return seconds;
}

// A track being measured: its stream, the window of it around the current reference block,
// and what it has summed. Only the thread it is given to touches it during a block.
struct TrackState {
    TrackState(AudioReader& reader, int channel, double rate)
        : stream(reader, channel), envelope(rate) {}
    size_t index = 0;     // in the results
    std::int64_t end = 0; // frames after `from` that belong to its range
    MonoStream stream;
    Envelope envelope; // from max_lag frames before `from` on
    std::vector<double> window;
    GccPhat::Sum sum;
};

// What one thread needs of its own: an engine and room for a shortened reference block.
struct Worker {
    Worker(int max_lag, int guard) : engine(max_lag, guard) {}
    GccPhat engine;
    std::vector<double> shortened;
    GccPhat::ReferenceBlock shortened_spectrum;
};
} // namespace

Confidence confidence_for(double ratio) {
    if (ratio >= 4.0)
        return Confidence::clear;
    if (ratio >= 2.0)
        return Confidence::weak;
    return Confidence::none;
}

const char* confidence_word(Confidence confidence) {
    switch (confidence) {
    case Confidence::clear:
        return "clear";
    case Confidence::weak:
        return "weak";
    case Confidence::none:
        break;
    }
    return "none";
}

const char* verdict_word(Verdict verdict) {
    switch (verdict) {
    case Verdict::clear:
        return "clear";
    case Verdict::weak:
        return "weak";
    case Verdict::none:
        return "none";
    case Verdict::beyond:
        return "beyond";
    case Verdict::error:
        break;
    }
    return "error";
}

bool measure_alignments(AudioReader& reference, const std::string& reference_name,
                        const std::vector<NamedTrack>& tracks, const AlignOptions& options,
                        std::vector<TrackAlignment>& results, std::string& error) {
    results.assign(tracks.size(), {});
    const AudioFormat& format = reference.format();
    const double rate = format.sample_rate;
    std::vector<size_t> candidates;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const double track_rate = tracks[i].reader->format().sample_rate;
        if (track_rate != rate)
            results[i].message = reference_name + " is at " + fixed(rate, 0) + " Hz and " +
                                 tracks[i].name + " at " + fixed(track_rate, 0) +
                                 " Hz: convert one to the other's rate first";
        else
            candidates.push_back(i);
    }
    if (candidates.empty())
        return true;
    if (!(rate >= kLowestRate && rate <= kHighestRate)) {
        error = reference_name + " has a sample rate of " + fixed(rate, 0) +
                " Hz; align works from " + fixed(kLowestRate, 0) + " to " + fixed(kHighestRate, 0) +
                " Hz";
        return false;
    }
    if (options.channel > format.channels) {
        error = reference_name + " has no channel " + std::to_string(options.channel) +
                " (it has " + std::to_string(format.channels) + ")";
        return false;
    }

    // Each track's range, checked in seconds before it becomes frames, so that no time
    // overflows: from `from` to the end of the shorter of it and the reference, or `to`.
    const std::int64_t from_frame = std::llround(std::max(options.from, 0.0) * rate);
    std::vector<std::unique_ptr<TrackState>> states;
    std::int64_t longest = 0;
    for (const size_t i : candidates) {
        AudioReader& track = *tracks[i].reader;
        TrackAlignment& result = results[i];
        result.alignment.sample_rate = rate;
        const int channels = track.format().channels;
        if (options.channel > channels) {
            result.message = tracks[i].name + " has no channel " + std::to_string(options.channel) +
                             " (it has " + std::to_string(channels) + ")";
            continue;
        }
        const std::int64_t shorter = std::min(reference.frames(), track.frames());
        const double end_seconds = static_cast<double>(shorter) / rate;
        const double to_seconds = options.to ? *options.to : end_seconds;
        const std::int64_t from = std::llround(std::clamp(options.from, 0.0, end_seconds) * rate);
        const std::int64_t to = std::llround(std::clamp(to_seconds, 0.0, end_seconds) * rate);
        if (!(options.from >= 0.0) || !(to_seconds <= end_seconds + 0.5 / rate) || from >= to) {
            result.message = "the range " + typed_seconds(options.from) + " to " +
                             typed_seconds(to_seconds) + " lies outside the files (" +
                             reference_name + " " + seconds_text(reference.frames(), rate) + ", " +
                             tracks[i].name + " " + seconds_text(track.frames(), rate) + ")";
            continue;
        }
        auto state = std::make_unique<TrackState>(track, options.channel, rate);
        state->index = i;
        state->end = to - from_frame;
        longest = std::max(longest, state->end);
        states.push_back(std::move(state));
    }
    if (states.empty())
        return true;

    const int max_lag = std::max(1, static_cast<int>(std::lround(options.max_lag_ms * rate / 1e3)));
    const int guard = static_cast<int>(std::lround(kPeakGuardSeconds * rate));
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t thread_count = std::min<size_t>(cores, states.size());
    std::vector<std::unique_ptr<Worker>> workers;
    for (size_t t = 0; t < thread_count; ++t)
        workers.push_back(std::make_unique<Worker>(max_lag, guard));
    const int block = workers[0]->engine.block_frames();
    const int margin = workers[0]->engine.max_lag();

    // The reference block by block from `from`; each track around each block, max_lag frames
    // either side, zeros before its start.
    MonoStream reference_stream(reference, options.channel);
    reference_stream.skip(from_frame);
    std::vector<double> reference_block(static_cast<size_t>(block));
    GccPhat::ReferenceBlock reference_spectrum;
    Envelope reference_envelope(rate);
    const std::int64_t track_start = from_frame - margin;
    const std::int64_t leading_zeros = std::max<std::int64_t>(0, -track_start);
    for (auto& state : states) {
        state->window.assign(static_cast<size_t>(block + 2 * margin), 0.0);
        state->stream.skip(std::max<std::int64_t>(0, track_start));
        state->stream.read(state->window.data() + leading_zeros,
                           static_cast<std::int64_t>(state->window.size()) - leading_zeros);
        state->envelope.add(state->window.data(), static_cast<std::int64_t>(state->window.size()));
    }

    // One round per reference block: each track read and summed by whichever thread is free.
    std::int64_t done = 0, frames = 0;
    const auto sum_track = [&](size_t t, size_t s) {
        Worker& worker = *workers[t];
        TrackState& state = *states[s];
        if (done >= state.end)
            return;
        if (done > 0) {
            std::copy(state.window.begin() + block, state.window.end(), state.window.begin());
            state.stream.read(state.window.data() + 2 * margin, block);
            state.envelope.add(state.window.data() + 2 * margin, block);
        }
        const std::int64_t own = std::min<std::int64_t>(block, state.end - done);
        if (own == frames) {
            worker.engine.add(reference_spectrum, state.window.data(), state.sum);
            return;
        }
        // The track's range ends inside this block: the reference only up to there.
        worker.shortened.assign(reference_block.begin(), reference_block.end());
        std::fill(worker.shortened.begin() + own, worker.shortened.end(), 0.0);
        worker.engine.transform(worker.shortened.data(), worker.shortened_spectrum);
        worker.engine.add(worker.shortened_spectrum, state.window.data(), state.sum);
    };
    std::optional<RoundPool> pool;
    if (thread_count > 1)
        pool.emplace(thread_count - 1, states.size(), sum_track);

    ProgressBar progress(options.progress, longest);
    for (; done < longest; done += frames) {
        frames = std::min<std::int64_t>(block, longest - done);
        reference_stream.read(reference_block.data(), frames);
        reference_envelope.add(reference_block.data(), frames);
        std::fill(reference_block.begin() + frames, reference_block.end(), 0.0);
        workers[0]->engine.transform(reference_block.data(), reference_spectrum);
        if (pool) {
            pool->run_round();
        } else {
            for (size_t s = 0; s < states.size(); ++s)
                sum_track(0, s);
        }
        progress.update(done + frames);
    }
    pool.reset();

    const TovrinReach reach = tovrin_reach(rate);
    for (auto& state : states) {
        const GccPhatPeak peak = workers[0]->engine.peak(state->sum);
        TrackAlignment& result = results[state->index];
        Alignment& a = result.alignment;
        const std::string& name = tracks[state->index].name;
        a.lag = peak.lag;
        a.fine_lag = peak.fine_lag;
        a.inverted = peak.inverted;
        a.ratio = peak.confidence;
        a.confidence =
            peak.found && !peak.at_edge ? confidence_for(peak.confidence) : Confidence::none;
        if (a.confidence == Confidence::none) {
            result.verdict = Verdict::none;
            result.message = "no common sound found between " + reference_name + " and " + name +
                             " from " + seconds_text(from_frame, rate) + " to " +
                             seconds_text(from_frame + state->end, rate);
            const auto offset = start_offset(reference_envelope, state->envelope, margin,
                                             options.max_lag_ms / 1000.0);
            if (offset)
                result.message += ", but its sound seems to come " + fixed(std::fabs(*offset), 1) +
                                  " s " + (*offset > 0 ? "later" : "earlier") +
                                  ": do the files start at different times?";
        } else if (-a.lag < reach.earliest || -a.lag > reach.latest) {
            result.verdict = Verdict::beyond;
            result.message = name + " is " + fixed(std::fabs(a.lag * 1000.0 / rate), 1) + " ms " +
                             (a.lag > 0 ? "late" : "early") + ": beyond Tovrin's ±11 ms";
        } else {
            result.verdict = a.confidence == Confidence::clear ? Verdict::clear : Verdict::weak;
        }
    }
    return true;
}

bool measure_alignment(AudioReader& reference, AudioReader& track, const AlignOptions& options,
                       Alignment& result, std::string& error) {
    const std::vector<NamedTrack> tracks = {
        {&track, label(options.tracks.empty() ? "" : options.tracks[0], "TRACK")}};
    std::vector<TrackAlignment> results;
    if (!measure_alignments(reference, label(options.reference, "REFERENCE"), tracks, options,
                            results, error))
        return false;
    result = results[0].alignment;
    if (results[0].verdict == Verdict::clear || results[0].verdict == Verdict::weak)
        return true;
    error = results[0].message;
    return false;
}

} // namespace tovrin_host
