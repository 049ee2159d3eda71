// Measuring tracks against a reference: the files read block by block in step and pushed into
// the alignment engine, the reference once per block, each track on one of the cores.
#include "commands/align.h"

#include "console/progress_bar.h"
#include "fx/number_text.h"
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
using tovrin_align::kHighestRate;
using tovrin_align::kLowestRate;

std::string fixed(double value, int decimals) {
    return fxparams::format_fixed(value, decimals);
}

std::string seconds_text(std::int64_t frames, double rate) {
    return fixed(static_cast<double>(frames) / rate, 3) + " s";
}

// A time as typed, whatever its size ("2.5", "1e+300").
std::string typed_seconds(double seconds) {
    // The classic locale keeps the decimal point a '.', and default formatting keeps a huge value
    // like 1e+300 short instead of hundreds of digits.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << seconds << " s";
    return text.str();
}

// An empty path gives the bare fallback word; a path is put in double quotes for messages.
std::string label(const std::string& path, const char* fallback) {
    return path.empty() ? fallback : "\"" + path + "\"";
}

// One channel (or the mix of all) of a reader as a mono stream; zeros after its end.
class MonoStream {
public:
    // MonoStream reads interleaved frames in chunks of at most kChunk and writes one double per
    // frame: the 1-based channel, or the average of all channels for channel 0. Once the reader
    // returns no frames it is marked ended and every later read gives zeros, so callers may ask
    // for more frames than the file holds.
    MonoStream(AudioReader& reader, int channel)
        : reader_(reader), channels_(reader.format().channels), channel_(channel) {}

    void read(double* mono, std::int64_t frames) {
        while (frames > 0) {
            const std::int64_t want = std::min<std::int64_t>(frames, kChunk);
            // The buffer holds want frames of every channel, resized for each chunk.
            interleaved_.resize(static_cast<size_t>(want * channels_));
            const std::int64_t got = ended_ ? 0 : reader_.read(interleaved_.data(), want);
            // A short or failed read at the end fills the rest of the request with zeros rather
            // than leaving it unwritten.
            if (got <= 0) {
                ended_ = true;
                std::fill(mono, mono + frames, 0.0);
                return;
            }
            for (std::int64_t f = 0; f < got; ++f) {
                const double* frame = interleaved_.data() + f * channels_;
                double v = 0.0;
                if (channel_ > 0) {
                    // Indexing by channel_ - 1 relies on measure_alignments having refused a
                    // channel above the file's count before a stream is made.
                    v = frame[channel_ - 1];
                } else {
                    for (int c = 0; c < channels_; ++c)
                        v += frame[c];
                    // Averaging keeps the mix in the channels' range: stereo samples 0.5 and -0.3
                    // give 0.1.
                    v /= channels_;
                }
                mono[f] = v; // the engine takes a damaged sample as silence
            }
            mono += got;
            frames -= got;
        }
    }

    // Skipping reads and discards chunk by chunk; skipping past the end only marks the stream
    // ended.
    void skip(std::int64_t frames) {
        std::vector<double> discard(static_cast<size_t>(std::min<std::int64_t>(frames, kChunk)));
        while (frames > 0) {
            const std::int64_t n = std::min<std::int64_t>(frames, kChunk);
            read(discard.data(), n);
            frames -= n;
        }
    }

private:
    // The chunk size bounds the interleaved buffer to kChunk frames of all channels.
    static constexpr std::int64_t kChunk = 8192;
    AudioReader& reader_;
    int channels_;
    int channel_;
    bool ended_ = false;
    std::vector<double> interleaved_;
};

// A track being read: its stream and where its range ends.
struct TrackState {
    TrackState(AudioReader& reader, int channel) : stream(reader, channel) {}
    size_t index = 0;     // in the results
    std::int64_t end = 0; // frames after `from` that belong to its range
    MonoStream stream;
    std::int64_t leading_zeros = 0; // before its first frame, still to push
};
} // namespace

// The return after each switch covers any value the cases do not name.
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
    // Each result starts with the default error verdict and an empty message, and results[i]
    // always belongs to tracks[i].
    results.assign(tracks.size(), {});
    const AudioFormat& format = reference.format();
    const double rate = format.sample_rate;
    std::vector<size_t> candidates;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const double track_rate = tracks[i].reader->format().sample_rate;
        // Rates must match exactly; a mismatched track keeps the error verdict with this message
        // and is not measured.
        if (track_rate != rate)
            results[i].message = reference_name + " is at " + fixed(rate, 0) + " Hz and " +
                                 tracks[i].name + " at " + fixed(track_rate, 0) +
                                 " Hz: convert one to the other's rate first";
        else
            candidates.push_back(i);
    }
    // With no track at the reference's rate the reference is never checked and the call succeeds,
    // every result holding its own error.
    if (candidates.empty())
        return true;
    // Written as a negation so that a NaN rate is refused as well.
    if (!(rate >= kLowestRate && rate <= kHighestRate)) {
        error = reference_name + " has a sample rate of " + fixed(rate, 0) +
                " Hz; align works from " + fixed(kLowestRate, 0) + " to " + fixed(kHighestRate, 0) +
                " Hz";
        return false;
    }
    // Channel 0 means the mix and always passes; the same check is repeated per track below.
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
        // The range ends at the shorter of the reference and this track, so each track can have a
        // different end.
        const std::int64_t shorter = std::min(reference.frames(), track.frames());
        const double end_seconds = static_cast<double>(shorter) / rate;
        const double to_seconds = options.to ? *options.to : end_seconds;
        const std::int64_t from = std::llround(std::clamp(options.from, 0.0, end_seconds) * rate);
        const std::int64_t to = std::llround(std::clamp(to_seconds, 0.0, end_seconds) * rate);
        // Refused are a negative or NaN from, a to more than half a frame past the end (a rounding
        // allowance), and an empty range: with from 2 s and to 1 s at 48000 Hz, from 96000 is not
        // below to 48000.
        if (!(options.from >= 0.0) || !(to_seconds <= end_seconds + 0.5 / rate) || from >= to) {
            result.message = "the range " + typed_seconds(options.from) + " to " +
                             typed_seconds(to_seconds) + " lies outside the files (" +
                             reference_name + " " + seconds_text(reference.frames(), rate) + ", " +
                             tracks[i].name + " " + seconds_text(track.frames(), rate) + ")";
            continue;
        }
        auto state = std::make_unique<TrackState>(track, options.channel);
        state->index = i;
        // end counts frames after from_frame up to this track's to.
        state->end = to - from_frame;
        // The reference is read for the longest range; shorter tracks are cut off through
        // limit_track.
        longest = std::max(longest, state->end);
        states.push_back(std::move(state));
    }
    if (states.empty())
        return true;

    // hardware_concurrency may report 0, so at least one core is assumed, and never more threads
    // than tracks.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t thread_count = std::min<size_t>(cores, states.size());
    ProgressBar progress(options.progress, longest);
    tovrin_align::MeasurementSetup setup;
    setup.sample_rate = rate;
    // The search in frames is max_lag_ms * rate / 1000, at least 1: 100 ms at 48000 Hz gives 4800.
    setup.max_lag = std::max(1, static_cast<int>(std::lround(options.max_lag_ms * rate / 1e3)));
    setup.tracks = states.size();
    setup.workers = thread_count;
    // The callback holds progress by reference; progress is declared before measurement so it
    // outlives it.
    setup.progress = [&progress](std::int64_t frames) { progress.update(frames); };
    tovrin_align::Measurement measurement;
    // A setup the engine refuses is reported as a search range it cannot cover.
    if (measurement.configure(setup) != tovrin_align::SetupResult::ok) {
        error =
            "cannot search " + fixed(options.max_lag_ms, 1) + " ms either way in " + reference_name;
        return false;
    }
    const int block = measurement.block_frames();
    const int margin = measurement.lead_frames();

    // The reference block by block from `from`; each track from max_lag frames before it, as
    // far ahead, zeros before its start.
    MonoStream reference_stream(reference, options.channel);
    reference_stream.skip(from_frame);
    std::vector<double> reference_block(static_cast<size_t>(block));
    // Each track starts lead_frames before from_frame; with from_frame 0 and a lead of 4800 the
    // track is not skipped and begins with 4800 zeros.
    const std::int64_t track_start = from_frame - margin;
    for (size_t s = 0; s < states.size(); ++s) {
        TrackState& state = *states[s];
        // The engine learns where each track's range ends before any frame is pushed.
        measurement.limit_track(s, state.end);
        state.stream.skip(std::max<std::int64_t>(0, track_start));
        state.leading_zeros = std::max<std::int64_t>(0, -track_start);
    }
    // Room for what one thread reads of a track at a time.
    std::vector<std::vector<double>> track_frames(
        thread_count, std::vector<double>(static_cast<size_t>(block + 2 * margin)));

    // One round per reference block: each track read and pushed by whichever thread is free.
    const auto push_track = [&](size_t t, size_t s) {
        // t picks the calling thread's own buffer, so pushes running at the same time never share
        // one.
        TrackState& state = *states[s];
        const std::int64_t wanted = measurement.wanted(s);
        // A round in which the engine wants nothing of this track does no reading.
        if (wanted == 0)
            return;
        double* frames = track_frames[t].data();
        // Leading zeros are used up first: with 4800 left and 7000 wanted, 4800 zeros are written
        // and 2200 frames read from the file.
        const std::int64_t zeros = std::min(wanted, state.leading_zeros);
        std::fill(frames, frames + zeros, 0.0);
        state.leading_zeros -= zeros;
        state.stream.read(frames + zeros, wanted - zeros);
        measurement.add_track(s, t, frames, wanted);
    };
    // With a single thread no pool is made and every track is pushed inline with buffer 0.
    std::optional<RoundPool> pool;
    if (thread_count > 1)
        pool.emplace(thread_count - 1, states.size(), push_track);

    // The reference goes in block-sized pieces up to longest; with longest 10000 and block 4096
    // the pieces are 4096, 4096 and 1808.
    for (std::int64_t done = 0; done < longest;) {
        const std::int64_t frames = std::min<std::int64_t>(block, longest - done);
        reference_stream.read(reference_block.data(), frames);
        measurement.add_reference(reference_block.data(), frames);
        done += frames;
        // The reference segment is ended right after its last block, before that round's track
        // frames are pushed.
        if (done == longest)
            measurement.end_reference_segment();
        if (pool) {
            pool->run_round();
        } else {
            for (size_t s = 0; s < states.size(); ++s)
                push_track(0, s);
        }
    }
    // The pool is released before the engine's segment is ended and results are read.
    pool.reset();
    measurement.end_segment();

    for (size_t s = 0; s < states.size(); ++s) {
        // Results are read in states order and written back to each track's original position
        // through index.
        const tovrin_align::Result measured = measurement.result(s);
        TrackAlignment& result = results[states[s]->index];
        Alignment& a = result.alignment;
        const std::string& name = tracks[states[s]->index].name;
        a.lag = measured.lag;
        a.fine_lag = measured.fine_lag;
        a.inverted = measured.inverted;
        a.ratio = measured.ratio;
        a.confidence = measured.confidence;
        result.verdict = measured.verdict;
        if (result.verdict == Verdict::none) {
            result.message = "no common sound found between " + reference_name + " and " + name +
                             " from " + seconds_text(from_frame, rate) + " to " +
                             seconds_text(from_frame + states[s]->end, rate);
            // A positive start_offset is reported as the track's sound coming later, a negative
            // one as earlier.
            if (measured.has_start_offset)
                result.message += ", but its sound seems to come " +
                                  fixed(std::fabs(measured.start_offset), 1) + " s " +
                                  (measured.start_offset > 0 ? "later" : "earlier") +
                                  ": do the files start at different times?";
        } else if (result.verdict == Verdict::beyond) {
            // A lag of 720 frames at 48000 Hz reads "15.0 ms late".
            result.message = name + " is " + fixed(std::fabs(a.lag * 1000.0 / rate), 1) + " ms " +
                             (a.lag > 0 ? "late" : "early") + ": beyond Tovrin's ±11 ms";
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
    // The alignment is copied before the verdict check, so a caller still sees the measured lag of
    // a track beyond reach.
    result = results[0].alignment;
    if (results[0].verdict == Verdict::clear || results[0].verdict == Verdict::weak)
        return true;
    error = results[0].message;
    return false;
}

} // namespace tovrin_host
