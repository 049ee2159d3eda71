// The measurement on synthetic recordings, one table: noise, speech, a voice without top end,
// a band's mix, and a bass DI against its amp; shifted both ways and beyond reach,
// attenuated, low-passed (zero-phase, causal and brick-wall), inverted, in a room, buried in
// noise, at 44.1 to 192 kHz, mono and stereo, all as 16-bit files hold them. Where the sound
// allows, the lag is exact and the polarity the one that makes the aligned sum louder, overall
// and below 500 Hz; the confidence drops to weak or none where the common sound is buried or
// absent, and no false lag appears anywhere.
#include "align_signals.h"
#include "audio/memory_reader.h"
#include "commands/align.h"
#include "fx/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using namespace tovrin_host;
using namespace tovrin_host::testing;
using namespace tovrin::testing;

namespace {

// sound() maps each kind to a generator. bass maps to a DI-like signal that the amp path then
// colours.
enum class Sound { noise, speech, music, bass };
// What the track's path does to the sound: zero-phase or causal two-pole low-pass, a brick
// wall, or the bass's overdriven amp and cabinet (causal).
enum class Path { direct, zero_phase, causal, brick_wall, amp };
// clear and weak expect measure_alignment to succeed with that confidence. none expects failure
// with "no common sound found" and confidence none. beyond expects failure with a confidence other
// than none and the true lag still reported.
enum class Expect { clear, weak, none, beyond };

// An snr_db equal to this adds no noise; make_pair compares against it exactly.
constexpr double kNoNoise = std::numeric_limits<double>::infinity();

// One row of the synthetic table. Every field feeds make_pair except max_lag_ms and expect, which
// the test reads.
struct Case {
    const char* name;
    Sound sound;
    double rate;
    int channels;
    int lag;           // frames the track is late (negative: early)
    // A gain of 0 replaces the track with the unrelated sound `other`, played at unity gain (see
    // make_pair).
    double gain;       // the track's level; negative inverts it; 0: the track is `other`
    // path_hz is the corner frequency for the filters and is passed to bass_amp for the amp path.
    // It is ignored when the path is direct.
    Path path;         // with path_hz
    double path_hz;    //
    double source_hz;  // both recordings hold nothing above it (0: full band)
    double snr_db;     // the track's sound over added noise
    bool room;         //
    // Only a positive value overrides the AlignOptions default.
    double max_lag_ms; // 0: the default
    Expect expect;     // clear, weak, beyond: with the lag and the right polarity
    // Used only when gain is 0.
    Sound other = Sound::noise;
};

// The bass case breaks out of the switch so that every kind reaches a return.
std::vector<double> sound(Sound kind, double rate, std::int64_t frames, std::uint32_t seed) {
    switch (kind) {
    case Sound::noise:
        return white_noise(frames, seed);
    case Sound::speech:
        return speech_like(rate, frames, seed);
    case Sound::music:
        return music_like(rate, frames, seed);
    case Sound::bass:
        break;
    }
    return bass_di(rate, frames, seed);
}

struct Pair {
    std::unique_ptr<MemoryReader> reference, track;
};

// Builds 1.5 s per channel, e.g. 72000 frames at 48 kHz. Levels are set on the sound and noise
// before both signals are scaled together and quantised.
Pair make_pair(const Case& c) {
    const std::int64_t frames = static_cast<std::int64_t>(c.rate * 1.5);
    // The margin keeps every read of base inside it. For lag -485, margin is 2485 and the largest
    // index is 2485 + 71999 + 485 = 74969, below the 72000 + 4970 frames generated. For a positive
    // lag, the smallest index margin - lag is 2000.
    const std::int64_t margin = std::abs(c.lag) + 2000;
    std::vector<double> reference(static_cast<size_t>(frames * c.channels));
    std::vector<double> track(reference.size());
    for (int channel = 0; channel < c.channels; ++channel) {
        // Seeds 17, 48, ... make the channels differ from each other while every run stays
        // repeatable.
        const std::uint32_t seed = 17u + 31u * static_cast<std::uint32_t>(channel);
        std::vector<double> base = sound(c.sound, c.rate, frames + 2 * margin, seed);
        // The band limit goes on base, before the split, so both the reference and the track lose
        // the same top end.
        if (c.source_hz > 0.0)
            brick_wall(base, c.source_hz, c.rate);
        std::vector<double> mine(static_cast<size_t>(frames)), shifted(mine.size());
        for (std::int64_t n = 0; n < frames; ++n) {
            mine[static_cast<size_t>(n)] = base[static_cast<size_t>(margin + n)];
            // The track at frame n holds what the reference held at frame n - lag, so a positive
            // lag means the track is late.
            shifted[static_cast<size_t>(n)] = base[static_cast<size_t>(margin + n - c.lag)];
        }
        if (c.gain == 0.0)
            shifted = sound(c.other, c.rate, frames, seed + 7u);
        // The room goes on first, then the path's filter, then the gain and noise.
        if (c.room)
            shifted = reverberate(shifted, c.rate, 0.08, 1.0, seed + 5u);
        switch (c.path) {
        case Path::direct:
            break;
        case Path::zero_phase:
            low_pass(shifted, c.path_hz, c.rate);
            break;
        case Path::causal:
            causal_low_pass(shifted, c.path_hz, c.rate);
            break;
        case Path::brick_wall:
            brick_wall(shifted, c.path_hz, c.rate);
            break;
        case Path::amp:
            bass_amp(shifted, c.path_hz, c.rate);
            break;
        }
        // noise_level squared over 3 equals power(shifted) / 10^(snr_db/10), measured before the
        // gain. So for "noise 0 dB", whose gain is 0.5, the sound ends up about 6 dB under the
        // noise.
        const double noise_level =
            c.snr_db == kNoNoise
                ? 0.0
                : std::sqrt(3.0 * power(shifted) / std::pow(10.0, c.snr_db / 10.0));
        Noise noise(seed + 99u);
        // A gain of 0 marks an unrelated track, so that track keeps its own level instead of being
        // silenced.
        const double gain = c.gain == 0.0 ? 1.0 : c.gain;
        for (std::int64_t n = 0; n < frames; ++n)
            shifted[static_cast<size_t>(n)] =
                gain * shifted[static_cast<size_t>(n)] + noise_level * noise.next();
        // Levels as recorded: the louder file peaks at −6 dB.
        double peak = 0.0;
        for (const auto* signal : {&mine, &shifted})
            for (double v : *signal)
                peak = std::max(peak, std::fabs(v));
        for (auto* signal : {&mine, &shifted}) {
            for (double& v : *signal)
                v *= 0.5 / peak;
            // Scaling by 0.5 / peak, then quantising, gives what a 16-bit file would hold.
            quantise_16(*signal);
        }
        // Interleaved frame by frame: sample n of a channel sits at n * channels + channel.
        for (std::int64_t n = 0; n < frames; ++n) {
            reference[static_cast<size_t>(n * c.channels + channel)] = mine[static_cast<size_t>(n)];
            track[static_cast<size_t>(n * c.channels + channel)] = shifted[static_cast<size_t>(n)];
        }
    }
    return {std::make_unique<MemoryReader>(c.rate, c.channels, std::move(reference)),
            std::make_unique<MemoryReader>(c.rate, c.channels, std::move(track))};
}

// The correlation of the first channels at `lag`: positive when adding the track to the
// reference (lined up) makes the sum louder than subtracting it; only below hz when hz > 0.
double aligned_product(const MemoryReader& reference, const MemoryReader& track, int channels,
                       std::int64_t lag, double rate, double hz) {
    std::vector<double> r, t;
    for (const auto* reader : {&reference, &track}) {
        const std::vector<double>& all = reader->samples();
        std::vector<double>& mono = reader == &reference ? r : t;
        // Taking every channels-th sample from index 0 keeps the first channel only.
        for (size_t n = 0; n < all.size(); n += static_cast<size_t>(channels))
            mono.push_back(all[n]);
        // With hz > 0, both signals are band-limited, so the sign reflects the low end alone.
        if (hz > 0.0)
            brick_wall(mono, hz, rate);
    }
    double sum = 0.0;
    // The sum runs over n in the reference and n + lag in the track, within both lengths; for lag
    // 37, n = 0 meets track frame 37. Its sign tells whether adding the lined-up track reinforces
    // the reference.
    for (std::int64_t n = std::max<std::int64_t>(0, -lag);
         n < static_cast<std::int64_t>(r.size()) && n + lag < static_cast<std::int64_t>(t.size());
         ++n)
        sum += r[static_cast<size_t>(n)] * t[static_cast<size_t>(n + lag)];
    return sum;
}

using P = Path;
using E = Expect;
using S = Sound;
// Thresholds the rows set: noise is clear at -20 dB, weak at -25 and none at -30, while speech is
// weak at -15. 9600 frames at 48 kHz is 200 ms. With max_lag_ms 250 it is found and called beyond;
// with the default search it is expected as none.
const Case kCases[] = {
    // name                     sound    rate  ch  lag  gain path  Hz  source snr  room  max  expect
    {"noise 48k late", S::noise, 48000, 1, 37, 1.0, P::direct, 0, 0, kNoNoise, false, 0, E::clear},
    {"noise 48k early", S::noise, 48000, 1, -37, 1.0, P::direct, 0, 0, kNoNoise, false, 0,
     E::clear},
    {"noise 48k in time", S::noise, 48000, 1, 0, 1.0, P::direct, 0, 0, kNoNoise, false, 0,
     E::clear},
    {"noise 48k +520", S::noise, 48000, 2, 520, 1.0, P::direct, 0, 0, kNoNoise, false, 0, E::clear},
    {"noise 44.1k -485 stereo", S::noise, 44100, 2, -485, 1.0, P::direct, 0, 0, kNoNoise, false, 0,
     E::clear},
    {"noise 96k +1056", S::noise, 96000, 1, 1056, 1.0, P::direct, 0, 0, kNoNoise, false, 0,
     E::clear},
    {"noise attenuated", S::noise, 48000, 1, -211, 0.01, P::direct, 0, 0, kNoNoise, false, 0,
     E::clear},
    {"noise inverted", S::noise, 44100, 2, 129, -1.0, P::direct, 0, 0, kNoNoise, false, 0,
     E::clear},
    {"noise low-passed 1 kHz", S::noise, 48000, 1, -300, 1.0, P::zero_phase, 1000, 0, kNoNoise,
     false, 0, E::clear},
    {"noise 0 dB", S::noise, 48000, 1, 77, 0.5, P::direct, 0, 0, 0.0, false, 0, E::clear},
    {"noise -10 dB inverted", S::noise, 96000, 2, -77, -0.5, P::direct, 0, 0, -10.0, false, 0,
     E::clear},
    {"noise in a room", S::noise, 48000, 1, 250, 1.0, P::direct, 0, 0, kNoNoise, true, 0, E::clear},
    {"noise -20 dB", S::noise, 48000, 1, 77, 1.0, P::direct, 0, 0, -20.0, false, 0, E::clear},
    {"noise -25 dB", S::noise, 48000, 1, 77, 1.0, P::direct, 0, 0, -25.0, false, 0, E::weak},
    {"noise -30 dB", S::noise, 48000, 1, 77, 1.0, P::direct, 0, 0, -30.0, false, 0, E::none},
    {"speech 48k late", S::speech, 48000, 1, 143, 1.0, P::direct, 0, 0, kNoNoise, false, 0,
     E::clear},
    {"speech 44.1k +485", S::speech, 44100, 1, 485, 1.0, P::direct, 0, 0, kNoNoise, false, 0,
     E::clear},
    {"speech 96k +520 inverted", S::speech, 96000, 2, 520, -1.0, P::direct, 0, 0, kNoNoise, false,
     0, E::clear},
    {"speech low-passed 2 kHz", S::speech, 44100, 1, -64, 0.3, P::zero_phase, 2000, 0, kNoNoise,
     false, 0, E::clear},
    {"speech 10 dB", S::speech, 48000, 2, -3, 1.0, P::direct, 0, 0, 10.0, false, 0, E::clear},
    {"speech in a room, inverted", S::speech, 48000, 1, -402, -1.0, P::direct, 0, 0, kNoNoise, true,
     0, E::clear},
    {"speech -15 dB", S::speech, 48000, 1, 90, 1.0, P::direct, 0, 0, -15.0, false, 0, E::weak},
    {"speech -30 dB", S::speech, 48000, 1, 90, 1.0, P::direct, 0, 0, -30.0, false, 0, E::none},
    {"voice without top end +168", S::speech, 48000, 1, 168, 1.0, P::direct, 0, 11000, kNoNoise,
     false, 0, E::clear},
    {"voice without top end -203", S::speech, 48000, 2, -203, 1.0, P::direct, 0, 11000, kNoNoise,
     false, 0, E::clear},
    {"voice without top end 88.2k", S::speech, 88200, 1, 777, 1.0, P::direct, 0, 8000, kNoNoise,
     false, 0, E::clear},
    {"music 48k", S::music, 48000, 2, 168, 1.0, P::direct, 0, 0, kNoNoise, false, 0, E::clear},
    {"music brick-wall 4 kHz", S::music, 48000, 1, 168, 1.0, P::brick_wall, 4000, 0, kNoNoise,
     false, 0, E::clear},
    {"music brick-wall 2 kHz inverted", S::music, 44100, 1, -200, -1.0, P::brick_wall, 2000, 0,
     kNoNoise, false, 0, E::clear},
    {"music brick-wall 1 kHz", S::music, 48000, 1, 300, 0.5, P::brick_wall, 1000, 0, kNoNoise,
     false, 0, E::clear},
    {"music darker room 2.5 kHz", S::music, 48000, 1, 120, 1.0, P::causal, 2500, 0, kNoNoise, false,
     0, E::clear},
    {"music darker room 2.5 kHz inverted", S::music, 48000, 1, -120, -1.0, P::causal, 2500, 0,
     kNoNoise, false, 0, E::clear},
    {"music 96k", S::music, 96000, 2, 520, 1.0, P::direct, 0, 21000, kNoNoise, false, 0, E::clear},
    {"music 192k inverted", S::music, 192000, 1, -1500, -1.0, P::direct, 0, 22000, kNoNoise, false,
     0, E::clear},
    {"music 88.2k brick-wall 2 kHz", S::music, 88200, 1, 900, 1.0, P::brick_wall, 2000, 20000,
     kNoNoise, false, 0, E::clear},
    {"music in a room, 10 dB", S::music, 48000, 1, 250, 1.0, P::direct, 0, 0, 10.0, true, 0,
     E::clear},
    {"bass DI against amp", S::bass, 48000, 1, 100, 1.0, P::amp, 2500, 0, kNoNoise, false, 0,
     E::clear},
    {"bass DI against amp inverted", S::bass, 44100, 1, -250, -1.0, P::amp, 2500, 0, 20.0, false, 0,
     E::clear},
    {"music 30 ms late", S::music, 48000, 1, 1440, 1.0, P::direct, 0, 0, kNoNoise, false, 0,
     E::beyond},
    {"music 200 ms early", S::music, 48000, 1, -9600, 1.0, P::brick_wall, 4000, 0, kNoNoise, false,
     250, E::beyond},
    {"music 200 ms late, beyond the search", S::music, 48000, 1, 9600, 1.0, P::direct, 0, 0,
     kNoNoise, false, 0, E::none},
    {"unrelated noise", S::noise, 48000, 1, 0, 0.0, P::direct, 0, 0, kNoNoise, false, 0, E::none},
    {"unrelated noise 96k", S::noise, 96000, 2, 0, 0.0, P::direct, 0, 0, kNoNoise, false, 0,
     E::none},
    {"unrelated speech", S::speech, 44100, 1, 0, 0.0, P::direct, 0, 0, kNoNoise, false, 0, E::none},
    {"voice against music", S::speech, 48000, 1, 0, 0.0, P::direct, 0, 11000, kNoNoise, false, 0,
     E::none, S::music},
    {"voice against music 192k", S::speech, 192000, 1, 0, 0.0, P::direct, 0, 0, kNoNoise, false, 0,
     E::none, S::music},
};

TEST(MeasureAlignment, SyntheticCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Pair pair = make_pair(c);
        AlignOptions options;
        if (c.max_lag_ms > 0.0)
            options.max_lag_ms = c.max_lag_ms;
        Alignment result;
        std::string error;
        const bool ok = measure_alignment(*pair.reference, *pair.track, options, result, error);
        if (c.expect == Expect::none) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(result.confidence, Confidence::none) << result.ratio;
            EXPECT_EQ(error.rfind("no common sound found", 0), 0u) << error;
            // No start offset is claimed for what shares no sound.
            if (c.gain == 0.0) {
                EXPECT_EQ(error.find("seems"), std::string::npos) << error;
            }
            continue;
        }
        if (c.expect == Expect::beyond) {
            EXPECT_FALSE(ok);
            EXPECT_NE(result.confidence, Confidence::none) << result.ratio;
            // The expected words follow the message's own rounding. 1440 frames * 1000 / 48000
            // gives "30.0 ms late".
            const std::string words = fxparams::format_fixed(std::abs(c.lag) * 1000.0 / c.rate, 1) +
                                      (c.lag > 0 ? " ms late" : " ms early");
            EXPECT_NE(error.find(words + ": beyond Tovrin's ±11 ms"), std::string::npos) << error;
        } else {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(result.confidence,
                      c.expect == Expect::clear ? Confidence::clear : Confidence::weak)
                << result.ratio;
        }
        // A causal filter delays the sound a little: the lag is then the one of its bulk.
        const double tolerance = c.path == Path::causal || c.path == Path::amp ? 2e-4 * c.rate : 0;
        EXPECT_LE(std::abs(result.lag - c.lag), tolerance) << result.lag;
        // The sub-sample estimate stays within half a frame of the integer lag.
        EXPECT_NEAR(result.fine_lag, result.lag, 0.5);
        // Filtered paths shift the phase, so their polarity is judged only by the product checks
        // below.
        if (c.path != Path::causal && c.path != Path::amp) {
            EXPECT_EQ(result.inverted, c.gain < 0.0);
        }
        // The chosen polarity must make the lined-up sum louder both over the full band and below
        // 500 Hz.
        for (const double below_hz : {0.0, 500.0}) {
            const double product = aligned_product(*pair.reference, *pair.track, c.channels,
                                                   result.lag, c.rate, below_hz);
            EXPECT_GT(result.inverted ? -product : product, 0.0) << "below " << below_hz << " Hz";
        }
    }
}

} // namespace

namespace {

std::unique_ptr<MemoryReader> mono(double rate, std::vector<double> samples) {
    return std::make_unique<MemoryReader>(rate, 1, std::move(samples));
}

// The sound of `base` from frame `start` for `frames` frames, `lag` frames late.
std::vector<double> late(const std::vector<double>& base, std::int64_t start, std::int64_t frames,
                         int lag) {
    // Reads frames samples starting at start - lag. lag must not exceed start, and start - lag +
    // frames must stay within base.
    return std::vector<double>(base.begin() + start - lag, base.begin() + start - lag + frames);
}

} // namespace

TEST(MeasureAlignment, BadInputGetsOneClearLine) {
    // 60000 samples cover every clip below, e.g. 2000 + 529 + 48000 = 50529 for the early case.
    const std::vector<double> base = white_noise(60000, 5);
    const auto clip = [&](int lag) { return late(base, 2000, 48000, lag); };
    const std::vector<double> silence(48000, 0.0);
    AlignOptions beyond_end;
    beyond_end.to = 1.5;
    AlignOptions late_start;
    late_start.from = 1.0;
    AlignOptions far_end;
    far_end.to = 1e300;
    AlignOptions second_channel;
    second_channel.channel = 2;
    // 48000 frames at 48 kHz is 1.000 s, so a --to of 1.5 or a --from of 1.0 lies outside. Reach
    // is measured in time, not frames: 700/48 rounds to 14.6 ms, -529/48 is 11.02 ms and prints
    // "11.0" yet is beyond, and 520 frames at 44.1 kHz (11.8 ms) is beyond while 520 frames at 48
    // kHz is clear in the synthetic table.
    struct Row {
        const char* name;
        std::unique_ptr<MemoryReader> reference, track;
        AlignOptions options;
        const char* error;
    } rows[] = {
        {"rates",
         mono(48000, clip(0)),
         mono(44100, clip(0)),
         {},
         "REFERENCE is at 48000 Hz and TRACK at 44100 Hz"},
        {"absurd rate",
         mono(1e9, clip(0)),
         mono(1e9, clip(0)),
         {},
         "REFERENCE has a sample rate of 1000000000 Hz; align works from 8000 to 768000 Hz"},
        {"silent reference",
         mono(48000, silence),
         mono(48000, clip(0)),
         {},
         "no common sound found"},
        {"silent track", mono(48000, clip(0)), mono(48000, silence), {}, "no common sound found"},
        {"empty files", mono(48000, {}), mono(48000, {}), {}, "lies outside the files"},
        {"range past the end", mono(48000, clip(0)), mono(48000, clip(0)), beyond_end,
         "the range 0 s to 1.5 s lies outside the files (REFERENCE 1.000 s, TRACK 1.000 s)"},
        {"range starting at the end", mono(48000, clip(0)), mono(48000, clip(0)), late_start,
         "lies outside the files"},
        {"range far past the end", mono(48000, clip(0)), mono(48000, clip(0)), far_end,
         "the range 0 s to 1e+300 s lies outside"},
        {"missing channel", mono(48000, clip(0)), mono(48000, clip(0)), second_channel,
         "REFERENCE has no channel 2 (it has 1)"},
        {"late beyond reach",
         mono(48000, clip(0)),
         mono(48000, clip(700)),
         {},
         "TRACK is 14.6 ms late: beyond Tovrin's ±11 ms"},
        {"early beyond reach",
         mono(48000, clip(0)),
         mono(48000, clip(-529)),
         {},
         "TRACK is 11.0 ms early: beyond Tovrin's ±11 ms"},
        {"520 frames at 44.1 kHz",
         mono(44100, clip(0)),
         mono(44100, clip(520)),
         {},
         "TRACK is 11.8 ms late: beyond Tovrin's ±11 ms"},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        Alignment result;
        std::string error;
        EXPECT_FALSE(measure_alignment(*row.reference, *row.track, row.options, result, error));
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
        // Each message must fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// A stereo pair whose second channels hold the shifted sound and whose first channels hold
// unrelated noise; the track's sound moves from 100 frames late to 50 frames early halfway.
TEST(MeasureAlignment, ChannelAndRangeChooseWhatIsMeasured) {
    // 2 s at 48 kHz. The extra 4000 samples of base keep 2000 + n - lag inside for lags 100 and
    // -50.
    const std::int64_t frames = 96000;
    const std::vector<double> base = white_noise(frames + 4000, 8);
    const std::vector<double> unrelated_a = white_noise(frames, 9);
    const std::vector<double> unrelated_b = white_noise(frames, 10);
    const auto make = [&](bool spliced) {
        std::vector<double> interleaved;
        for (std::int64_t n = 0; n < frames; ++n) {
            // The reference is never shifted. The track's sound is 100 frames late before frame
            // 48000 and 50 frames early after it, and its first channel holds noise unrelated to
            // the reference's.
            const int lag = !spliced ? 0 : n < frames / 2 ? 100 : -50;
            interleaved.push_back((spliced ? unrelated_b : unrelated_a)[static_cast<size_t>(n)]);
            interleaved.push_back(base[static_cast<size_t>(2000 + n - lag)]);
        }
        return std::make_unique<MemoryReader>(48000, 2, std::move(interleaved));
    };
    struct Row {
        int channel;
        double from;
        std::optional<double> to;
        bool found;
        std::int64_t lag;
    } rows[] = {
        {2, 0.0, 0.9, true, 100}, {2, 1.1, std::nullopt, true, -50}, {0, 0.0, 0.9, true, 100},
        {0, 1.1, 2.0, true, -50}, {1, 0.0, std::nullopt, false, 0},
    };
    // Channel 0, the mix, still finds each half's lag despite the unrelated channel. Channel 1
    // alone shares nothing and fails. Ranges ending at 0.9 s or starting at 1.1 s stay clear of
    // the splice at 1.0 s.
    for (const Row& row : rows) {
        SCOPED_TRACE("channel " + std::to_string(row.channel) + " from " +
                     std::to_string(row.from));
        auto reference = make(false);
        auto track = make(true);
        AlignOptions options;
        options.channel = row.channel;
        options.from = row.from;
        options.to = row.to;
        Alignment result;
        std::string error;
        EXPECT_EQ(measure_alignment(*reference, *track, options, result, error), row.found)
            << error;
        if (row.found) {
            EXPECT_EQ(result.lag, row.lag);
        }
    }
}

// Half a frame late, band-limited: the integer lag is one of the two neighbours and the
// sub-sample estimate lies between them.
TEST(MeasureAlignment, SubSampleEstimateFallsBetweenFrames) {
    std::vector<double> base = white_noise(52000, 12);
    // Band-limiting at 6 kHz makes a half-frame shift of the sound meaningful.
    low_pass(base, 6000.0, 48000);
    std::vector<double> half_late(48000);
    // The mean of frames shifted by 10 and by 11 puts the sound 10.5 frames late.
    for (size_t n = 0; n < half_late.size(); ++n) // the mean of two neighbours: 10.5 frames
        half_late[n] = 0.5 * (base[2000 + n - 10] + base[2000 + n - 11]);
    auto reference = mono(48000, late(base, 2000, 48000, 0));
    auto track = mono(48000, half_late);
    Alignment result;
    std::string error;
    ASSERT_TRUE(measure_alignment(*reference, *track, {}, result, error)) << error;
    EXPECT_TRUE(result.lag == 10 || result.lag == 11) << result.lag;
    EXPECT_NEAR(result.fine_lag, 10.5, 0.1);
}

// A float file may hold damaged samples; they count as silence instead of spoiling the result.
TEST(MeasureAlignment, NonFiniteSamplesCountAsSilence) {
    const std::vector<double> base = white_noise(52000, 14);
    // Starting at 2090, the track is 90 frames early.
    std::vector<double> track = late(base, 2000, 48000, -90);
    // One NaN and one infinity, far apart in the track.
    track[1000] = std::numeric_limits<double>::quiet_NaN();
    track[30000] = std::numeric_limits<double>::infinity();
    auto reference = mono(48000, late(base, 2000, 48000, 0));
    auto damaged = mono(48000, track);
    Alignment result;
    std::string error;
    ASSERT_TRUE(measure_alignment(*reference, *damaged, {}, result, error)) << error;
    EXPECT_EQ(result.lag, -90);
}

// Files that start seconds apart share no lag within the search; the message says what the
// loudness of their first minute shows instead, and only when it shows it.
TEST(MeasureAlignment, FilesStartingSecondsApartAreNamed) {
    const double rate = 22050;
    const std::int64_t frames = static_cast<std::int64_t>(rate * 12);
    // At 22050 Hz the files last 12 s, and the offset is 3 s, or 66150 frames.
    const std::int64_t offset = static_cast<std::int64_t>(rate * 3);
    // Noise whose loudness changes every 50 ms at random, as a performance's does over a minute.
    std::vector<double> sound = white_noise(frames + 2 * offset, 3);
    Noise level(4);
    // 22050 * 0.05 truncates to 1102 frames per loudness step.
    const std::int64_t step = static_cast<std::int64_t>(rate * 0.05);
    double gain = 0.0;
    for (std::int64_t n = 0; n < static_cast<std::int64_t>(sound.size()); ++n) {
        if (n % step == 0)
            gain = 0.5 + 0.5 * level.next();
        // The gain is squared, which deepens the changes in loudness between steps.
        sound[static_cast<size_t>(n)] *= gain * gain;
    }
    const struct {
        const char* name;
        std::vector<double> track;
        const char* says;
    } cases[] = {
        {"3 s late", late(sound, offset, frames, static_cast<int>(offset)),
         "but its sound seems to come 3.0 s later: do the files start at different times?"},
        {"3 s early", late(sound, offset, frames, static_cast<int>(-offset)),
         "but its sound seems to come 3.0 s earlier"},
        {"unrelated", speech_like(rate, frames, 4), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reference = mono(rate, late(sound, offset, frames, 0));
        auto track = mono(rate, c.track);
        Alignment result;
        std::string error;
        EXPECT_FALSE(measure_alignment(*reference, *track, {}, result, error));
        EXPECT_EQ(error.rfind("no common sound found", 0), 0u) << error;
        // The hint appears exactly when the case expects one: never for the unrelated speech.
        EXPECT_EQ(error.find("seems") != std::string::npos, c.says != nullptr) << error;
        if (c.says) {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}
