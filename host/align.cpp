/*
 * Measures how far a track lies in time from a reference, and whether its polarity is flipped, and
 * turns that into plug-in settings. run_align opens both files and hands them to
 * measure_alignment. That function checks rates, channel and range, then streams the reference
 * block by block alongside a window of the track into a GccPhat estimator. It grades the
 * estimator's peak and checks the lag against the plug-in's reach. run_align then prints the lag,
 * polarity, confidence and the Offset, Fine Offset and Gain values, and on request saves them as a
 * preset and renders the track with them.
 */
#include "align.h"

#include "align_settings.h"
#include "executable_path.h"
#include "fx/number_text.h"
#include "gcc_phat.h"
#include "preset_command.h"
#include "progress_bar.h"
#include "render.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <locale>
#include <sstream>
#include <vector>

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

// Three decimals: 96000 frames at 48000 Hz reads "2.000 s".
std::string seconds_text(std::int64_t frames, double rate) {
    return fixed(static_cast<double>(frames) / rate, 3) + " s";
}

// A time as typed, whatever its size ("2.5", "1e+300").
std::string typed_seconds(double seconds) {
    std::ostringstream text;
    // The classic locale keeps '.' as the decimal point whatever the user's locale; default stream
    // formatting writes huge values in exponent form.
    text.imbue(std::locale::classic());
    text << seconds << " s";
    return text.str();
}

// An empty path falls back to the placeholder name; a given path is shown in double quotes.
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
            // Once the reader returns nothing, ended_ stays set, so the reader is never read again
            // and every later request gets zeros.
            const std::int64_t got = ended_ ? 0 : reader_.read(interleaved_.data(), want);
            if (got <= 0) {
                ended_ = true;
                std::fill(mono, mono + frames, 0.0);
                return;
            }
            for (std::int64_t f = 0; f < got; ++f) {
                const double* frame = interleaved_.data() + f * channels_;
                double v = 0.0;
                // channel_ counts from 1; 0 averages all channels, e.g. stereo 0.2 and 0.4 give
                // 0.3.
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
            // The reader may return fewer frames than asked; the loop continues from where this
            // pass stopped.
            mono += got;
            frames -= got;
        }
    }

    void skip(std::int64_t frames) {
        // One buffer of at most kChunk frames serves every pass, since no pass asks for more.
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

// The default bundle: ours, in the tool's folder or the one above it (the build tree).
std::string find_bundle(std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::u8path(executable_folder());
    for (const fs::path& candidate :
         {folder / "tovrin.vst3", folder.parent_path() / "tovrin.vst3"}) {
        std::error_code ec;
        // A candidate only counts if the tool's folder is known; the error_code overload reports
        // failure instead of throwing.
        if (!folder.empty() && fs::is_directory(candidate, ec))
            return candidate.u8string();
    }
    error = "no tovrin.vst3 next to tovrin-host; name the plug-in with --bundle";
    return {};
}
} // namespace

// Ratios of 4 and up are clear, 2 up to 4 weak, e.g. 3.1 is weak; anything lower, or NaN, is none.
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
        // none falls through to the return after the switch, which also covers any value outside
        // the three.
        break;
    }
    return "none";
}

bool measure_alignment(AudioReader& reference, AudioReader& track, const AlignOptions& options,
                       Alignment& result, std::string& error) {
    const std::string reference_name = label(options.reference, "REFERENCE");
    const std::string track_name = label(options.track, "TRACK");
    const AudioFormat& format = reference.format();
    const double rate = format.sample_rate;
    // Lags are counted in frames, so both files must share one rate.
    if (rate != track.format().sample_rate) {
        error = reference_name + " is at " + fixed(rate, 0) + " Hz and " + track_name + " at " +
                fixed(track.format().sample_rate, 0) + " Hz: convert one to the other's rate first";
        return false;
    }
    // Written as a negated range test, so a NaN rate fails too.
    if (!(rate >= kLowestRate && rate <= kHighestRate)) {
        error = reference_name + " has a sample rate of " + fixed(rate, 0) +
                " Hz; align works from " + fixed(kLowestRate, 0) + " to " + fixed(kHighestRate, 0) +
                " Hz";
        return false;
    }
    for (const auto* file : {&reference, &track}) {
        const int channels = file->format().channels;
        // Channel 0 means the mix and passes for any file; a numbered channel must exist in both
        // files.
        if (options.channel > channels) {
            error = (file == &reference ? reference_name : track_name) + " has no channel " +
                    std::to_string(options.channel) + " (it has " + std::to_string(channels) + ")";
            return false;
        }
    }

    // The range is checked in seconds before it becomes frames, so that no time overflows.
    const std::int64_t shorter = std::min(reference.frames(), track.frames());
    const double end_seconds = static_cast<double>(shorter) / rate;
    const double to_seconds = options.to ? *options.to : end_seconds;
    // E.g. at 48000 Hz with 10 s files, 2 s to 5 s gives frames 96000 to 240000; a typed 1e+300 is
    // clamped to 10 s before llround and rejected below.
    const std::int64_t from = std::llround(std::clamp(options.from, 0.0, end_seconds) * rate);
    const std::int64_t to = std::llround(std::clamp(to_seconds, 0.0, end_seconds) * rate);
    // Rejects a negative or NaN start, an end more than half a frame past the shorter file, and an
    // empty or reversed range; the half frame lets through a typed end that rounds to the last
    // frame.
    if (!(options.from >= 0.0) || !(to_seconds <= end_seconds + 0.5 / rate) || from >= to) {
        error = "the range " + typed_seconds(options.from) + " to " + typed_seconds(to_seconds) +
                " lies outside the files (" + reference_name + " " +
                seconds_text(reference.frames(), rate) + ", " + track_name + " " +
                seconds_text(track.frames(), rate) + ")";
        return false;
    }

    const TovrinReach reach = tovrin_reach(rate);
    // Maximum lag in frames, e.g. 20 ms at 48000 Hz gives 960; the guard of 0.5 ms is 24 frames at
    // that rate.
    GccPhat estimator(static_cast<int>(std::lround(options.max_lag_ms * rate / 1000.0)),
                      static_cast<int>(std::lround(kPeakGuardSeconds * rate)));
    const int block = estimator.block_frames();
    const int margin = estimator.max_lag();

    // The reference block by block from `from`; the track around each block, max_lag frames
    // either side, zeros before its start.
    MonoStream reference_stream(reference, options.channel);
    MonoStream track_stream(track, options.channel);
    reference_stream.skip(from);
    std::vector<double> reference_block(static_cast<size_t>(block));
    // Each window spans the track from max_lag frames before its block to max_lag frames after, so
    // every lag within ±max_lag lines up with the reference block.
    std::vector<double> track_window(static_cast<size_t>(block + 2 * margin));
    const std::int64_t track_start = from - margin;
    // When from is under margin, the window would begin before the track: from 0 with margin 960
    // gives 960 leading zeros and no skip.
    const std::int64_t leading_zeros = std::max<std::int64_t>(0, -track_start);
    track_stream.skip(std::max<std::int64_t>(0, track_start));
    std::fill(track_window.begin(), track_window.begin() + leading_zeros, 0.0);
    track_stream.read(track_window.data() + leading_zeros,
                      static_cast<std::int64_t>(track_window.size()) - leading_zeros);

    ProgressBar progress(options.progress, to - from);
    for (std::int64_t done = 0; done < to - from;) {
        const std::int64_t frames = std::min<std::int64_t>(block, to - from - done);
        reference_stream.read(reference_block.data(), frames);
        // The last block may be short; its tail is zeroed so nothing from the previous block
        // enters the estimate.
        std::fill(reference_block.begin() + frames, reference_block.end(), 0.0);
        // The first window was filled before the loop; later ones slide by one block, keeping the
        // last 2 × margin frames and reading block new ones.
        if (done > 0) {
            std::copy(track_window.begin() + block, track_window.end(), track_window.begin());
            track_stream.read(track_window.data() + 2 * margin, block);
        }
        estimator.add(reference_block.data(), track_window.data());
        done += frames;
        progress.update(done);
    }

    const GccPhatPeak peak = estimator.peak();
    result.sample_rate = rate;
    result.lag = peak.lag;
    result.fine_lag = peak.fine_lag;
    result.inverted = peak.inverted;
    result.ratio = peak.confidence;
    // A peak that is missing or at the edge of the lag search counts as no match, whatever its
    // ratio.
    result.confidence =
        peak.found && !peak.at_edge ? confidence_for(peak.confidence) : Confidence::none;
    // result is already filled, so a caller still sees the measured values when this fails.
    if (result.confidence == Confidence::none) {
        error = "no common sound found between " + reference_name + " and " + track_name +
                " from " + seconds_text(from, rate) + " to " + seconds_text(to, rate);
        return false;
    }
    // Settings are asked for a shift of -lag frames, so the reach is tested on -lag; a positive
    // lag means the track is late.
    if (-result.lag < reach.earliest || -result.lag > reach.latest) {
        error = track_name + " is " + fixed(std::fabs(result.lag * 1000.0 / rate), 1) + " ms " +
                (result.lag > 0 ? "late" : "early") + ": beyond Tovrin's ±11 ms";
        return false;
    }
    return true;
}

bool run_align(const AlignOptions& options, std::ostream& out, std::string& error) {
    auto reference = open_audio_reader(options.reference, error);
    if (!reference)
        return false;
    auto track = open_audio_reader(options.track, error);
    if (!track)
        return false;
    Alignment alignment;
    if (!measure_alignment(*reference, *track, options, alignment, error))
        return false;
    // Both readers are released once measured, before any preset or render work.
    reference.reset();
    track.reset();

    const double rate = alignment.sample_rate;
    const auto settings = tovrin_settings(rate, -alignment.lag, alignment.inverted);
    if (!settings) { // measure_alignment keeps lags within the reach
        error = "no Tovrin settings shift by " + std::to_string(-alignment.lag) + " frames";
        return false;
    }
    const char* direction = alignment.lag > 0 ? "late" : alignment.lag < 0 ? "early" : "in time";
    out << "lag: " << (alignment.lag > 0 ? "+" : "") << alignment.lag << " samples ("
        << fixed(alignment.lag * 1000.0 / rate, 3) << " ms): TRACK is " << direction << "\n"
        << "sub-sample estimate: " << fixed(alignment.fine_lag, 2) << " samples\n"
        << "polarity: " << (alignment.inverted ? "inverted" : "same") << "\n"
        << "confidence: " << fixed(alignment.ratio, 1) << " ("
        << confidence_word(alignment.confidence) << ")\n"
        << "settings: --set Offset=" << settings->offset
        << " --set \"Fine Offset\"=" << settings->fine << " --set Gain=" << settings->gain << "\n";
    if (alignment.confidence == Confidence::weak)
        out << "note: the match is weak; check the result by ear\n";

    // With no preset or render requested, the report is all that is needed and no bundle is looked
    // up.
    if (options.render_output.empty() && options.save_preset.empty())
        return true;
    // An explicit --bundle wins; otherwise find_bundle searches and sets error when it finds none.
    const std::string bundle = options.bundle.empty() ? find_bundle(error) : options.bundle;
    if (bundle.empty())
        return false;
    // The same three values printed above go to both the preset and the render.
    const std::vector<ParameterSetting> typed = {
        {"Offset", settings->offset}, {"Fine Offset", settings->fine}, {"Gain", settings->gain}};
    // The preset is written before rendering, so a failed render still leaves it saved.
    if (!options.save_preset.empty() &&
        !make_preset({bundle, options.save_preset, "", typed}, out, error))
        return false;
    if (options.render_output.empty())
        return true;
    RenderOptions render_options;
    render_options.bundle = bundle;
    // The track file is the render input, processed with the measured settings.
    render_options.input = options.track;
    render_options.output = options.render_output;
    render_options.settings = typed;
    render_options.progress = options.progress;
    RenderResult rendered;
    if (!render(render_options, out, rendered, error))
        return false;
    out << "rendered: " << options.render_output << "\n";
    return true;
}

} // namespace tovrin_host
